#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/rest/analytics/analytics_service.h"
#include "services/rest/messaging/message_template_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;
using namespace Qt::StringLiterals;

namespace {

Json templatesAdsWhatsAppContent()
{
    return Json{{"body", "Hi {{1}}"}};
}

QCoro::Task<QString> templatesAdsRun(QString operation)
{
    const MessageTemplateService service;
    std::optional<MessageTemplate> result;
    const QStringList none;
    const QStringList code(QStringLiteral("code"));
    const QStringList name(QStringLiteral("name"));
    const QStringList questions(QStringLiteral("Q1"));
    const QList<std::pair<QString, QString>> noDefaults;
    if (operation == QLatin1String("sms create")) {
        result =
            co_await service.createSmsTemplate(QString(), QStringLiteral("en"), std::nullopt,
                                               QStringLiteral("otp"), QStringLiteral("Code"), code);
    } else if (operation == QLatin1String("sms create with ids")) {
        result = co_await service.createSmsTemplate(QStringLiteral("d1"), QStringLiteral("en"),
                                                    QStringLiteral("p1"), QStringLiteral("otp"),
                                                    QStringLiteral("Code"), none);
    } else if (operation == QLatin1String("sms update")) {
        result =
            co_await service.updateSmsTemplate(QStringLiteral("t/1"), std::nullopt,
                                               QStringLiteral("p1"), QStringLiteral("Code"), none);
    } else if (operation == QLatin1String("whatsapp update")) {
        result = co_await service.updateTemplate(QStringLiteral("t/1"), std::nullopt,
                                                 templatesAdsWhatsAppContent(), none);
    } else if (operation == QLatin1String("whatsapp create")) {
        result = co_await service.createTemplate(
            QStringLiteral("UTILITY"), templatesAdsWhatsAppContent(), QStringLiteral("en"),
            QStringLiteral("hello"), name);
    } else if (operation == QLatin1String("email create")) {
        result = co_await service.createEmailTemplate(QStringLiteral("Body"), QStringLiteral("en"),
                                                      QStringLiteral("Subject"),
                                                      QStringLiteral("welcome"), none);
    } else if (operation == QLatin1String("voice create")) {
        QList<std::pair<QString, QString>> defaults;
        defaults.append({QStringLiteral("city"), QStringLiteral("Pune")});
        result = co_await service.createVoiceTemplate(defaults, QStringLiteral("hi"),
                                                      QStringLiteral("Calm"), questions,
                                                      QStringLiteral("survey"));
    } else if (operation == QLatin1String("voice update")) {
        result = co_await service.updateVoiceTemplate(
            QStringLiteral("v1"), noDefaults, QStringLiteral("hi"), QStringLiteral("Calm"), none);
    }
    co_return result ? QStringLiteral("template") : QStringLiteral("none");
}

} // namespace

// The message template client and the ads changes: the bodies they send and how replies read.
class TestDomainTemplatesAds final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templateBodies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("sms create omits the empty ids")
            << "sms create" << QByteArray("POST") << "/messaging/templates"
            << QByteArray(
                   R"({"channel":"SMS","vendor":"tyro","templateName":"otp","language":"en",)"
                   R"("content":{"text":"Code"},"variables":["code"]})");
        QTest::newRow("sms create with ids")
            << "sms create with ids" << QByteArray("POST") << "/messaging/templates"
            << QByteArray(
                   R"({"channel":"SMS","vendor":"tyro","templateName":"otp","language":"en",)"
                   R"("content":{"text":"Code","dltTemplateId":"d1","principleEntityId":"p1"},)"
                   R"("variables":[]})");
        QTest::newRow("sms update sends both ids")
            << "sms update" << QByteArray("PUT") << "/messaging/templates/t%2F1"
            << QByteArray(R"({"content":{"text":"Code","dltTemplateId":null,)"
                          R"("principleEntityId":"p1"},"variables":[]})");
        QTest::newRow("whatsapp update without category")
            << "whatsapp update" << QByteArray("PUT") << "/messaging/templates/t%2F1"
            << QByteArray(R"({"content":{"body":"Hi {{1}}"},"variables":[]})");
        QTest::newRow("whatsapp create")
            << "whatsapp create" << QByteArray("POST") << "/messaging/templates"
            << QByteArray(R"({"channel":"WHATSAPP","vendor":"meta","templateName":"hello",)"
                          R"("category":"UTILITY","language":"en","content":{"body":"Hi {{1}}"},)"
                          R"("variables":["name"]})");
        QTest::newRow("email create")
            << "email create" << QByteArray("POST") << "/messaging/templates"
            << QByteArray(R"({"channel":"EMAIL","vendor":"ses","templateName":"welcome",)"
                          R"("language":"en","content":{"subject":"Subject","body":"Body"},)"
                          R"("variables":[]})");
        QTest::newRow("voice create")
            << "voice create" << QByteArray("POST") << "/messaging/templates"
            << QByteArray(R"({"channel":"VOICE","vendor":"bolna","templateName":"survey",)"
                          R"("language":"hi","content":{"persona":"Calm","questionnaire":["Q1"],)"
                          R"("callerInputsDefaults":{"city":"Pune"},"language":"hi"},)"
                          R"("variables":[]})");
        QTest::newRow("voice update")
            << "voice update" << QByteArray("PUT") << "/messaging/templates/v1"
            << QByteArray(R"({"content":{"persona":"Calm","questionnaire":[],)"
                          R"("callerInputsDefaults":{},"language":"hi"},"variables":[]})");
    }

    void templateBodies()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(method, path, Reply::json({{"data", {{"id", "t1"}}}}));
        QCOMPARE(outcomeOf([=] { return templatesAdsRun(operation); }), QStringLiteral("template"));
        QCOMPARE(onlyBody(fixture.host.fake, method, path), body);
    }

    void templateReplies_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");
        QTest::newRow("list data a list")
            << "list" << 200 << bodyOf({{"data", Json::array()}}) << "0" << QString();
        QTest::newRow("list items null")
            << "list" << 200 << bodyOf({{"data", {{"items", nullptr}}}}) << "0" << QString();
        QTest::newRow("list skips non-objects")
            << "list" << 200 << bodyOf({{"data", {{"items", Json::array({{{"id", "a"}}, 1})}}}})
            << "1" << QString();
        QTest::newRow("list items not a list raised")
            << "list" << 200 << bodyOf({{"data", {{"items", "x"}}}}) << "raised: "
            << "[MessageTemplateService] listTemplates failed: ";
        QTest::newRow("sync without data")
            << "sync" << 200 << bodyOf({{"status", "success"}}) << "none" << QString();
        QTest::newRow("sync counts")
            << "sync" << 200 << bodyOf({{"data", {{"imported", 2}, {"updated", 1.0}}}})
            << "2 new, 1 updated from WhatsApp" << QString();
        QTest::newRow("sync nothing")
            << "sync" << 200 << bodyOf({{"data", Json::object()}}) << "Up to date" << QString();
        QTest::newRow("sync only removed") << "sync" << 200 << bodyOf({{"data", {{"removed", 3}}}})
                                           << "3 removed from WhatsApp" << QString();
        QTest::newRow("sync count as text raised")
            << "sync" << 200 << bodyOf({{"data", {{"updated", "1"}}}}) << "raised: "
            << "[MessageTemplateService] syncTemplates failed: ";
        QTest::newRow("delete success flag")
            << "delete" << 200 << bodyOf({{"success", true}}) << "true" << QString();
        QTest::newRow("delete success status")
            << "delete" << 200 << bodyOf({{"status", "success"}}) << "true" << QString();
        QTest::newRow("delete other status")
            << "delete" << 200 << bodyOf({{"status", "ok"}}) << "false" << QString();
        QTest::newRow("delete failure named")
            << "delete" << 200 << bodyOf({{"success", false}, {"message", "Template in use"}})
            << "false" << QString();
        QTest::newRow("delete success as text")
            << "delete" << 200 << bodyOf({{"success", "true"}}) << "false" << QString();
        QTest::newRow("delete empty object")
            << "delete" << 200 << bodyOf(Json::object()) << "false" << QString();
        QTest::newRow("delete 204") << "delete" << 204 << QByteArray() << "false" << QString();
        QTest::newRow("delete list body")
            << "delete" << 200 << QByteArray(R"([{"success":true}])") << "false" << QString();
        QTest::newRow("delete 500 raised")
            << "delete" << 500 << QByteArray("{}") << "raised: "
            << "[MessageTemplateService] deleteTemplate(t/1) failed: ";
    }

    void templateReplies()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const Reply scripted = Reply::bytes(reply, status, "application/json");
        fixture.host.fake.on("GET", QStringLiteral("/messaging/templates"), scripted);
        fixture.host.fake.on("POST", QStringLiteral("/messaging/templates/sync"), scripted);
        fixture.host.fake.on("DELETE", QStringLiteral("/messaging/templates/t%2F1"), scripted);
        MessageCapture capture;
        const QString got = outcomeOf([operation]() -> QCoro::Task<QString> {
            const MessageTemplateService service;
            if (operation == QLatin1String("list")) {
                const auto templates = co_await service.listWhatsAppTemplates();
                co_return QString::number(templates.size());
            }
            if (operation == QLatin1String("sync")) {
                const auto result = co_await service.syncTemplates();
                co_return result ? result->summaryMessage() : QStringLiteral("none");
            }
            co_return (co_await service.deleteTemplate(QStringLiteral("t/1")))
                ? QStringLiteral("true")
                : QStringLiteral("false");
        });
        QVERIFY2(outcome == QLatin1String("raised: ") ? got.startsWith(outcome) : got == outcome,
                 qPrintable(got));
        if (operation == QLatin1String("list")) {
            const auto requests =
                fixture.host.fake.requestsTo("GET", QStringLiteral("/messaging/templates"));
            QCOMPARE(requests.size(), 1);
            QCOMPARE(requests.first().query.toString(),
                     QStringLiteral("channel=WHATSAPP&vendor=meta&limit=all"));
        }
        if (!line.isEmpty()) {
            QVERIFY(logged(capture.lines, line));
        }
    }

    void budgets_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QByteArray>("budget");
        QTest::newRow("usd") << "daily"
                             << "usd"
                             << QByteArray(R"({"amount":12.5,"type":"DAILY","currency":"USD"})");
        QTest::newRow("two letters") << "LIFETIME"
                                     << "US" << QByteArray(R"({"amount":12.5,"type":"LIFETIME"})");
        QTest::newRow("four letters") << "daily"
                                      << "EURO" << QByteArray(R"({"amount":12.5,"type":"DAILY"})");
    }

    void budgets()
    {
        QFETCH(QString, type);
        QFETCH(QString, currency);
        QFETCH(QByteArray, budget);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/ads-management/campaigns/c%2F1%20x");
        fixture.host.fake.on("PUT", path, Reply::json({{"success", true}}));
        AnalyticsService service;
        AnalyticsService::BudgetChange change;
        change.adAccountId = QStringLiteral("act1");
        change.campaignId = QStringLiteral("c/1 x");
        change.platform = QStringLiteral("meta");
        change.budgetType = type;
        change.amount = 12.5;
        change.currency = currency;
        const auto result = TestAwait::awaitTask(service.setCampaignBudget(change));
        QVERIFY(result.ok);
        QCOMPARE(onlyBody(fixture.host.fake, "PUT", path),
                 QByteArray(R"({"platform":"meta","adAccountId":"act1","budget":)") + budget +
                     QByteArray("}"));
    }

    void mutationsWithoutWorkSendNothing()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        AnalyticsService service;
        const auto schedule = TestAwait::awaitTask(
            service.setCampaignSchedule(QStringLiteral("a"), QStringLiteral("c"),
                                        QStringLiteral("meta"), std::nullopt, std::nullopt));
        QVERIFY(!schedule.ok);
        QVERIFY(!schedule.reason);
        const auto dayparting = TestAwait::awaitTask(service.setDayparting(
            QStringLiteral("a"), QStringLiteral("aud"), QStringLiteral("meta"), Json::array()));
        QVERIFY(!dayparting.ok);
        QVERIFY(!dayparting.reason);
        QCOMPARE(fixture.host.fake.requests().size(), 0);
    }

    void successFlagMustBeTrue_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("accounts");
        QTest::newRow("true") << bodyOf(
                                     {{"success", true}, {"data", Json::array({Json::object()})}})
                              << 1;
        QTest::newRow("true as text")
            << bodyOf({{"success", "true"}, {"data", Json::array({Json::object()})}}) << 0;
        QTest::newRow("status success only")
            << bodyOf({{"status", "success"}, {"data", Json::array({Json::object()})}}) << 0;
    }

    void successFlagMustBeTrue()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, accounts);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/ads-analytics/stats"),
                             Reply::bytes(reply, 200, "application/json"));
        fixture.host.fake.on("PUT", QStringLiteral("/ads-management/campaigns/c1"),
                             Reply::bytes(reply, 200, "application/json"));
        AnalyticsService service;
        const auto stats = TestAwait::awaitTask(
            service.getAdsStats(Timestamp::now(), Timestamp::now(), QStringLiteral("meta")));
        QCOMPARE(int(stats.size()), accounts);
        const auto status = TestAwait::awaitTask(service.setCampaignStatus(
            QStringLiteral("a"), QStringLiteral("c1"), QStringLiteral("meta"), true));
        QCOMPARE(status.ok, accounts == 1);
        QVERIFY(!status.reason);
    }

    // A reply read strictly: a "data" that is not a list, or an element that is not a map,
    // fails the call; no "data" is an empty list. The connected accounts never fail: an
    // unreadable reply writes its error line and reads as none.
    void strictReaders_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("records"); // -1: the call fails
        QTest::addColumn<bool>("logged");
        const auto ok = [](Json data) {
            Json body{{"success", true}};
            if (!data.is_discarded()) {
                body["data"] = std::move(data);
            }
            return bodyOf(body);
        };
        const Json none = Json::value_t::discarded;
        for (const QString call : {QStringLiteral("stats"), QStringLiteral("daily")}) {
            QTest::addRow("%s: two accounts", qPrintable(call))
                << call << ok(Json::array({Json::object(), Json::object()})) << 2 << false;
            QTest::addRow("%s: no data", qPrintable(call)) << call << ok(none) << 0 << false;
            QTest::addRow("%s: data a map", qPrintable(call))
                << call << ok(Json::object()) << -1 << false;
            QTest::addRow("%s: an element a number", qPrintable(call))
                << call << ok(Json::array({Json::object(), 3})) << -1 << false;
        }
        QTest::newRow("account analytics: one")
            << u"account"_s << bodyOf({{"data", Json::array({Json::object()})}}) << 1 << false;
        QTest::newRow("account analytics: no body") << u"account"_s << QByteArray() << 0 << false;
        QTest::newRow("account analytics: data a text")
            << u"account"_s << bodyOf({{"data", "x"}}) << -1 << false;
        QTest::newRow("account analytics: an element a list")
            << u"account"_s << bodyOf({{"data", Json::array({Json::array()})}}) << -1 << false;
        const Json active{{"accountStatus", "active"}, {"platform", "Instagram"}};
        QTest::newRow("accounts: one active")
            << u"accounts"_s
            << bodyOf({{"status", "success"}, {"data", {{"accounts", Json::array({active})}}}}) << 1
            << false;
        QTest::newRow("accounts: no data")
            << u"accounts"_s << bodyOf({{"status", "success"}}) << 0 << false;
        QTest::newRow("accounts: data a list")
            << u"accounts"_s << bodyOf({{"status", "success"}, {"data", Json::array({active})}})
            << 0 << true;
        QTest::newRow("accounts: accounts a map")
            << u"accounts"_s
            << bodyOf({{"status", "success"}, {"data", {{"accounts", Json::object()}}}}) << 0
            << true;
    }

    void strictReaders()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, reply);
        QFETCH(int, records);
        QFETCH(bool, logged);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const Reply answer =
            reply.isEmpty() ? Reply::empty(200) : Reply::bytes(reply, 200, "application/json");
        fixture.host.fake.on("POST", QStringLiteral("/ads-analytics/stats"), answer);
        fixture.host.fake.on("POST", QStringLiteral("/ads-analytics/daily"), answer);
        fixture.host.fake.on("GET", QStringLiteral("/analytics"), answer);
        fixture.host.fake.on("GET", QStringLiteral("/user/social-media-accounts"), answer);
        MessageCapture capture;
        AnalyticsService service;
        const Timestamp day = Timestamp::now();
        const QString meta = QStringLiteral("meta");
        int read = -1;
        try {
            if (call == QLatin1String("stats")) {
                read = int(TestAwait::awaitTask(service.getAdsStats(day, day, meta)).size());
            } else if (call == QLatin1String("daily")) {
                read =
                    int(TestAwait::awaitTask(service.getAdsDailyBreakdown(day, day, meta)).size());
            } else if (call == QLatin1String("account")) {
                read = int(TestAwait::awaitTask(service.getAccountAnalytics(day, day)).size());
            } else {
                read = int(TestAwait::awaitTask(service.getConnectedAccounts()).platforms.size());
            }
        } catch (const std::exception&) {
            read = -1;
        }
        QCOMPARE(read, records);
        QCOMPARE(
            DomainServiceTest::logged(
                capture.lines, QStringLiteral("[AnalyticsService] getConnectedAccounts error: ")),
            logged);
    }

    void adsOfAnAudienceWithoutCampaign()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/ads-management/ads"),
                             Reply::json({{"success", true}}));
        AnalyticsService service;
        const Timestamp day = Timestamp::fromMicrosSinceEpoch(1714550400LL * 1000000, false);
        TestAwait::awaitTask(service.listAdsForAudience(
            QStringLiteral("meta"), QStringLiteral("set 1"), QString(), day, day));
        const auto requests =
            fixture.host.fake.requestsTo("GET", QStringLiteral("/ads-management/ads"));
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests.first().query.hasQueryItem(QStringLiteral("campaignId")));
        QCOMPARE(
            requests.first().query.queryItemValue(QStringLiteral("adSetId"), QUrl::FullyDecoded),
            QStringLiteral("set 1"));
    }

    void messagingSummary_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("logged");
        QTest::newRow("object") << QByteArray("{}") << true << false;
        QTest::newRow("no body") << QByteArray() << false << false;
        QTest::newRow("a list") << QByteArray("[1]") << false << true;
    }

    void messagingSummary()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, present);
        QFETCH(bool, logged);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/broadcast/messaging-summary"),
                             reply.isEmpty() ? Reply::empty(200)
                                             : Reply::bytes(reply, 200, "application/json"));
        MessageCapture capture;
        AnalyticsService service;
        QCOMPARE(TestAwait::awaitTask(service.getMessagingSummary()).has_value(), present);
        QCOMPARE(
            DomainServiceTest::logged(
                capture.lines, QStringLiteral("[AnalyticsService] getMessagingSummary error: ")),
            logged);
    }
};

KELD_TEST(TestDomainTemplatesAds);
#include "tst_domain_templates_ads.moc"
