#include "platform/prefs_store.h"

#include "platform/async/detach.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent>

#include <algorithm>

#include <sqlite3.h>

namespace {

// The preferences hold the read cache: names, phones and roles of people. Only their user reads
// them, whatever the umask.
constexpr QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions privateFolder = privateFile | QFile::ExeOwner;
constexpr QFile::Permissions othersMay = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Takes from others what an older version or another umask gave them.
void keepPrivate(const QFileInfo& entry, QFile::Permissions permissions) {
    if (entry.exists() && (entry.permissions() & othersMay))
        QFile::setPermissions(entry.absoluteFilePath(), permissions);
}

// SQLite gives its -wal, -shm and -journal files the permissions of the database file, so that
// one is created private before SQLite opens it.
void makePrivateDatabase(const QString& path) {
    QFile database(path);
    if (!database.exists())
        (void)database.open(QIODevice::WriteOnly | QIODevice::NewOnly, privateFile);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QFileInfo file(path + QLatin1String(suffix));
        if (file.isFile())
            keepPrivate(file, privateFile);
    }
}

// Every missing folder on the way is made private; the last one, the application's own, is made
// so also when it was there before.
void makePrivateFolder(const QString& folder) {
    QStringList missing;
    for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString& path : missing)
        QDir().mkdir(path, privateFolder);
    const QFileInfo own(folder);
    if (own.isDir())
        keepPrivate(own, privateFolder);
}

using Rows = QMap<QString, QString>;

struct Opened {
    sqlite3* db = nullptr;
    Rows rows;
    QString error; // null when the database opened
};

class Statement {
public:
    ~Statement() { sqlite3_finalize(handle); }
    sqlite3_stmt* handle = nullptr;
};

QString errorOf(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString textColumn(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

bool bindText(sqlite3_stmt* statement, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

QString prepare(sqlite3* db) {
    char* message = nullptr;
    const char* setup = "PRAGMA journal_mode=WAL;"
                        "CREATE TABLE IF NOT EXISTS preferences ("
                        "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
    if (sqlite3_exec(db, setup, nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    const QString error = QString::fromUtf8(message ? message : "unknown error");
    sqlite3_free(message);
    return error;
}

enum class Part { all, without, only };

// The rows of `part`: every row, those whose key does not begin with `prefix`, or only those.
QString readRows(sqlite3* db, Part part, const QString& prefix, Rows& rows) {
    // instr, not LIKE: "_" and "%" in a prefix stand for themselves.
    const char* sql = part == Part::all       ? "SELECT key, value FROM preferences"
                      : part == Part::without ? "SELECT key, value FROM preferences "
                                                "WHERE instr(key, ?1) <> 1"
                                              : "SELECT key, value FROM preferences "
                                                "WHERE instr(key, ?1) = 1";
    Statement select;
    if (sqlite3_prepare_v2(db, sql, -1, &select.handle, nullptr) != SQLITE_OK ||
        (part != Part::all && !bindText(select.handle, 1, prefix)))
        return errorOf(db);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.handle)) == SQLITE_ROW)
        rows.insert(textColumn(select.handle, 0), textColumn(select.handle, 1));
    return step == SQLITE_DONE ? QString() : errorOf(db);
}

Opened openDatabase(QString path, QString later) {
    Opened opened;
    makePrivateDatabase(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK) {
        // Another instance of the program may hold the file for a moment.
        sqlite3_busy_timeout(db, 2000);
        opened.error = prepare(db);
        if (opened.error.isNull())
            opened.error =
                readRows(db, later.isEmpty() ? Part::all : Part::without, later, opened.rows);
    } else {
        opened.error = db ? errorOf(db) : QStringLiteral("out of memory");
    }
    if (opened.error.isNull()) {
        opened.db = db;
    } else {
        opened.error =
            QStringLiteral("cannot open the preferences at %1: %2").arg(path, opened.error);
        sqlite3_close(db);
        opened.rows.clear();
    }
    return opened;
}

// What cannot be read later is as if it were not there: those rows are only remembered answers.
Rows readLater(sqlite3* db, QString prefix) {
    Rows rows;
    if (!readRows(db, Part::only, prefix, rows).isNull())
        rows.clear();
    return rows;
}

// Stores `value` under `key`, or deletes the key when there is no value. Gives the error text,
// null on success.
QString writeRow(sqlite3* db, QString key, std::optional<QString> value) {
    const char* sql = value ? "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value"
                            : "DELETE FROM preferences WHERE key = ?1";
    Statement statement;
    const bool done = sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr) == SQLITE_OK &&
                      bindText(statement.handle, 1, key) &&
                      (!value || bindText(statement.handle, 2, *value)) &&
                      sqlite3_step(statement.handle) == SQLITE_DONE;
    if (done)
        return {};
    return QStringLiteral("cannot store the preference %1: %2").arg(key, errorOf(db));
}

QString deletePrefix(sqlite3* db, QString prefix) {
    // instr, not LIKE: "_" and "%" in a prefix stand for themselves.
    Statement statement;
    const bool done = sqlite3_prepare_v2(db, "DELETE FROM preferences WHERE instr(key, ?1) = 1", -1,
                                         &statement.handle, nullptr) == SQLITE_OK &&
                      bindText(statement.handle, 1, prefix) &&
                      sqlite3_step(statement.handle) == SQLITE_DONE;
    if (done)
        return {};
    return QStringLiteral("cannot remove the preferences beginning with %1: %2")
        .arg(prefix, errorOf(db));
}

} // namespace

PreferencesStore::PreferencesStore() {
    _worker.setMaxThreadCount(1);
    _worker.setExpiryTimeout(-1);
}

PreferencesStore::~PreferencesStore() {
    _worker.waitForDone();
    sqlite3_close(_db);
}

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open(QString path,
                                                                      QString readLater) {
    std::shared_ptr<PreferencesStore> store(new PreferencesStore());
    const QFuture<Opened> opening =
        QtConcurrent::run(&store->_worker, &openDatabase, path, readLater);
    Opened opened = co_await opening;
    if (!opened.error.isNull())
        throw PreferencesStoreError(opened.error.toStdString());
    store->_db = opened.db;
    store->_values = std::move(opened.rows);
    if (!readLater.isEmpty()) {
        // Queued before any write, so it reads the file as it was opened.
        store->_laterPrefix = readLater;
        store->_later = QtConcurrent::run(&store->_worker, &::readLater, store->_db, readLater);
        store->_laterMerged = false;
        async::detach(store->allRead(), "reading the preferences read later");
    }
    co_return store;
}

QCoro::Task<void> PreferencesStore::allRead() {
    if (_laterMerged)
        co_return;
    const std::shared_ptr<PreferencesStore> self = shared_from_this();
    const QFuture<Rows> later = _later;
    const Rows rows = co_await later;
    if (_laterMerged)
        co_return;
    _laterMerged = true;
    // What changed since the store opened is newer than the file's rows.
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const QString& key = row.key();
        const bool removed =
            std::any_of(_removedPrefixes.cbegin(), _removedPrefixes.cend(),
                        [&key](const QString& prefix) { return key.startsWith(prefix); });
        if (!removed && !_changedKeys.contains(key))
            _values.insert(key, row.value());
    }
    _changedKeys.clear();
    _removedPrefixes.clear();
}

void PreferencesStore::_changed(const QString& key) {
    if (!_laterMerged && key.startsWith(_laterPrefix))
        _changedKeys.insert(key);
}

QString PreferencesStore::defaultPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makePrivateFolder(folder);
    return folder + QStringLiteral("/preferencias.sqlite");
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    const auto found = _values.constFind(key);
    return found == _values.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const {
    const auto text = getString(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QStringList PreferencesStore::keys() const {
    return _values.keys();
}

// Past the await these touch nothing of the store: its owner may have let it go meanwhile.
QCoro::Task<void> PreferencesStore::setString(QString key, QString value) {
    _changed(key);
    _values.insert(key, value);
    const QFuture<QString> writing = QtConcurrent::run(&_worker, &writeRow, _db, key, value);
    const QString error = co_await writing;
    if (!error.isNull())
        throw PreferencesStoreError(error.toStdString());
}

QCoro::Task<void> PreferencesStore::setInt(QString key, qint64 value) {
    co_await setString(std::move(key), QString::number(value));
}

QCoro::Task<void> PreferencesStore::remove(QString key) {
    _changed(key);
    _values.remove(key);
    const QFuture<QString> writing =
        QtConcurrent::run(&_worker, &writeRow, _db, key, std::optional<QString>());
    const QString error = co_await writing;
    if (!error.isNull())
        throw PreferencesStoreError(error.toStdString());
}

QCoro::Task<void> PreferencesStore::removeWithPrefix(QString prefix) {
    if (!_laterMerged)
        _removedPrefixes.append(prefix);
    for (auto entry = _values.begin(); entry != _values.end();) {
        if (entry.key().startsWith(prefix))
            entry = _values.erase(entry);
        else
            ++entry;
    }
    const QFuture<QString> writing = QtConcurrent::run(&_worker, &deletePrefix, _db, prefix);
    const QString error = co_await writing;
    if (!error.isNull())
        throw PreferencesStoreError(error.toStdString());
}

namespace preferences {

const state::Provider<std::shared_ptr<PreferencesStore>> preferencesProvider{
    QStringLiteral("preferences"),
    [](state::Ref&) -> std::shared_ptr<PreferencesStore> { throw state::UnimplementedError(); }};

} // namespace preferences
