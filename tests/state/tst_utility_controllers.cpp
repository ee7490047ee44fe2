#include "support/await_task.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/rest/auth/auth_service.h"
#include "state/contact/contact_form_controller.h"
#include "services/platform/notification_service.h"
#include "services/stores/preferences_store.h"
#include "state/dev/push_diagnostics_controller.h"
#include "state/home/team_switching_controller.h"
#include "state/settings/account_deletion_controller.h"
#include "state/team_context_view_model.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <qcorosignal.h>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace {

SessionTeamMembership utilityMembership(const char* id, const char* name)
{
    SessionTeamMembership::Fields fields;
    fields.leaderId = QString::fromLatin1(id);
    fields.leaderName = QString::fromLatin1(name);
    return SessionTeamMembership(fields);
}

FakeService::Reply utilitySession()
{
    return FakeService::Reply::json(
        {{"status", "success"}, {"data", {{"userId", "u-1"}, {"hasOwnWorkspace", true}}}});
}

// A hand-driven time-out: every wait resumes when fire() is called.
class UtilitySwitchClock final : public QObject {
    Q_OBJECT
public:
    QList<std::chrono::milliseconds> asked;

    TeamSwitchingController::Wait wait()
    {
        return [this](std::chrono::milliseconds delay) -> QCoro::Task<void> {
            asked.append(delay);
            co_await qCoro(this, &UtilitySwitchClock::fired);
        };
    }
    void fire() { Q_EMIT fired(); }

Q_SIGNALS:
    void fired();
};

} // namespace

// The account deletion, contact and team switching controllers against the fake service.
class TestUtilityControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/auth/logout"_s, FakeService::Reply::json({{"status", "success"}}));
        fake.on("POST", u"/oauth/apple/revoke"_s, FakeService::Reply::json({{"ok", true}}));
        fake.on("POST", u"/auth/delete-account/request"_s,
                FakeService::Reply::json({{"status", "success"}}));
    }
    void cleanup() { m_fixture.tearDown(); }

    // The code is sent trimmed; only an accepted code revokes the Apple token and signs out.
    void deletionConfirm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("revokes");
        QTest::newRow("accepted, spaces trimmed") << u" 123456 "_s << 200 << QString() << 1;
        QTest::newRow("short code sent as typed") << u"123"_s << 200 << QString() << 1;
        QTest::newRow("refused code revokes nothing")
            << u"123456"_s << 400 << u"Deletion failed. Please check the code and try again."_s
            << 0;
        QTest::newRow("service failure") << u"123456"_s << 500
                                         << u"Deletion failed. Please check the code and try "
                                            "again."_s
                                         << 0;
    }
    void deletionConfirm()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(int, revokes);
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/auth/delete-account/confirm"_s,
                FakeService::Reply::json({{"message", "Invalid code"}}, status));
        AuthService auth;
        AccountDeletionController controller(auth, u"sam@example.com"_s);
        TestAwait::awaitTask(controller.requestCode());
        QCOMPARE(controller.step(), AccountDeletionController::Step::code);
        QCOMPARE(controller.codeSentText(),
                 u"We sent a 6-digit code to sam@example.com. Enter it below to confirm "
                 "deletion."_s);
        TestAwait::awaitTask(controller.confirm(typed));
        const auto sent = fake.requestsTo("POST", u"/auth/delete-account/confirm"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().dump(),
                 (ordered_json{{"token", typed.trimmed().toStdString()}}).dump());
        QCOMPARE(controller.errorText(), error);
        QCOMPARE(fake.count("POST", u"/oauth/apple/revoke"_s), revokes);
        QCOMPARE(fake.count("POST", u"/auth/logout"_s) > 0, revokes > 0);
        QVERIFY(!controller.isBusy());
        QCOMPARE(controller.step(), AccountDeletionController::Step::code);
    }

    // An empty code sends nothing; a failed code request stays on the warning step; going back
    // clears the error.
    void deletionSteps()
    {
        FakeService& fake = m_fixture.fake();
        AuthService auth;
        AccountDeletionController controller(auth);
        QCOMPARE(controller.codeSentText(),
                 u"We sent a 6-digit code to your email. Enter it below to confirm deletion."_s);
        fake.on("POST", u"/auth/delete-account/request"_s,
                FakeService::Reply::json({{"m", 1}}, 503));
        TestAwait::awaitTask(controller.requestCode());
        QCOMPARE(controller.step(), AccountDeletionController::Step::warning);
        QCOMPARE(controller.errorText(), u"Failed to send verification code. Please try again."_s);
        fake.on("POST", u"/auth/delete-account/request"_s,
                FakeService::Reply::json({{"status", "success"}}));
        TestAwait::awaitTask(controller.requestCode());
        QCOMPARE(controller.step(), AccountDeletionController::Step::code);
        QVERIFY(controller.errorText().isEmpty());

        TestAwait::awaitTask(controller.confirm(u"   "_s));
        QCOMPARE(controller.errorText(), u"Please enter the verification code"_s);
        QCOMPARE(fake.count("POST", u"/auth/delete-account/confirm"_s), 0);
        controller.goBack();
        QCOMPARE(controller.step(), AccountDeletionController::Step::warning);
        QVERIFY(controller.errorText().isEmpty());
    }

    // Closing the page while the confirmation runs aborts it; nothing is revoked.
    void deletionClosedMidRequest()
    {
        FakeService& fake = m_fixture.fake();
        AuthService auth;
        auto controller = std::make_unique<AccountDeletionController>(auth);
        TestAwait::awaitTask(controller->requestCode());
        ControllerCloseCheck::closesMidRequest<AccountDeletionController>(
            fake, "POST", u"/auth/delete-account/confirm"_s, std::move(controller),
            [](AccountDeletionController& c) { AsyncErrors::detach(c.confirm(u"123456"_s)); });
        QCOMPARE(fake.count("POST", u"/oauth/apple/revoke"_s), 0);
    }

    // The text the form shows for each refused submission.
    void contactFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("422 with its message")
            << 422 << uR"({"message":"That address is blocked"})"_s << u"That address is blocked"_s;
        QTest::newRow("403 without a message")
            << 403 << uR"({"error":"nope"})"_s << u"Please check your details and try again."_s;
        QTest::newRow("400 whose message is no text")
            << 400 << uR"({"message":["a"]})"_s << u"Please check your details and try again."_s;
        QTest::newRow("429") << 429 << uR"({"message":"slow down"})"_s
                             << u"Too many submissions from this network. Please try again in a "
                                "few minutes."_s;
        QTest::newRow("503") << 503 << uR"({"message":"down"})"_s
                             << u"Our service is having trouble — please try again shortly."_s;
    }
    void contactFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/lead/submit"_s,
                FakeService::Reply::json(ordered_json::parse(body.toStdString()), status));
        ContactFormController controller;
        QSignalSpy failed(&controller, &ContactFormController::submitFailed);
        QSignalSpy submitted(&controller, &ContactFormController::submitted);
        TestAwait::awaitTask(
            controller.submit(u" ana@example.com "_s, QString(), QString(), QString()));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), text);
        QCOMPARE(submitted.count(), 0);
        QVERIFY(!controller.isSubmitting());
        const auto sent = fake.requestsTo("POST", u"/lead/submit"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().dump(),
                 (ordered_json{{"kind", "CONTACT"}, {"payload", {{"email", "ana@example.com"}}}})
                     .dump());
    }

    // A switch that fails or times out restores the workspace of the moment the page opened,
    // offers to stay there, and a step that completes late changes nothing.
    void switchFailures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fromLeader");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("stay");
        const QString timeout =
            u"Couldn't reach the server. Check your connection and try again."_s;
        QTest::newRow("session fetch times out")
            << u"fetch"_s << true << timeout << u"Stay on Lea"_s;
        QTest::newRow("cache flush finishes after the time-out")
            << u"late"_s << true << timeout << u"Stay on Lea"_s;
        QTest::newRow("session fetch refused, from the own account")
            << u"refused"_s << false << u"Something went wrong while switching. Please try again."_s
            << u"Stay on your account"_s;
    }
    void switchFailures()
    {
        QFETCH(QString, how);
        QFETCH(bool, fromLeader);
        QFETCH(QString, error);
        QFETCH(QString, stay);
        FakeService& fake = m_fixture.fake();
        TeamContextViewModel::setSessionSourceForTesting([] { return std::nullopt; });
        TeamContextViewModel team;
        if (fromLeader) {
            TestAwait::awaitTask(team.setCurrentTeam(u"L1"_s, utilityMembership("L1", "Lea")));
        }
        if (how == u"fetch"_s) {
            fake.on("GET", u"/auth/me"_s, FakeService::Reply::hanging());
        } else if (how == u"refused"_s) {
            fake.on("GET", u"/auth/me"_s, FakeService::Reply::json({{"m", 1}}, 500));
        } else {
            fake.on("GET", u"/auth/me"_s, utilitySession());
        }
        AuthService auth;
        TestAwait::awaitTask(auth.storeTokenPair(u"token-1"_s, 3600, u"refresh-1"_s));
        auth.setRetryDelayBaseForTesting(std::chrono::milliseconds(1));
        UtilitySwitchClock clock;
        UtilitySwitchClock flushGate;
        QStringList visited;
        int resets = 0;
        TeamSwitchingController::Inputs inputs;
        inputs.target = u"Max"_s;
        inputs.membership = utilityMembership("L2", "Max");
        inputs.team = &team;
        inputs.auth = &auth;
        int flushes = 0;
        // Only the first attempt's flush is held until the test lets it finish.
        inputs.flushTeamCaches = [&flushGate, &flushes, how]() -> QCoro::Task<void> {
            if (how == u"late"_s && flushes++ == 0) {
                co_await qCoro(&flushGate, &UtilitySwitchClock::fired);
            }
        };
        inputs.resetDashboard = [&resets] { ++resets; };
        inputs.homeRoute = [] { return u"/home"_s; };
        inputs.go = [&visited](const QString& to) { visited.append(to); };
        inputs.wait = clock.wait();
        TeamSwitchingController controller(std::move(inputs));
        controller.start();
        QCOMPARE(controller.progressText(), u"Switching to Max..."_s);
        QCOMPARE(clock.asked, (QList<std::chrono::milliseconds>{std::chrono::seconds(15)}));
        if (how == u"refused"_s) {
            QTRY_COMPARE_WITH_TIMEOUT(controller.phase(), TeamSwitchingController::Phase::failed,
                                      5000);
        } else {
            if (how == u"fetch"_s) {
                QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", u"/auth/me"_s), 1, 3000);
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(auth.sessionContext().has_value(), 3000);
            }
            QCOMPARE(team.currentLeaderId(), std::optional<QString>(u"L2"_s));
            clock.fire();
            QTRY_COMPARE_WITH_TIMEOUT(controller.phase(), TeamSwitchingController::Phase::failed,
                                      3000);
        }
        QCOMPARE(controller.errorText(), error);
        QCOMPARE(controller.stayText(), stay);
        QCOMPARE(team.currentLeaderId(),
                 fromLeader ? std::optional<QString>(u"L1"_s) : std::optional<QString>());
        if (how == u"fetch"_s) {
            QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        }
        flushGate.fire();
        QCoreApplication::processEvents();
        QCOMPARE(visited, QStringList{});
        QCOMPARE(resets, 0);
        QCOMPARE(team.currentLeaderId(),
                 fromLeader ? std::optional<QString>(u"L1"_s) : std::optional<QString>());

        // Staying goes home without a change; trying again switches.
        controller.stay();
        QCOMPARE(visited, QStringList{u"/home"_s});
        fake.on("GET", u"/auth/me"_s, utilitySession());
        controller.retry();
        QCOMPARE(controller.phase(), TeamSwitchingController::Phase::switching);
        QTRY_COMPARE_WITH_TIMEOUT(visited.size(), 2, 3000);
        QCOMPARE(resets, 1);
        QCOMPARE(team.currentLeaderId(), std::optional<QString>(u"L2"_s));
        // The previous attempt's time-out is over: firing the clock now changes nothing.
        clock.fire();
        QCoreApplication::processEvents();
        QCOMPARE(controller.phase(), TeamSwitchingController::Phase::switching);
        TeamContextViewModel::setSessionSourceForTesting({});
    }

    // Without a target the line reads "account"; to the own account, "your account".
    void switchTargets()
    {
        TeamSwitchingController::Inputs inputs;
        QCOMPARE(TeamSwitchingController(inputs).progressText(), u"Switching to account..."_s);
        inputs.target = u"your account"_s;
        QCOMPARE(TeamSwitchingController(inputs).progressText(), u"Switching to your account..."_s);
    }

    void switchClosedMidRequest()
    {
        FakeService& fake = m_fixture.fake();
        AuthService auth;
        TestAwait::awaitTask(auth.storeTokenPair(u"token-1"_s, 3600, u"refresh-1"_s));
        TeamSwitchingController::Inputs inputs;
        inputs.auth = &auth;
        inputs.go = [](const QString&) { QFAIL("navigated after the page closed"); };
        UtilitySwitchClock clock;
        inputs.wait = clock.wait();
        ControllerCloseCheck::closesMidRequest<TeamSwitchingController>(
            fake, "GET", u"/auth/me"_s,
            std::make_unique<TeamSwitchingController>(std::move(inputs)),
            [](TeamSwitchingController& c) { c.start(); });
        clock.fire();
    }

    // Opening on this platform: the diagnostics report no token, the history is empty.
    void pushDiagnosticsOpening()
    {
        NotificationService notifications;
        PushDiagnosticsController controller({.notifications = &notifications});
        controller.open();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isBusy(), 3000);
        QStringList lines = controller.lines();
        QCOMPARE(lines.takeFirst(), u"📊 Running initial FCM diagnostics..."_s);
        QCOMPARE(lines.takeFirst(), u"📋 Loading failed notifications history..."_s);
        QVERIFY(lines.removeOne(u"✅ Loaded 0 failed notification records"_s));
        QCOMPARE(lines,
                 (QStringList{u"✅ Initial diagnostics complete"_s, u"📱 Build mode: null"_s,
                              u"🔧 Platform: desktop"_s, u"⚠️ FCM token not available"_s}));
    }

    void pushDiagnosticsLines_data()
    {
        QTest::addColumn<QString>("diagnostics");
        QTest::addColumn<QStringList>("tail");
        const QString token40 = u"abcdefghijklmnopqrstuvwxyz0123456789ABCD"_s;
        QTest::newRow("40-character token masked")
            << u"{\"platform\":\"android\",\"buildMode\":\"debug\",\"fcmToken\":\""_s + token40 +
                   u"\"}"_s
            << QStringList{u"🔑 FCM token available: abcdefghijklmno..."_s};
        QTest::newRow("15-character token whole")
            << u"{\"platform\":\"android\",\"fcmToken\":\"abcdefghijklmno\"}"_s
            << QStringList{u"🔑 FCM token available: abcdefghijklmno"_s};
        QTest::newRow("iOS mismatch")
            << u"{\"platform\":\"iOS 17\",\"buildMode\":\"release\",\"fcmToken\":\"t\",\"apnsToken\":\"0123456789abcdefXYZ\",\"apnsEnvironment\":\"sandbox\",\"environmentMismatch\":true}"_s
            << QStringList{u"🔑 FCM token available: t"_s, u"🍎 APNS token: 0123456789abcde..."_s,
                           u"🔍 APNS environment: sandbox"_s,
                           u"⚠️ WARNING: Environment mismatch detected!"_s,
                           u"⚠️ Build mode is release but APNS environment is sandbox"_s};
        QTest::newRow("iOS without APNS token")
            << u"{\"platform\":\"iOS\",\"apnsEnvironment\":\"production\"}"_s
            << QStringList{u"⚠️ FCM token not available"_s,
                           u"⚠️ APNS token not available"_s};
    }
    void pushDiagnosticsLines()
    {
        QFETCH(QString, diagnostics);
        QFETCH(QStringList, tail);
        const QStringList lines = PushDiagnosticsController::diagnosticsLines(
            ordered_json::parse(diagnostics.toStdString()));
        QCOMPARE(lines.mid(3), tail);
    }

    void pushRecordTimes_data()
    {
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no leading zeros") << u"2026-03-05T09:07:00Z"_s << u"5/3 9:7"_s;
        QTest::newRow("local time") << u"2026-12-24T18:30:00"_s << u"24/12 18:30"_s;
    }
    void pushRecordTimes()
    {
        QFETCH(QString, timestamp);
        QFETCH(QString, shown);
        QCOMPARE(PushDiagnosticsController::recordTime(timestamp), shown);
    }

    // The steps' lines: the permission request and a local test end in their error lines on
    // this platform (the local test without the busy flag); the server check goes out; the
    // history reads and clears.
    void pushDiagnosticsSteps()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/push-notification/verify-credentials"_s,
                FakeService::Reply::json({{"valid", true}}));
        fake.on("POST", u"/push-notification/send-test"_s,
                FakeService::Reply::json({{"message", "no token"}}, 400));
        QVERIFY(PreferencesStore::instance().setStringList(
            QString::fromLatin1(NotificationService::kFailedNotificationsKey),
            {u"{\"notification\":{\"title\":\"Hi\"},\"error\":\"gone\"}"_s}));
        NotificationService notifications;
        PushDiagnosticsController controller({.notifications = &notifications});
        const auto tailAfter = [&controller](qsizetype before) {
            return controller.lines().mid(before);
        };

        qsizetype before = controller.lines().size();
        TestAwait::awaitTask(controller.requestPermissions());
        QVERIFY(!controller.isBusy());
        QCOMPARE(tailAfter(before),
                 (QStringList{u"🔔 Requesting notification permissions..."_s,
                              u"❌ Error requesting permissions: Push messaging is not set up on "
                              "this platform"_s}));

        before = controller.lines().size();
        auto local = controller.testNotificationType(NotificationType::CONTENT_READY);
        QVERIFY(!controller.isBusy());
        TestAwait::awaitTask(std::move(local));
        QCOMPARE(tailAfter(before).size(), 2);
        QCOMPARE(tailAfter(before).first(), u"🔔 Testing CONTENT_READY notification locally..."_s);
        QVERIFY(tailAfter(before).last().startsWith(u"❌ Error creating test notification: "_s));

        before = controller.lines().size();
        TestAwait::awaitTask(controller.verifyServerCredentials());
        QCOMPARE(tailAfter(before), (QStringList{u"🔍 Verifying server FCM credentials..."_s,
                                                 u"✅ Server credentials verification successful"_s,
                                                 u"📊 Server response: {\"valid\":true}"_s}));
        QCOMPARE(fake.count("POST", u"/push-notification/verify-credentials"_s), 1);
        before = controller.lines().size();
        TestAwait::awaitTask(controller.sendTestNotification());
        QCOMPARE(tailAfter(before).at(1), u"❌ Test notification failed"_s);

        TestAwait::awaitTask(controller.loadFailedNotifications());
        QCOMPARE(controller.failedNotifications().size(), 1);
        TestAwait::awaitTask(controller.clearFailedNotifications());
        QVERIFY(controller.failedNotifications().isEmpty());
        QVERIFY(notifications.getFailedNotifications().isEmpty());
        QCOMPARE(controller.lines().last(), u"✅ Failed notifications history cleared"_s);
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestUtilityControllers);
#include "tst_utility_controllers.moc"
