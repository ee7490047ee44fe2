#include "support/test_registry.h"

#include "models/menu_counts.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

using ProviderCounts = QMap<QString, qint64>;

class TestMenuCounts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("count");

        const auto row = [](const char* name, const ordered_json& json, const char* key,
                            qint64 count) {
            QTest::newRow(name) << QByteArray::fromStdString(json.dump()) << QString::fromUtf8(key)
                                << count;
        };
        row("decisions wins over mandates", {{"decisions", 4}, {"mandates", 9}}, "decisions", 4);
        row("mandates key names decisions", {{"decisions", 4}, {"mandates", 9}}, "mandates", 4);
        row("mandates when decisions absent", {{"mandates", 9}}, "decisions", 9);
        row("fraction truncated", {{"goals", 2.7}}, "goals", 2);
        row("every count absent", ordered_json::object(), "goals", 0);
        row("leaders", {{"leaders", 3}}, "leaders", 3);
        row("key compared with case", {{"goals", 2}}, "Goals", 0);
        row("empty key", {{"goals", 2}}, "", 0);
        row("provider map not reachable by key", {{"inputStreamsByProvider", {{"twitter", 2}}}},
            "inputStreamsByProvider", 0);
    }

    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(qint64, count);
        QCOMPARE(MenuCounts::fromJson(ordered_json::parse(json.toStdString())).byKey(key), count);
    }

    void providerCounts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ProviderCounts>("counts");
        QTest::newRow("numbers kept, text dropped")
            << QByteArray::fromStdString(ordered_json{
                   {"inputStreamsByProvider", {{"twitter", 2}, {"news", "3"}, {"email", 1.5}}}}
                                             .dump())
            << ProviderCounts{{QStringLiteral("twitter"), 2}, {QStringLiteral("email"), 1}};
        QTest::newRow("not an object")
            << QByteArray::fromStdString(
                   ordered_json{{"inputStreamsByProvider", ordered_json::array({1})}}.dump())
            << ProviderCounts{};
        QTest::newRow("out of range dropped")
            << QByteArray::fromStdString(
                   ordered_json{{"inputStreamsByProvider", {{"rss", 1e300}, {"sms", 4}}}}.dump())
            << ProviderCounts{{QStringLiteral("sms"), 4}};
    }

    void providerCounts()
    {
        QFETCH(QByteArray, json);
        QFETCH(ProviderCounts, counts);
        QCOMPARE(
            MenuCounts::fromJson(ordered_json::parse(json.toStdString())).inputStreamsByProvider(),
            counts);
    }

    void countOfAnotherTypeFailsTheReading()
    {
        QVERIFY_THROWS_EXCEPTION(JsonReadError, MenuCounts::fromJson(ordered_json{{"goals", "3"}}));
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 MenuCounts::fromJson(ordered_json{{"mandates", true}}));
        // "mandates" is not read when "decisions" is there.
        QCOMPARE(MenuCounts::fromJson(ordered_json{{"decisions", 1}, {"mandates", "x"}})
                     .byKey(QStringLiteral("decisions")),
                 1);
    }
};

KELD_TEST(TestMenuCounts);
#include "tst_menu_counts.moc"
