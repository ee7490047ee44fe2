#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/rest/office/lead_service.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/domain_services/supporter_service.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

// A leader's supporter card, supporters and their ending; the contact form's lead.
class TestDomainSupportersLeads final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cards_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("logs");
        QTest::newRow("card") << 200
                              << bodyOf({{"status", "success"},
                                         {"data", {{"id", "k1"}, {"cardId", "C-1"}}}})
                              << "C-1" << false;
        QTest::newRow("no success")
            << 200 << bodyOf({{"status", "error"}, {"data", {{"id", "k1"}}}}) << "none" << false;
        QTest::newRow("failed request") << 500 << bodyOf({{"status", "error"}}) << "none" << true;
    }

    void cards()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(bool, logs);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/supporters/card"),
                             Reply::bytes(reply, status, "application/json"));
        fixture.host.fake.on("POST", QStringLiteral("/supporters/generate-card"),
                             Reply::bytes(reply, status, "application/json"));
        MessageCapture capture;
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            SupporterService service;
            const std::optional<MorvestaCard> card = co_await service.getMorvestaCard();
            const std::optional<MorvestaCard> made = co_await service.generateMorvestaCard();
            const QString first = card ? card->cardId() : QStringLiteral("none");
            const QString second = made ? made->cardId() : QStringLiteral("none");
            co_return first == second ? first : first + u'/' + second;
        });
        QCOMPARE(got, outcome);
        QCOMPARE(logged(capture.lines,
                        QStringLiteral("[SupporterService] Failed to get Morvesta Card: ")),
                 logs);
        QCOMPARE(logged(capture.lines,
                        QStringLiteral("[SupporterService] Failed to generate Morvesta Card: ")),
                 logs);
        QVERIFY(fixture.host.fake.requestsTo("POST", QStringLiteral("/supporters/generate-card"))
                    .first()
                    .body.isEmpty());
    }

    void terminate_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("sent");
        QTest::newRow("ended") << "s/1" << 200
                               << bodyOf({{"status", "success"}, {"data", {{"id", "s/1"}}}}) << true
                               << 1;
        QTest::newRow("success without data")
            << "s/1" << 200 << bodyOf({{"status", "success"}}) << false << 1;
        QTest::newRow("failure") << "s/1" << 500 << bodyOf({{"status", "error"}}) << false << 1;
        QTest::newRow("blank id sends nothing") << "   " << 200 << QByteArray("{}") << false << 0;
    }

    void terminate()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, ended);
        QFETCH(int, sent);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/supporters/s%2F1/status");
        fixture.host.fake.on("PUT", path, Reply::bytes(reply, status, "application/json"));
        MessageCapture capture;
        const QString got = outcomeOf([id]() -> QCoro::Task<QString> {
            SupporterService service;
            const bool done = co_await service.terminateSupporter(id);
            co_return QString::fromLatin1(done ? "true" : "false");
        });
        QCOMPARE(got, ended ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(fixture.host.fake.count("PUT", path), sent);
        if (sent == 1) {
            QCOMPARE(onlyBody(fixture.host.fake, "PUT", path),
                     QByteArray(R"({"status":"TERMINATED"})"));
        } else {
            QVERIFY(logged(capture.lines,
                           QStringLiteral("[SupporterService] Supporter ID cannot be empty")));
        }
    }

    void supportersFailureRaises()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("GET", QStringLiteral("/supporters"),
                             Reply::json({{"status", "error"}}, 500));
        MessageCapture capture;
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            SupporterService service;
            const PaginatedResponse<EnrichedSupporter> page = co_await service.getSupporters();
            co_return QString::number(page.items().size());
        });
        QVERIFY2(got.startsWith(QLatin1String("raised: ")), qPrintable(got));
        QVERIFY(
            logged(capture.lines, QStringLiteral("[SupporterService] Failed to get supporters: ")));
        QCOMPARE(fixture.host.fake.requestsTo("GET", QStringLiteral("/supporters"))
                     .first()
                     .query.toString(),
                 QStringLiteral("page=1&limit=20"));
    }

    void leadPayloads_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("all trimmed")
            << " a@b.c "
            << " hi "
            << " Ann "
            << " +1 555 "
            << QByteArray(
                   R"({"kind":"CONTACT","payload":{"email":"a@b.c","name":"Ann","phone":"+1 555","message":"hi"}})");
        QTest::newRow("blanks left out, signed out without name")
            << ""
            << "  "
            << "  "
            << " " << QByteArray(R"({"kind":"CONTACT","payload":{"email":""}})");
    }

    void leadPayloads()
    {
        QFETCH(QString, email);
        QFETCH(QString, message);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QByteArray, body);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        QVERIFY(!ServiceLocator::instance().authService().hasCurrentUser());
        fixture.host.fake.on("POST", QStringLiteral("/lead/submit"),
                             Reply::json({{"status", "success"}}));
        const QString got = outcomeOf([email, message, name, phone]() -> QCoro::Task<QString> {
            co_await LeadService::submitContact(email, message, name, phone);
            co_return QStringLiteral("sent");
        });
        QCOMPARE(got, QStringLiteral("sent"));
        QCOMPARE(onlyBody(fixture.host.fake, "POST", QStringLiteral("/lead/submit")), body);
    }

    void leadFailureIsLoggedAndRaised()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on("POST", QStringLiteral("/lead/submit"),
                             Reply::json({{"message", "bad"}}, 422));
        MessageCapture capture;
        const QString got = outcomeOf([]() -> QCoro::Task<QString> {
            co_await LeadService::submitContact(QStringLiteral("a@b.c"), QString(), QString(),
                                                QString());
            co_return QStringLiteral("sent");
        });
        QVERIFY2(got.startsWith(QLatin1String("raised: ")), qPrintable(got));
        QVERIFY(logged(capture.lines, QStringLiteral("[LeadService] submit (CONTACT) failed: ")));
    }
};

KELD_TEST(TestDomainSupportersLeads);
#include "tst_domain_supporters_leads.moc"
