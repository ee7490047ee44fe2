#include "support/test_registry.h"

#include "services/stores/key_value_box.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestKeyValueBox final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }

    void valuesSurviveReopen()
    {
        const auto folder = freshFolder();
        const QByteArray binary("\x00\x01\xff{}", 5);
        {
            KeyValueBox box;
            QVERIFY2(box.open(folder, QStringLiteral("widget_cache")), qPrintable(box.lastError()));
            QVERIFY(box.putString(QStringLiteral("b"), QStringLiteral("første")));
            QVERIFY(box.put(QStringLiteral("a"), binary));
            QVERIFY(box.put(QStringLiteral("empty"), QByteArray()));
            QVERIFY(box.putString(QStringLiteral("b"), QStringLiteral("second")));
            QVERIFY(box.remove(QStringLiteral("gone")));
            // Write-ahead log: a crash keeps either the old or the new value.
            QVERIFY(QFileInfo::exists(box.filePath() + QStringLiteral("-wal")));
        }
        QVERIFY(QFileInfo(folder + QStringLiteral("/widget_cache.hive")).isFile());

        KeyValueBox box;
        QVERIFY(box.open(folder, QStringLiteral("widget_cache")));
        QCOMPARE(box.getString(QStringLiteral("b")),
                 std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(box.get(QStringLiteral("a")), std::optional<QByteArray>(binary));
        QCOMPARE(box.get(QStringLiteral("empty")), std::optional<QByteArray>(QByteArray("")));
        QCOMPARE(box.get(QStringLiteral("missing")), std::nullopt);
        // An overwrite keeps the key's first place.
        QCOMPARE(box.keys(),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("empty")}));
    }

    void clearEmptiesTheBoxOnDisk()
    {
        const auto folder = freshFolder();
        {
            KeyValueBox box;
            QVERIFY(box.open(folder, QStringLiteral("dismissed_widgets")));
            QVERIFY(box.putString(QStringLiteral("x"), QStringLiteral("1")));
            QVERIFY(box.putString(QStringLiteral("y"), QStringLiteral("2")));
            QVERIFY(box.remove(QStringLiteral("x")));
            QCOMPARE(box.keys(), QStringList{QStringLiteral("y")});
            QVERIFY(box.clear());
            QCOMPARE(box.keys(), QStringList{});
            box.close();
            QVERIFY(!box.isOpen());
        }
        KeyValueBox box;
        QVERIFY(box.open(folder, QStringLiteral("dismissed_widgets")));
        QCOMPARE(box.keys(), QStringList{});
        QVERIFY(box.putString(QStringLiteral("z"), QStringLiteral("3")));
        QCOMPARE(box.getString(QStringLiteral("z")), std::optional<QString>(QStringLiteral("3")));
    }

    void manyKeys()
    {
        const auto folder = freshFolder();
        constexpr int kKeys = 500;
        QStringList expected;
        {
            KeyValueBox box;
            QVERIFY(box.open(folder, QStringLiteral("desktop_context_buffer")));
            for (int i = 0; i < kKeys; ++i) {
                const auto key = QStringLiteral("key-%1").arg(i);
                expected.append(key);
                QVERIFY(box.putString(key, QString(i % 50 + 1, QLatin1Char('v'))));
            }
        }
        KeyValueBox box;
        QVERIFY(box.open(folder, QStringLiteral("desktop_context_buffer")));
        QCOMPARE(box.keys(), expected);
        QCOMPARE(box.getString(QStringLiteral("key-499")),
                 std::optional<QString>(QString(499 % 50 + 1, QLatin1Char('v'))));
    }

    void keysAreDataNotSql()
    {
        const auto folder = freshFolder();
        KeyValueBox box;
        QVERIFY(box.open(folder, QStringLiteral("widget_cache")));
        const auto hostile = QStringLiteral("x'); DROP TABLE entries; --");
        QVERIFY(box.putString(hostile, QStringLiteral("still a value")));
        QVERIFY(box.putString(QStringLiteral("other"), QStringLiteral("kept")));
        QCOMPARE(box.getString(hostile), std::optional<QString>(QStringLiteral("still a value")));
        QCOMPARE(box.keys(), (QStringList{hostile, QStringLiteral("other")}));
        QVERIFY(box.remove(QStringLiteral("' OR '1'='1")));
        QCOMPARE(box.getString(QStringLiteral("other")),
                 std::optional<QString>(QStringLiteral("kept")));
    }

    // Every listed key reads back as listed, also one holding characters that the database's
    // own text reading would replace (the noncharacters U+FFFE and U+FFFF) or a NUL.
    void listedKeysReadBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("U+FFFF") << QStringLiteral("a\uFFFFb");
        QTest::newRow("U+FFFE") << QStringLiteral("\uFFFE");
        QTest::newRow("byte-order mark first") << QStringLiteral("\uFEFFkey");
        QTest::newRow("NUL inside") << QString::fromUtf16(u"x\0y", 3);
        QTest::newRow("outside the first plane") << QStringLiteral("\U0001F600 cake");
    }

    void listedKeysReadBack()
    {
        QFETCH(QString, key);
        const auto folder = freshFolder();
        KeyValueBox box;
        QVERIFY(box.open(folder, QStringLiteral("odd_keys")));
        QVERIFY(box.putString(key, QStringLiteral("v")));
        QCOMPARE(box.keys(), QStringList{key});
        QCOMPARE(box.getString(box.keys().first()), std::optional<QString>(QStringLiteral("v")));
    }

    void boxesAreIndependent()
    {
        const auto folder = freshFolder();
        KeyValueBox first;
        KeyValueBox sameFileAgain;
        KeyValueBox other;
        QVERIFY(first.open(folder, QStringLiteral("widget_cache")));
        QVERIFY(sameFileAgain.open(folder, QStringLiteral("widget_cache")));
        QVERIFY(other.open(folder, QStringLiteral("dismissed_widgets")));
        QVERIFY(first.putString(QStringLiteral("k"), QStringLiteral("cache")));
        QVERIFY(other.putString(QStringLiteral("k"), QStringLiteral("dismissed")));
        QCOMPARE(sameFileAgain.getString(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("cache")));
        first.close();
        QCOMPARE(other.getString(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("dismissed")));
        QCOMPARE(sameFileAgain.getString(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("cache")));
    }

    void refusesNamesThatLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("../escaped");
        QTest::newRow("sub folder") << QStringLiteral("a/b");
        QTest::newRow("absolute") << QStringLiteral("/tmp/abs");
        QTest::newRow("empty") << QString();
        QTest::newRow("extension") << QStringLiteral("box.hive");
    }

    void refusesNamesThatLeaveTheFolder()
    {
        QFETCH(QString, name);
        const auto folder = freshFolder();
        KeyValueBox box;
        QVERIFY(!box.open(folder, name));
        QVERIFY(!box.isOpen());
        QVERIFY(!box.lastError().isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.hive")}, QDir::Files),
                 QStringList{});
    }

    // Every operation fails, on a box whose opening failed and on one never opened (which has
    // no file of the store module behind it yet).
    void failsWithoutFolderOrWhenClosed()
    {
        const auto everyOperationFails = [](KeyValueBox& box) {
            QVERIFY(!box.isOpen());
            QVERIFY(!box.putString(QStringLiteral("k"), QStringLiteral("v")));
            QCOMPARE(box.get(QStringLiteral("k")), std::nullopt);
            QCOMPARE(box.keys(), QStringList{});
            QCOMPARE(box.entries(), std::nullopt);
            QVERIFY(!box.putAll({{QStringLiteral("k"), QByteArray("v")}}));
            QVERIFY(!box.removeAll({QStringLiteral("k")}));
            QVERIFY(!box.clear());
            QCOMPARE(box.append(QByteArray("v")), std::nullopt);
            QCOMPARE(box.numbered(1), std::nullopt);
            QCOMPARE(box.numberedKeys(), std::nullopt);
            QCOMPARE(box.numberedCount(), std::nullopt);
            QVERIFY(!box.removeNumbered({1}));
            QVERIFY(!box.checkpoint());
            QCOMPARE(box.lastError(), QStringLiteral("box not open"));
            QCOMPARE(box.name(), QString());
            QCOMPARE(box.filePath(), QString());
        };
        KeyValueBox box;
        QVERIFY(!box.open(m_dir.filePath(QStringLiteral("missing-folder")),
                          QStringLiteral("widget_cache")));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing-folder"))));
        everyOperationFails(box);
        KeyValueBox neverOpened;
        everyOperationFails(neverOpened);
    }

    // Keys the box assigns grow with every append, also past deleted ones, a clear and a reopen;
    // one call deletes many keys and passes over those already gone; text keys stay apart.
    void numberedKeysOnlyGrow()
    {
        const auto folder = freshFolder();
        QList<qint64> first;
        {
            KeyValueBox box;
            QVERIFY(box.open(folder, QStringLiteral("desktop_context_buffer")));
            QVERIFY(box.putString(QStringLiteral("1"), QStringLiteral("text key")));
            for (int i = 0; i < 5; ++i) {
                const std::optional<qint64> key = box.appendString(QStringLiteral("e%1").arg(i));
                QVERIFY(key);
                first.append(*key);
            }
            QVERIFY(std::is_sorted(first.cbegin(), first.cend()));
            QCOMPARE(std::adjacent_find(first.cbegin(), first.cend()), first.cend());
            QVERIFY(box.removeNumbered({first.at(4), first.at(1), first.at(1), 999999}));
            QCOMPARE(box.numberedKeys(), (QList<qint64>{first.at(0), first.at(2), first.at(3)}));
            QCOMPARE(box.numberedCount(), 3);
            QCOMPARE(box.numberedString(first.at(2)), std::optional<QString>(QStringLiteral("e2")));
            QCOMPARE(box.numberedString(first.at(4)), std::nullopt);
            QCOMPARE(box.keys(), QStringList{QStringLiteral("1")});
        }
        KeyValueBox box;
        QVERIFY(box.open(folder, QStringLiteral("desktop_context_buffer")));
        QCOMPARE(box.numberedKeys(), (QList<qint64>{first.at(0), first.at(2), first.at(3)}));
        // The largest key ever given was deleted; the next one is still larger.
        const std::optional<qint64> next = box.append(QByteArray());
        QVERIFY(next && *next > first.at(4));
        QCOMPARE(box.numbered(*next), std::optional<QByteArray>(QByteArray("")));
        QVERIFY(box.clear());
        QCOMPARE(box.numberedCount(), 0);
        QCOMPARE(box.keys(), QStringList{});
        const std::optional<qint64> afterClear = box.append(QByteArray("x"));
        QVERIFY(afterClear && *afterClear > *next);
    }

    // Many keys written and deleted in one transaction each, read back in one pass, in the order
    // keys() lists them; a key given twice ends with its last value and keeps its first place.
    void batchesReadBackInKeyOrder()
    {
        const auto folder = freshFolder();
        {
            KeyValueBox box;
            QVERIFY(box.open(folder, QStringLiteral("widget_cache")));
            QVERIFY(box.putString(QStringLiteral("kept"), QStringLiteral("before")));
            QVERIFY(box.putAll({{QStringLiteral("b"), QByteArray("1")},
                                {QStringLiteral("kept"), QByteArray("after")},
                                {QStringLiteral("a\uFFFF"), QByteArray()},
                                {QStringLiteral("b"), QByteArray("2")}}));
            QVERIFY(box.putAll({}));
        }
        KeyValueBox box;
        QVERIFY(box.open(folder, QStringLiteral("widget_cache")));
        using Entries = QList<std::pair<QString, QByteArray>>;
        const Entries expected{{QStringLiteral("kept"), QByteArray("after")},
                               {QStringLiteral("b"), QByteArray("2")},
                               {QStringLiteral("a\uFFFF"), QByteArray("")}};
        QCOMPARE(box.entries(), std::optional<Entries>(expected));
        QCOMPARE(box.keys(), (QStringList{QStringLiteral("kept"), QStringLiteral("b"),
                                          QStringLiteral("a\uFFFF")}));
        QVERIFY(
            box.removeAll({QStringLiteral("b"), QStringLiteral("missing"), QStringLiteral("b")}));
        QVERIFY(box.removeAll({}));
        QCOMPARE(box.entries(), std::optional<Entries>({expected.at(0), expected.at(2)}));
        QCOMPARE(box.getString(QStringLiteral("a\uFFFF")), std::optional<QString>(QString()));
    }

    // A batch that fails part-way writes nothing, and the box goes on working: the database
    // refuses one key here (a trigger set up behind the box's back).
    void aFailedBatchWritesNothing()
    {
        const auto folder = freshFolder();
        KeyValueBox box;
        QVERIFY(box.open(folder, QStringLiteral("widget_cache")));
        QVERIFY(box.putString(QStringLiteral("x"), QStringLiteral("old")));
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                QStringLiteral("kvbox-test-trigger"));
            db.setDatabaseName(box.filePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral(
                "CREATE TRIGGER refuse_bad BEFORE INSERT ON entries WHEN NEW.key = 'bad' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kvbox-test-trigger"));
        QVERIFY(!box.putAll({{QStringLiteral("x"), QByteArray("new")},
                             {QStringLiteral("y"), QByteArray("1")},
                             {QStringLiteral("bad"), QByteArray("2")},
                             {QStringLiteral("z"), QByteArray("3")}}));
        QVERIFY(box.lastError().contains(QStringLiteral("refused")));
        QCOMPARE(box.keys(), QStringList{QStringLiteral("x")});
        QCOMPARE(box.getString(QStringLiteral("x")), std::optional<QString>(QStringLiteral("old")));
        QVERIFY(box.putAll({{QStringLiteral("y"), QByteArray("1")}}));
        QVERIFY(box.put(QStringLiteral("x"), QByteArray("newer")));
        QCOMPARE(box.keys(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    }

    // The box keeps its statements between calls: a read never holds on to an old state of the
    // file (another connection's write is seen at once, and can be checkpointed), and a box
    // opened again works on its new connection.
    void keptStatementsFollowTheFile()
    {
        const auto folder = freshFolder();
        KeyValueBox reader;
        KeyValueBox writer;
        QVERIFY(reader.open(folder, QStringLiteral("widget_cache")));
        QVERIFY(writer.open(folder, QStringLiteral("widget_cache")));
        QVERIFY(writer.putString(QStringLiteral("k"), QStringLiteral("1")));
        QCOMPARE(reader.getString(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("1")));
        QVERIFY(writer.putString(QStringLiteral("k"), QStringLiteral("2")));
        QCOMPARE(reader.getString(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("2")));
        QVERIFY(writer.remove(QStringLiteral("k")));
        QCOMPARE(reader.get(QStringLiteral("k")), std::nullopt);
        // A read left open would keep the write-ahead log from being folded back in full.
        QVERIFY(writer.putString(QStringLiteral("k"), QStringLiteral("3")));
        QCOMPARE(reader.getString(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("3")));
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                QStringLiteral("kvbox-test-checkpoint"));
            db.setDatabaseName(writer.filePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            QVERIFY(query.next());
            // busy, frames in the log, frames folded back
            QCOMPARE(query.value(0).toInt(), 0);
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kvbox-test-checkpoint"));
        QVERIFY(reader.open(folder, QStringLiteral("widget_cache")));
        QCOMPARE(reader.getString(QStringLiteral("k")),
                 std::optional<QString>(QStringLiteral("3")));
        QVERIFY(reader.putString(QStringLiteral("k"), QStringLiteral("4")));
        QVERIFY(reader.remove(QStringLiteral("k")));
        QVERIFY(reader.putString(QStringLiteral("k2"), QStringLiteral("5")));
        QCOMPARE(writer.keys(), QStringList{QStringLiteral("k2")});
    }

private:
    QString freshFolder()
    {
        const auto path = m_dir.filePath(QStringLiteral("f%1").arg(++m_folders));
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir m_dir;
    int m_folders = 0;
};

KELD_TEST(TestKeyValueBox);
#include "tst_key_value_box.moc"
