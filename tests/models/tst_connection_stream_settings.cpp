#include "support/test_registry.h"

#include "models/cadence_adjustment.h"
#include "models/connection_stream_settings.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

using JsonTest::parsed;

QString readError(const QString& text)
{
    QString error;
    if (JsonRead::tryFromJson<ConnectionStreamSettings>(parsed(text), &error)) {
        return QStringLiteral("read");
    }
    return error.section(u':', 0, 0);
}

} // namespace

class TestConnectionStreamSettings final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyObjectTakesDefaults()
    {
        const auto settings = ConnectionStreamSettings::fromJson(Json::object());
        QCOMPARE(settings.kind(), QStringLiteral("WEBHOOK"));
        QCOMPARE(settings.webhookMode(), QStringLiteral("AGGREGATED"));
        QCOMPARE(settings.aggregationWindowMinutes(), 10);
        QCOMPARE(settings.cadenceMinutes(), 60);
        QCOMPARE(settings.status(), QStringLiteral("ACTIVE"));
        QVERIFY(settings.watchedSurfaces().isEmpty());
        QVERIFY(settings.boundDecisions().isEmpty());
        QVERIFY(!settings.messagingBehavior());
        QVERIFY(!settings.id());
        QVERIFY(settings.isWebhookKind());
        QVERIFY(settings.isAggregated());
        QVERIFY(!settings.isPollKind());
    }

    void kindTests_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("poll");
        QTest::addColumn<bool>("webhook");
        QTest::addColumn<bool>("aggregated");
        QTest::newRow("POLL") << "POLL"
                              << "AGGREGATED" << true << false << true;
        QTest::newRow("CLOCK") << "CLOCK"
                               << "IMMEDIATE" << true << false << false;
        QTest::newRow("PUSH") << "PUSH"
                              << "aggregated" << false << true << false;
        QTest::newRow("lower-case poll is neither") << "poll"
                                                    << "AGGREGATED" << false << false << true;
        QTest::newRow("MANUAL is neither") << "MANUAL"
                                           << "AGGREGATED" << false << false << true;
    }

    void kindTests()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        QFETCH(bool, poll);
        QFETCH(bool, webhook);
        QFETCH(bool, aggregated);
        Json json = Json::object();
        json["kind"] = kind.toStdString();
        json["webhookMode"] = mode.toStdString();
        const auto settings = ConnectionStreamSettings::fromJson(json);
        QCOMPARE(settings.isPollKind(), poll);
        QCOMPARE(settings.isWebhookKind(), webhook);
        QCOMPARE(settings.isAggregated(), aggregated);
        QCOMPARE(settings.kind(), kind);
    }

    void readsListsLeniently()
    {
        const auto settings = ConnectionStreamSettings::fromJson(parsed(
            R"({"watchedSurfaces":["invoices","",3,"bills"],"places":"inbox",)"
            R"("messagingBehavior":"true","cadenceMinutes":30.9,)"
            R"("boundDecisions":[{"id":"d1","summary":"S"},"x",{"id":"d2","scope":"all"}]})"));
        QCOMPARE(settings.watchedSurfaces(),
                 QStringList({QStringLiteral("invoices"), QString(), QStringLiteral("bills")}));
        QVERIFY(settings.places().isEmpty());
        QVERIFY(!settings.messagingBehavior());
        QCOMPARE(settings.cadenceMinutes(), 30);
        QCOMPARE(settings.boundDecisions().size(), 2);
        QCOMPARE(settings.boundDecisions()[0].scope(), QString());
        QCOMPARE(settings.boundDecisions()[1].scope(), QStringLiteral("all"));
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("cadence as text") << R"({"cadenceMinutes":"30"})"
                                         << "cadenceMinutes";
        QTest::newRow("kind as number") << R"({"kind":1})"
                                        << "kind";
        QTest::newRow("id as number") << R"({"id":1})"
                                      << "id";
        QTest::newRow("decision scope as number") << R"({"boundDecisions":[{"scope":1}]})"
                                                  << "boundDecisions[0].scope";
    }

    void rejects()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        QCOMPARE(readError(json), key);
    }

    void copyWithKeepsWhatIsNotGiven()
    {
        const auto settings = ConnectionStreamSettings::fromJson(
            parsed(R"({"id":"s1","kind":"POLL","watchedSurfaces":["a"],"places":["p"],)"
                   R"("boundDecisions":[{"id":"d1"}],"webhookMode":"IMMEDIATE"})"));
        const auto edited = settings.copyWith({.cadenceMinutes = 30});
        QCOMPARE(edited.cadenceMinutes(), 30);
        QCOMPARE(edited.watchedSurfaces(), QStringList({QStringLiteral("a")}));
        QCOMPARE(edited.places(), QStringList({QStringLiteral("p")}));
        QCOMPARE(edited.boundDecisions().size(), 1);
        QCOMPARE(edited.webhookMode(), QStringLiteral("IMMEDIATE"));
        QCOMPARE(edited.id(), std::optional<QString>(QStringLiteral("s1")));
        const auto all = settings.copyWith({.webhookMode = QStringLiteral("AGGREGATED"),
                                            .aggregationWindowMinutes = 5,
                                            .watchedSurfaces = QStringList()});
        QVERIFY(all.isAggregated());
        QCOMPARE(all.aggregationWindowMinutes(), 5);
        QVERIFY(all.watchedSurfaces().isEmpty());
        QCOMPARE(all.cadenceMinutes(), 60);
    }

    void cadenceAdjustment_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("result");
        QTest::newRow("message kept") << R"({"message":"Raised to 15","requested":5,"applied":15})"
                                      << "Raised to 15";
        QTest::newRow("absent message is empty") << R"({"reason":"limit"})"
                                                 << "";
        QTest::newRow("requested as text fails") << R"({"requested":"5"})"
                                                 << "requested";
        QTest::newRow("reason as number fails") << R"({"reason":1})"
                                                << "reason";
    }

    void cadenceAdjustment()
    {
        QFETCH(QString, json);
        QFETCH(QString, result);
        QString error;
        const auto adjustment = JsonRead::tryFromJson<CadenceAdjustment>(parsed(json), &error);
        QCOMPARE(adjustment ? adjustment->message() : error.section(u':', 0, 0), result);
    }
};

KELD_TEST(TestConnectionStreamSettings);
#include "tst_connection_stream_settings.moc"
