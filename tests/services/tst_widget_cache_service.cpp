#include "support/await_task.h"
#include "support/test_registry.h"

#include "tst_dio_client_support.h"

#include "services/stores/hive_bootstrap.h"
#include "services/stores/key_value_box.h"
#include "services/stores/widget_cache_service.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace DioTestSupport;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

QString cacheTestDataFolder()
{
    return HiveBootstrap::dataFolder();
}

} // namespace

// The card cache on disk: times to live, owners, the memory fallback, legacy box files that are
// no SQLite box, and unreadable entries.
class TestWidgetCacheService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        HiveBootstrap::resetForTesting();
    }

    void cleanup()
    {
        HiveBootstrap::resetForTesting();
        m.tearDown();
    }

    void entriesLiveTheirModulesTime_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("valid");
        QTest::newRow("tasks at 5 min") << QStringLiteral("tasks") << 300 << true;
        QTest::newRow("tasks at 5 min 1 s is dropped") << QStringLiteral("tasks") << 301 << false;
        QTest::newRow("a module not in the table at 9 min 59 s")
            << QStringLiteral("news") << 599 << true;
        QTest::newRow("a module not in the table at 10 min 1 s")
            << QStringLiteral("news") << 601 << false;
        QTest::newRow("digest at 29 min") << QStringLiteral("digest") << 29 * 60 << true;
    }
    void entriesLiveTheirModulesTime()
    {
        QFETCH(QString, module);
        QFETCH(int, ageSeconds);
        QFETCH(bool, valid);
        WidgetCacheService cache;
        TestAwait::awaitTask(
            cache.saveModuleData(module, Json{{"n", 1}}, Timestamp::now(), QStringLiteral("h1")));
        m.clock().advance(std::chrono::milliseconds(ageSeconds * 1000));
        QCOMPARE(TestAwait::awaitTask(cache.getModuleHash(module)),
                 valid ? std::optional(QStringLiteral("h1")) : std::nullopt);
        const auto modules = TestAwait::awaitTask(cache.getAllValidModules());
        QCOMPARE(modules.contains(module), valid);
        // An expired entry is deleted by the scan.
        KeyValueBox box;
        QVERIFY(box.open(cacheTestDataFolder(), QStringLiteral("widget_cache")));
        QCOMPARE(box.keys().contains(module), valid);
    }

    void entriesOfAnotherOwnerAreDropped()
    {
        WidgetCacheService cache;
        cache.setOwner(QStringLiteral("u-1|lead-1|"));
        TestAwait::awaitTask(cache.saveModuleData(QStringLiteral("goals"), Json{{"count", 2}},
                                                  Timestamp::now(), QStringLiteral("h")));
        cache.setOwner(QStringLiteral("u-2|lead-1|"));
        QCOMPARE(TestAwait::awaitTask(cache.getModuleHash(QStringLiteral("goals"))), std::nullopt);
        QVERIFY(TestAwait::awaitTask(cache.getAllValidModules()).isEmpty());
        cache.setOwner(QStringLiteral("u-1|lead-1|"));
        QVERIFY(TestAwait::awaitTask(cache.getAllValidModules()).isEmpty());
    }

    void unreadableEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        const QString at = Timestamp::now().toIso8601();
        QTest::newRow("without computedAt reads cachedAt")
            << QStringLiteral(R"({"data":{},"cachedAt":"%1","hash":"h","ttlMinutes":5})").arg(at)
            << true;
        QTest::newRow("ttl as text cannot be read")
            << QStringLiteral(R"({"data":{},"cachedAt":"%1","hash":"h","ttlMinutes":"5"})").arg(at)
            << false;
        QTest::newRow("not JSON") << QStringLiteral("{oops") << false;
        QTest::newRow("data not an object")
            << QStringLiteral(R"({"data":[],"cachedAt":"%1","ttlMinutes":5})").arg(at) << false;
        QTest::newRow("data nested too deeply")
            << QStringLiteral(R"({"data":{"a":%2},"cachedAt":"%1","ttlMinutes":5})")
                   .arg(at, QString(300, QLatin1Char('[')) + QString(300, QLatin1Char(']')))
            << false;
        QTest::newRow("data null")
            << QStringLiteral(R"({"data":null,"cachedAt":"%1","ttlMinutes":5})").arg(at) << false;
        QTest::newRow("owner of another")
            << QStringLiteral(R"({"data":{"n":1},"cachedAt":"%1","ttlMinutes":5,"owner":"x"})")
                   .arg(at)
            << false;
    }
    void unreadableEntries()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        WidgetCacheService cache;
        TestAwait::awaitTask(cache.initialize());
        {
            KeyValueBox box;
            QVERIFY(box.open(cacheTestDataFolder(), QStringLiteral("widget_cache")));
            QVERIFY(box.putString(QStringLiteral("m"), text));
        }
        QCOMPARE(TestAwait::awaitTask(cache.getModuleHash(QStringLiteral("m"))).has_value(),
                 readable);
        QCOMPARE(TestAwait::awaitTask(cache.getAllValidModules()).contains(QStringLiteral("m")),
                 readable);
    }

    // Modules saved in one write read back as if saved one by one: each with its own hash,
    // owner and time to live; a module given twice keeps its last data.
    void modulesSavedTogether()
    {
        WidgetCacheService cache;
        cache.setOwner(QStringLiteral("u-1|lead-1|"));
        TestAwait::awaitTask(cache.saveModuleData(QStringLiteral("news"), Json{{"n", 0}},
                                                  Timestamp::now(), QStringLiteral("h0")));
        const auto data = [](int n) { return std::make_shared<const Json>(Json{{"n", n}}); };
        TestAwait::awaitTask(cache.saveModules(
            {{QStringLiteral("tasks"), data(1), Timestamp::now(), QStringLiteral("h1")},
             {QStringLiteral("news"), data(2), Timestamp::now(), QStringLiteral("h2")},
             {QStringLiteral("tasks"), data(3), Timestamp::now(), QStringLiteral("h3")},
             {QStringLiteral("empty"), nullptr, Timestamp::now(), QString()}}));
        auto modules = TestAwait::awaitTask(cache.getAllValidModules());
        QCOMPARE(QSet<QString>(modules.keyBegin(), modules.keyEnd()),
                 (QSet<QString>{QStringLiteral("tasks"), QStringLiteral("news"),
                                QStringLiteral("empty")}));
        QCOMPARE(*modules.value(QStringLiteral("tasks")), (Json{{"n", 3}}));
        QCOMPARE(*modules.value(QStringLiteral("news")), (Json{{"n", 2}}));
        QCOMPARE(*modules.value(QStringLiteral("empty")), Json::object());
        QCOMPARE(TestAwait::awaitTask(cache.getModuleHash(QStringLiteral("tasks"))),
                 std::optional(QStringLiteral("h3")));
        QCOMPARE(TestAwait::awaitTask(cache.getModuleHash(QStringLiteral("empty"))),
                 std::optional(QString()));
        // "tasks" lives 5 minutes, "news" 10.
        m.clock().advance(std::chrono::milliseconds(301 * 1000));
        modules = TestAwait::awaitTask(cache.getAllValidModules());
        QVERIFY(!modules.contains(QStringLiteral("tasks")));
        QVERIFY(modules.contains(QStringLiteral("news")));
        cache.setOwner(QStringLiteral("u-2|lead-1|"));
        QVERIFY(TestAwait::awaitTask(cache.getAllValidModules()).isEmpty());
        KeyValueBox box;
        QVERIFY(box.open(cacheTestDataFolder(), QStringLiteral("widget_cache")));
        QCOMPARE(box.keys(), QStringList{});
    }

    void dismissalsOutliveClearAll()
    {
        WidgetCacheService cache;
        TestAwait::awaitTask(cache.saveModuleData(QStringLiteral("tasks"), Json::object(),
                                                  Timestamp::now(), QStringLiteral("h")));
        TestAwait::awaitTask(
            cache.addDismissedWidget(QStringLiteral("tasks_overdue"), std::nullopt));
        TestAwait::awaitTask(cache.clearAll());
        QVERIFY(TestAwait::awaitTask(cache.getAllValidModules()).isEmpty());
        const auto dismissed = TestAwait::awaitTask(cache.getDismissedWidgetsWithHashes());
        QCOMPARE(dismissed,
                 (QHash<QString, QString>{{QStringLiteral("tasks_overdue"), QString()}}));
        TestAwait::awaitTask(cache.clearEverything());
        QVERIFY(TestAwait::awaitTask(cache.getDismissedWidgetsWithHashes()).isEmpty());
    }

    // A folder where the box file belongs: the box cannot be opened, the cache runs from memory.
    void anUnopenableBoxFallsBackToMemory()
    {
        TestAwait::awaitTask(HiveBootstrap::ensureInitialized());
        QVERIFY(QDir(cacheTestDataFolder()).mkpath(KeyValueBox::fileNameFor("widget_cache")));
        WidgetCacheService cache;
        TestAwait::awaitTask(cache.initialize());
        QVERIFY(cache.isMemoryOnly());
        TestAwait::awaitTask(cache.saveModuleData(QStringLiteral("goals"), Json{{"count", 1}},
                                                  Timestamp::now(), QStringLiteral("h9")));
        QCOMPARE(TestAwait::awaitTask(cache.getModuleHash(QStringLiteral("goals"))),
                 std::optional(QStringLiteral("h9")));
    }

    // An older version's box file in the documents folder is copied in at start-up; it is no
    // SQLite box, so it is kept aside and a fresh box opens on disk.
    void aLegacyBoxFileIsSetAsideForAFreshBox()
    {
        const QString documents = HiveBootstrap::documentsFolder();
        QVERIFY(QDir().mkpath(documents));
        QFile legacy(QDir(documents).filePath(KeyValueBox::fileNameFor("widget_cache")));
        QVERIFY(legacy.open(QIODevice::WriteOnly));
        legacy.write("HIVE-FRAME\x01\x02 not a database");
        legacy.close();
        WidgetCacheService cache;
        TestAwait::awaitTask(cache.initialize());
        QVERIFY(!cache.isMemoryOnly());
        const QStringList aside =
            QDir(cacheTestDataFolder())
                .entryList({QStringLiteral("widget_cache.hive.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(QDir(cacheTestDataFolder()).filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("HIVE-FRAME\x01\x02 not a database"));
        TestAwait::awaitTask(cache.saveModuleData(QStringLiteral("goals"), Json::object(),
                                                  Timestamp::now(), QStringLiteral("h")));
        WidgetCacheService again;
        QVERIFY(TestAwait::awaitTask(again.getAllValidModules()).contains(QStringLiteral("goals")));
    }

private:
    Fixture m;
};

KELD_TEST(TestWidgetCacheService);

#include "tst_widget_cache_service.moc"
