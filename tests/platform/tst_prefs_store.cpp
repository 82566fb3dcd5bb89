/*
 * Tests the SQLite-backed preferences store: what it answers from memory at once, what reaches the
 * file, and how it fails. Writes change the values in memory right away and return a task that
 * ends when the file has them, so many cases look both before and after awaiting it. To see what
 * was really saved, they open the file again or query it over a second connection. Others cover
 * rows that are read only after opening, file permissions, integers, and the order of writes that
 * were not awaited one by one.
 */
#include "platform/prefs_store.h"
#include "support/await_task.h"
#include "support/file_mode.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>

#include <vector>

namespace {

// Runs one statement on a connection of its own, beside the store's; gives its first text
// column, or the error text.
QString runBeside(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QString answer;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* statement = nullptr;
    // The -1 lets SQLite read the statement up to its terminating zero.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    else if (sqlite3_step(statement) == SQLITE_ROW)
        answer =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // The statement must be finalized before closing, since sqlite3_close refuses a connection
    // that still has one. Finalizing the null left by a failed prepare does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
}

} // namespace

class TestPrefsStore : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    QString path() const { return dir->filePath(QStringLiteral("prefs.sqlite")); }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanup() { dir.reset(); }

    void storesReadsAndRemoves_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "theme_mode"
                               << "dark";
        QTest::newRow("path and query") << "cache/1/products?page=1&limit=20:v2"
                                        << "{\"data\":[{\"name\":\"Café \\\"Ñandú\\\"\"}]}";
        QTest::newRow("quotes") << "it's \"quoted\""
                                << "O'Brien";
        // Keys are data: if this one were pasted into the SQL text, it could end the statement and
        // empty the table.
        QTest::newRow("sql in the key") << "x'); DELETE FROM preferences; --"
                                        << "v";
        // An empty value is a stored value and must not read back as a missing one; the next row
        // asks the same of an empty key.
        QTest::newRow("empty value") << "blank"
                                     << "";
        QTest::newRow("empty key") << ""
                                   << "nameless";
        QTest::newRow("beyond latin") << "clé ✓"
                                      << "漢字 🙂";
    }
    void storesReadsAndRemoves() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            // The block lets go of this store before the next open, so what is read later has to
            // come from the file.
            AWAIT(store, PreferencesStore::open(path()));
            // A neighbour that must survive both the write and the removal of the tested key.
            AWAIT_VOID(store->setString("other", "kept"));
            auto writing = store->setString(key, value);
            QCOMPARE(store->getString(key), value); // before the write has landed
            AWAIT_VOID(std::move(writing));
        }
        {
            AWAIT(store, PreferencesStore::open(path()));
            QCOMPARE(store->getString(key), value);
            // Exactly the neighbour and the tested key: no key was split, altered or stored twice.
            QCOMPARE(store->keys().size(), 2);
            QVERIFY(store->keys().contains(key));
            AWAIT_VOID(store->remove(key));
            QCOMPARE(store->getString(key), std::nullopt);
        }
        // A third opening shows that the removal reached the file and not just the values in
        // memory.
        AWAIT(store, PreferencesStore::open(path()));
        QCOMPARE(store->getString(key), std::nullopt);
        QCOMPARE(store->keys(), QStringList{"other"});
        QCOMPARE(store->getString("other"), QStringLiteral("kept"));
    }

    void removesEveryKeyWithAPrefix_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("left");
        // The colon belongs to the prefix: "cache" and "cachex" stay, and so does "my_cache:1",
        // which only contains it further on.
        QTest::newRow("the read cache")
            << "cache:" << QStringList{"c%che:1", "cache", "cachex", "my_cache:1", "theme_mode"};
        // As a LIKE wildcard, "c%" would match every key beginning with c; taken literally it
        // removes only "c%che:1".
        QTest::newRow("a percent sign stands for itself")
            << "c%" << QStringList{"cache",  "cache:1:/a?", "cache:owner",
                                   "cachex", "my_cache:1",  "theme_mode"};
        // In LIKE an underscore matches any single character, so it too has to be taken literally.
        QTest::newRow("an underscore stands for itself")
            << "my_" << QStringList{"c%che:1",     "cache",  "cache:1:/a?",
                                    "cache:owner", "cachex", "theme_mode"};
        QTest::newRow("no prefix: everything") << "" << QStringList();
    }
    void removesEveryKeyWithAPrefix() {
        QFETCH(QString, prefix);
        QFETCH(QStringList, left);
        {
            AWAIT(store, PreferencesStore::open(path()));
            for (const char* key : {"cache:1:/a?", "cache:owner", "cache", "cachex", "my_cache:1",
                                    "c%che:1", "theme_mode"})
                AWAIT_VOID(store->setString(key, "v"));
            // A key the file kept when its removal could not be written.
            const QByteArray beside =
                "INSERT INTO preferences VALUES ('" + prefix.toUtf8() + "beside', 'v')";
            // This row, such as "cache:beside", is added behind the store's back, so the store
            // does not have it in memory. A removal that went through the known keys one by one
            // would leave it in the file.
            QCOMPARE(runBeside(path(), beside.constData()), QString());
            auto removing = store->removeWithPrefix(prefix);
            // Checked before the task is awaited: the keys disappear from memory at once, and the
            // rest come in sorted order.
            QCOMPARE(store->keys(), left);
            AWAIT_VOID(std::move(removing));
        }
        AWAIT(store, PreferencesStore::open(path()));
        // Had the row added beside survived, it would turn up here, where everything is read from
        // the file again.
        QCOMPARE(store->keys(), left);
    }

    // Rows under the prefix come after the store opened; what changed meanwhile is newer.
    void rowsReadLaterNeverUndoAChangeMadeBefore_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("after"); // key=value of every row once all is read
        // What the file holds before the change, and also the expected result when nothing
        // relevant changes.
        const QStringList file{"cache:1:/a?=old", "cache:2:/b?=old", "cache:owner=ana",
                               "theme_mode=dark"};
        QTest::newRow("nothing") << "" << file;
        QTest::newRow("a row set") << "set"
                                   << QStringList{"cache:1:/a?=new", "cache:2:/b?=old",
                                                  "cache:owner=ana", "theme_mode=dark"};
        QTest::newRow("a row removed")
            << "remove" << QStringList{"cache:2:/b?=old", "cache:owner=ana", "theme_mode=dark"};
        QTest::newRow("the prefix removed") << "prefix" << QStringList{"theme_mode=dark"};
        // The removed prefix, "cache:9", matches no row, so it must not keep the other "cache:"
        // rows from being read in later.
        QTest::newRow("a prefix not matching") << "other prefix"
                                               << QStringList{"cache:1:/a?=old", "cache:2:/b?=old",
                                                              "cache:owner=ana", "theme_mode=dark"};
    }
    void rowsReadLaterNeverUndoAChangeMadeBefore() {
        QFETCH(QString, change);
        QFETCH(QStringList, after);
        {
            AWAIT(store, PreferencesStore::open(path()));
            for (const char* row :
                 {"cache:1:/a?=old", "cache:2:/b?=old", "cache:owner=ana", "theme_mode=dark"}) {
                // Splitting is unambiguous because none of these keys or values contains an equals
                // sign.
                const QStringList parts = QString::fromUtf8(row).split('=');
                AWAIT_VOID(store->setString(parts[0], parts[1]));
            }
        }
        // The second argument names the prefix whose rows are left for later; the others are
        // loaded by the time open returns.
        AWAIT(store, PreferencesStore::open(path(), QStringLiteral("cache:")));
        // What the first page needs is there at once; the rest is not yet.
        QCOMPARE(store->getString("theme_mode"), QStringLiteral("dark"));
        // No value here means not read yet: the row is in the file and appears once allRead has
        // finished.
        QCOMPARE(store->getString("cache:owner"), std::nullopt);
        // Stays empty in the "nothing" row. In the others the change starts now, before the late
        // rows are in, and is awaited only after them, so the two overlap.
        std::optional<QCoro::Task<void>> writing;
        if (change == "set")
            writing = store->setString("cache:1:/a?", "new");
        else if (change == "remove")
            writing = store->remove("cache:1:/a?");
        else if (change == "prefix")
            writing = store->removeWithPrefix("cache:");
        else if (change == "other prefix")
            writing = store->removeWithPrefix("cache:9");
        AWAIT_VOID(store->allRead());
        if (writing)
            AWAIT_VOID(std::move(*writing));
        // The store is captured by reference, so after the variable is given the reopened store
        // the same lambda lists that one.
        const auto rows = [&store] {
            QStringList all;
            for (const QString& key : store->keys())
                all << key + '=' + store->getString(key).value_or(QString());
            return all;
        };
        QCOMPARE(rows(), after);
        // The file says the same.
        AWAIT(again, PreferencesStore::open(path()));
        store = again;
        QCOMPARE(rows(), after);
    }

    // Names, phones and roles of people stand in the read cache.
    void keepsItsFolderAndFilesToTheUser_data() {
        QTest::addColumn<bool>("existing"); // an older version left them open to others
        QTest::newRow("created") << false;
        QTest::newRow("left open to others") << true;
    }
    void keepsItsFolderAndFilesToTheUser() {
        QFETCH(bool, existing);
        // Without test mode the paths below would lead into the user's real data folder.
        QVERIFY(QStandardPaths::isTestModeEnabled());
        const QString application = QCoreApplication::applicationName();
        // Under this mask new files would normally get 0644 and folders 0755, so the stricter
        // modes found below must come from the store's own code.
        const mode_t previous = ::umask(022);
        // A failed check returns from the case early; the guard restores the mask and the name,
        // which belong to the whole process, in that event too.
        const auto restore = qScopeGuard([&] {
            QCoreApplication::setApplicationName(application);
            ::umask(previous);
        });
        // A folder of this case's own inside the test-mode data folder.
        QCoreApplication::setApplicationName(application + QStringLiteral("-") +
                                             QUuid::createUuid().toString(QUuid::Id128));
        // The path contains the application's name, so it is asked for only after the name has
        // been changed.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!QFileInfo::exists(folder));
        const auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
        const QString file = folder + QStringLiteral("/preferencias.sqlite");
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chmod(folder.toUtf8().constData(), 0755), 0);
            // The write-ahead log, its shared-memory index and the rollback journal can hold the
            // same data as the database, so they are left open to others as well. An empty file
            // counts as a new database to SQLite.
            for (const QString& name : {file, file + "-wal", file + "-shm", file + "-journal"}) {
                QFile made(name);
                QVERIFY(made.open(QIODevice::WriteOnly));
                QCOMPARE(::chmod(name.toUtf8().constData(), 0644), 0);
            }
        }

        QCOMPARE(PreferencesStore::defaultPath(), file);
        // Checked before the store is opened: getting the default path is already enough to create
        // the folder or tighten its mode.
        QCOMPARE(support::modeOf(folder), QStringLiteral("700"));
        AWAIT(store, PreferencesStore::open(file));
        // A write puts something into the log, so the files beside the database exist when the
        // folder is listed.
        AWAIT_VOID(store->setString("cache:1:/me/profile?", "{\"name\":\"Carla Vargas\"}"));
        // Listed while the store is still open, because SQLite normally deletes the log and its
        // index when the last connection closes.
        QStringList files = QDir(folder).entryList(QDir::Files);
        QVERIFY2(files.contains("preferencias.sqlite-wal"), qPrintable(files.join(' ')));
        for (const QString& name : files)
            QCOMPARE(name + ' ' + support::modeOf(folder + '/' + name),
                     name + QStringLiteral(" 600"));
    }

    void keepsItsFileInWriteAheadLogMode() {
        AWAIT(store, PreferencesStore::open(path()));
        // Write-ahead logging is recorded in the database file, so a second connection can see it.
        QCOMPARE(runBeside(path(), "PRAGMA journal_mode"), QStringLiteral("wal"));
    }

    void readsIntegers_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("positive") << "42" << QVariant(qint64(42));
        QTest::newRow("negative") << "-7" << QVariant(qint64(-7));
        QTest::newRow("largest") << "9223372036854775807" << QVariant(qint64(9223372036854775807));
        // One more than the largest qint64, 2^63 - 1: it must give no number, neither a wrapped
        // nor a clamped one.
        QTest::newRow("too large") << "9223372036854775808" << QVariant();
        QTest::newRow("word") << "abc" << QVariant();
        QTest::newRow("trailing letters") << "12abc" << QVariant();
        QTest::newRow("fraction") << "4.5" << QVariant();
        // Text that is not a whole number gives no value and no error, the empty string included.
        QTest::newRow("empty") << "" << QVariant();
    }
    void readsIntegers() {
        QFETCH(QString, stored);
        QFETCH(QVariant, expected);
        AWAIT(store, PreferencesStore::open(path()));
        AWAIT_VOID(store->setString("n", stored));
        const auto read = store->getInt("n");
        // An invalid QVariant in the table stands for "no number", so presence is compared before
        // the value.
        QCOMPARE(read.has_value(), expected.isValid());
        if (read)
            QCOMPARE(*read, expected.value<qint64>());
    }

    void storesIntegersAsDecimalText() {
        {
            AWAIT(store, PreferencesStore::open(path()));
            QCOMPARE(store->getInt("pos_register_2"), std::nullopt);
            AWAIT_VOID(store->setInt("pos_register_2", -12));
            // Integers share the storage of strings: -12 is kept as the text "-12", and either
            // getter can read it.
            QCOMPARE(store->getString("pos_register_2"), QStringLiteral("-12"));
        }
        AWAIT(store, PreferencesStore::open(path()));
        QCOMPARE(store->getInt("pos_register_2"), qint64(-12));
    }

    // The writes are started together and awaited only afterwards, as callers that do not
    // await each write would leave them.
    void aBurstOfWritesLandsInCallOrder() {
        {
            AWAIT(store, PreferencesStore::open(path()));
            std::vector<QCoro::Task<void>> writes;
            // The 60 writes go round seven keys, so each key is overwritten several times and a
            // late older write would show.
            for (int i = 0; i < 60; ++i)
                writes.push_back(store->setInt(QStringLiteral("k%1").arg(i % 7), i));
            // Two opposite pairs: set then remove must leave nothing, remove then set must leave
            // the value. Swapping either pair would turn its result around.
            writes.push_back(store->setString("gone", "x"));
            writes.push_back(store->remove("gone"));
            writes.push_back(store->remove("back"));
            writes.push_back(store->setString("back", "again"));
            QCOMPARE(store->getInt("k3"), 59); // the mirror already holds the last
            for (auto& write : writes)
                AWAIT_VOID(std::move(write));
        }
        AWAIT(store, PreferencesStore::open(path()));
        // For k = 4: (59 - 4) % 7 = 6 and 59 - 6 = 53, the last number up to 59 that leaves 4. For
        // k = 3 the remainder is 0, which gives 59 itself.
        for (int k = 0; k < 7; ++k) // the last of 0..59 that leaves k over 7
            QCOMPARE(store->getInt(QStringLiteral("k%1").arg(k)), 59 - (59 - k) % 7);
        QCOMPARE(store->getString("gone"), std::nullopt);
        QCOMPARE(store->getString("back"), QStringLiteral("again"));
    }

    void aFailedWriteReachesTheCaller() {
        AWAIT(store, PreferencesStore::open(path()));
        // Dropping the table over a second connection makes the next write fail although the store
        // opened normally.
        QCOMPARE(runBeside(path(), "DROP TABLE preferences"), QString());
        const auto error = support::awaitError(store->setString("theme_mode", "dark"));
        QVERIFY(error);
        try {
            std::rethrow_exception(error);
        } catch (const PreferencesStoreError& e) {
            // The message has to name the key, so a log shows which preference was not saved.
            QVERIFY2(QString::fromUtf8(e.what()).contains("theme_mode"), e.what());
        } catch (...) {
            QFAIL("not a PreferencesStoreError");
        }
        // The failed write is not undone in memory: the running program goes on with the new
        // value, though it is not in the file.
        QCOMPARE(store->getString("theme_mode"), QStringLiteral("dark"));
        QVERIFY(support::awaitError(store->remove("theme_mode")));
    }

    void anUnusableFileCannotBeOpened_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("a folder") << "a folder";
        QTest::newRow("not a database") << "not a database";
    }
    void anUnusableFileCannotBeOpened() {
        QFETCH(QString, kind);
        // The target for the "missing folder" row: its parent does not exist, and open must not
        // create it.
        QString target = dir->filePath("nowhere/prefs.sqlite");
        if (kind == "a folder") {
            target = dir->filePath("folder");
            QVERIFY(QDir().mkpath(target));
        } else if (kind == "not a database") {
            target = path();
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A full block of text without SQLite's header. Opening such a file can succeed at
            // first, and the error comes only when SQLite reads it.
            file.write(QByteArray(4096, 'x'));
        }
        const auto error = support::awaitError(PreferencesStore::open(target));
        QVERIFY(error);
        try {
            // The expected outcome, so there is nothing to do; any other type falls through to the
            // failure below.
            std::rethrow_exception(error);
        } catch (const PreferencesStoreError&) {
        } catch (...) {
            QFAIL("not a PreferencesStoreError");
        }
    }

    void theDefaultFileLivesInAnExistingDataFolder() {
        const QFileInfo file(PreferencesStore::defaultPath());
        QCOMPARE(file.fileName(), QStringLiteral("preferencias.sqlite"));
        // Asking for the path must leave the folder in place, as SQLite creates a missing file but
        // not a missing folder.
        QVERIFY(file.dir().exists());
        QCOMPARE(file.dir().absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    }
};

TENDAL_TEST_MAIN(TestPrefsStore)
#include "tst_prefs_store.moc"
