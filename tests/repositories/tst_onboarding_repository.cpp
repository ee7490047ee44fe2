#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/onboarding_repository.h"
#include "services/net/dio_client.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using namespace RepositoryTest;
using namespace Qt::StringLiterals;

class TestOnboardingRepository final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<RepositoryTestHost>();
        QVERIFY(m_host->isListening());
        OnboardingRepository::setSessionRefreshForTesting([this]() -> QCoro::Task<void> {
            ++m_refreshes;
            if (m_refreshFails) {
                throw std::runtime_error("offline");
            }
            co_return;
        });
        m_refreshes = 0;
        m_refreshFails = false;
    }
    void cleanup()
    {
        OnboardingRepository::setSessionRefreshForTesting({});
        m_host.reset();
    }

    void qaAnswerSendsRawContentOnlyWhenGiven_data()
    {
        QTest::addColumn<bool>("withRaw");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("length");
        QTest::newRow("no raw content, no length")
            << false << bodyOf({{"data", Json::object()}}) << qint64(0);
        QTest::newRow("raw content and a length")
            << true << bodyOf({{"data", {{"qaHistoryLength", 4}}}}) << qint64(4);
    }

    void qaAnswerSendsRawContentOnlyWhenGiven()
    {
        QFETCH(bool, withRaw);
        QFETCH(QByteArray, reply);
        QFETCH(qint64, length);
        m_host->fake.on("POST", u"/onboarding/qa/answer"_s,
                        Reply::bytes(reply, 200, "application/json"));
        OnboardingRepository repository(DioClient::instance());
        OnboardingRepository::QAAnswer answer{
            u"s1"_s, u"q2"_s, std::make_shared<const Json>(Json::array({"a", 1})), u"choice"_s};
        if (withRaw) {
            answer.rawContent = u"typed"_s;
        }
        QCOMPARE(TestAwait::awaitTask(repository.submitQAAnswer(answer)), length);
        const Json sent = m_host->fake.requests().first().json();
        Json expected{{"stepId", "s1"},
                      {"substepId", "q2"},
                      {"answer", Json::array({"a", 1})},
                      {"mode", "choice"}};
        if (withRaw) {
            expected["rawContent"] = "typed";
        }
        QCOMPARE(QString::fromStdString(sent.dump()), QString::fromStdString(expected.dump()));
    }

    void aLengthOfAnotherTypeFails()
    {
        m_host->fake.on("POST", u"/onboarding/qa/answer"_s,
                        Reply::json({{"qaHistoryLength", "4"}}));
        OnboardingRepository repository(DioClient::instance());
        MessageCapture capture;
        QVERIFY(errorOf(repository.submitQAAnswer({u"s"_s, u"q"_s, nullptr, u"m"_s})).has_value());
        QCOMPARE(linesStartingWith(capture.lines,
                                   u"[OnboardingRepository] Error submitting QA answer: "_s)
                     .size(),
                 1);
    }

    void kickOffPutsTheStepFirst()
    {
        m_host->fake.on("PUT", u"/onboarding/kick-off"_s, Reply::empty(204));
        OnboardingRepository repository(DioClient::instance());
        TestAwait::awaitTask(
            repository.kickOff(u"introduction"_s, Json{{"input", "hi"}, {"step", "override"}}));
        QCOMPARE(QString::fromStdString(m_host->fake.requests().first().json().dump()),
                 QString::fromStdString(Json{{"step", "override"}, {"input", "hi"}}.dump()));
    }

    void failuresAreLoggedAndPassedOn_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("line");
        QTest::newRow("status") << 0 << u"Error fetching status"_s;
        QTest::newRow("config") << 1 << u"Error fetching config"_s;
        QTest::newRow("retry") << 2 << u"Error retrying step"_s;
        QTest::newRow("skip") << 3 << u"Error skipping step"_s;
        QTest::newRow("complete") << 4 << u"Error completing onboarding"_s;
    }

    void failuresAreLoggedAndPassedOn()
    {
        QFETCH(int, which);
        QFETCH(QString, line);
        m_host->fake.on([](const FakeService::RecordedRequest&) { return true; },
                        [](const FakeService::RecordedRequest&) { return Reply::empty(503); });
        OnboardingRepository repository(DioClient::instance());
        MessageCapture capture;
        std::optional<int> status;
        switch (which) {
        case 0:
            status = statusOf(repository.getStatus());
            break;
        case 1:
            status = statusOf(repository.getConfig());
            break;
        case 2:
            status = statusOf(repository.retryStep(u"a b"_s));
            QCOMPARE(m_host->fake.requests().first().path, u"/onboarding/steps/a%20b/retry"_s);
            break;
        case 3:
            status = statusOf(repository.skipStep(u"s"_s));
            QCOMPARE(m_host->fake.requests().first().method, QByteArray("PUT"));
            break;
        default:
            status = statusOf(repository.completeOnboarding(u"user_skipped"_s));
            QCOMPARE(m_refreshes, 0);
        }
        QCOMPARE(status, std::optional(503));
        QCOMPARE(
            linesStartingWith(capture.lines, u"[OnboardingRepository] "_s + line + u": "_s).size(),
            1);
    }

    void completionRefreshesTheSession_data()
    {
        QTest::addColumn<bool>("refreshFails");
        QTest::newRow("refresh succeeds") << false;
        QTest::newRow("a failed refresh does not fail the completion") << true;
    }

    void completionRefreshesTheSession()
    {
        QFETCH(bool, refreshFails);
        m_refreshFails = refreshFails;
        m_host->fake.on("PUT", u"/onboarding/complete"_s,
                        Reply::json({{"data", {{"overallStatus", "COMPLETED"}}}}));
        OnboardingRepository repository(DioClient::instance());
        MessageCapture capture;
        const OnboardingStatus status =
            TestAwait::awaitTask(repository.completeOnboarding(u"user_skipped"_s));
        QCOMPARE(status.overallStatus, OnboardingState::completed);
        QCOMPARE(m_refreshes, 1);
        QCOMPARE(QString::fromStdString(m_host->fake.requests().first().json().dump()),
                 QString::fromStdString(Json{{"reason", "user_skipped"}}.dump()));
        QCOMPARE(
            linesStartingWith(capture.lines,
                              u"[OnboardingRepository] Session refresh after completion failed: "_s)
                .size(),
            refreshFails ? 1 : 0);
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
    int m_refreshes = 0;
    bool m_refreshFails = false;
};

KELD_TEST(TestOnboardingRepository);
#include "tst_onboarding_repository.moc"
