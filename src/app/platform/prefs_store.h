#pragma once

#include "platform/state/state.h"

#include <QCoroTask>
#include <QFuture>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;

class PreferencesStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device's key-value preferences: one SQLite table, read from an in-memory mirror. Writes
// change the mirror at once and reach the file on a worker thread of the store's own, in the
// order they were made; each one is committed before its task ends.
class PreferencesStore : public std::enable_shared_from_this<PreferencesStore> {
public:
    // Opens (or creates) the database at `path` and reads it, except the rows whose key begins
    // with `readLater`: those are read next on the store's worker and are there once allRead()
    // ends. Throws PreferencesStoreError when the file cannot be opened or read. The file and its
    // side files are the user's alone (0600), whatever the umask or an older version left.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open(QString path,
                                                               QString readLater = {});
    // The database file in the application's data folder, which is created when missing; the
    // folder is the user's alone (0700).
    static QString defaultPath();

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    std::optional<QString> getString(const QString& key) const;
    // A value stored as decimal text; absent when missing or not a number.
    std::optional<qint64> getInt(const QString& key) const;
    QStringList keys() const;
    // Ends once the rows read later are in the mirror; a change made before stays.
    QCoro::Task<void> allRead();

    // Each throws PreferencesStoreError when the file could not be written; the mirror already
    // holds the change.
    QCoro::Task<void> setString(QString key, QString value);
    QCoro::Task<void> setInt(QString key, qint64 value);
    QCoro::Task<void> remove(QString key);
    // Removes every key that begins with `prefix`, in the file also those the mirror does not
    // hold, in one statement: the file loses all of them or none.
    QCoro::Task<void> removeWithPrefix(QString prefix);

private:
    PreferencesStore();
    void _changed(const QString& key);

    // One thread, so that writes keep their order and the connection is never shared.
    QThreadPool _worker;
    sqlite3* _db = nullptr;
    QMap<QString, QString> _values;
    // Until the rows read later are merged: what changed meanwhile must not be undone by them.
    QString _laterPrefix;
    QFuture<QMap<QString, QString>> _later;
    bool _laterMerged = true;
    QSet<QString> _changedKeys;
    QStringList _removedPrefixes;
};

namespace preferences {

// The opened preference store; the entry point fixes it.
extern const state::Provider<std::shared_ptr<PreferencesStore>> preferencesProvider;

} // namespace preferences
