#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"
#include "state/controller_close_check.h"

#include "state/strategies/strategy_detail_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "state/strategies/strategy_text.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AuthTest;
using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;
using Transition = StrategyDetailController::Transition;
using StrategyFeedback = StrategyDetailController::Feedback;

namespace {

Json strategyRow(const char* id, const char* status, Json extra = Json::object())
{
    Json row = {
        {"id", id}, {"name", "Grow revenue"}, {"status", status}, {"goalIds", Json::array({"g1"})}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        row[it.key()] = it.value();
    }
    return row;
}

Json dataOf(const Json& value)
{
    return Json{{"data", value}};
}

// Runs an open to its end, its result unread.
QCoro::Task<void> openAndForget(QCoro::Task<std::optional<QString>> opening)
{
    (void)co_await std::move(opening);
}

Strategy strategyOf(const QByteArray& json)
{
    return Strategy::fromJson(Json::parse(json.toStdString()));
}

} // namespace

// The strategy detail controller, the session launcher and the strategy texts, against the fake
// service.
class TestStrategyControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<AuthEnv>(); }
    void cleanup() { m_env.reset(); }

    void durations_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("below an hour") << qint64(45) << u"45m"_s;
        QTest::newRow("just below an hour") << qint64(59) << u"59m"_s;
        QTest::newRow("an hour and a half rounds up") << qint64(90) << u"2h"_s;
        QTest::newRow("just below a day") << qint64(1439) << u"24h"_s;
        QTest::newRow("a day") << qint64(1440) << u"1d"_s;
        QTest::newRow("a day and a half rounds up") << qint64(2160) << u"2d"_s;
    }
    void durations()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(StrategyText::duration(minutes), text);
    }

    void sharedGoalsNote_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("note");
        QTest::newRow("two named goals")
            << QByteArray(R"({"goalIds":["g1","g2"],"hydrated":{"goals":[
                 {"id":"g1","name":"Win ward 12"},{"id":"g2","name":"Grow turnout"}]}})")
            << u"Win ward 12, Grow turnout"_s;
        QTest::newRow("one goal, though two names")
            << QByteArray(R"({"goalIds":["g1"],"hydrated":{"goals":[
                 {"id":"g1","name":"A"},{"id":"g2","name":"B"}]}})")
            << QString();
        QTest::newRow("two goals, no expanded references")
            << QByteArray(R"({"goalIds":["g1","g2"]})") << QString();
        QTest::newRow("two goals, one named")
            << QByteArray(R"({"goalIds":["g1","g2"],"hydrated":{"goals":[
                 {"id":"g1","name":"A"},{"id":"g2","name":""}]}})")
            << QString();
    }
    void sharedGoalsNote()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, note);
        QCOMPARE(StrategyText::sharedGoalsNote(strategyOf(json)).value_or(QString()), note);
    }

    void reviewTimes_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("in the future") << u"2025-11-10T12:05:00Z"_s << u"Just now"_s;
        QTest::newRow("minutes") << u"2025-11-10T11:55:00Z"_s << u"5m ago"_s;
        QTest::newRow("hours") << u"2025-11-10T09:00:00Z"_s << u"3h ago"_s;
        QTest::newRow("six days") << u"2025-11-04T12:00:00Z"_s << u"6d ago"_s;
        QTest::newRow("seven days is a date") << u"2025-11-03T12:00:00Z"_s << u"3/11/2025"_s;
        QTest::newRow("the date in the zone given")
            << u"2025-11-02T23:30:00-05:00"_s << u"3/11/2025"_s;
    }
    void reviewTimes()
    {
        QFETCH(QString, time);
        QFETCH(QString, text);
        const auto now = Timestamp::parseIso8601(u"2025-11-10T12:00:00Z"_s);
        const auto then = Timestamp::parseIso8601(time);
        QVERIFY(now && then);
        QCOMPARE(StrategyText::reviewTime(*then, *now), text);
    }

    // The screen context: lower-case status, blank narrative and empty lists left out.
    void serializeForTheChat()
    {
        const Strategy full = strategyOf(R"({"id":"s1","name":"Plan","status":"ACTIVE",
            "narrative":" Door to door ","goalIds":["g1"],"subjectIds":["u1","u2"]})");
        QCOMPARE(
            QString::fromStdString(StrategyText::serialize(full).dump()),
            uR"({"id":"s1","name":"Plan","status":"active","narrative":" Door to door ","goalIds":["g1"],"subjectIds":["u1","u2"]})"_s);
        const Strategy bare =
            strategyOf(R"({"id":"s2","name":"","status":"SUPERSEDED","narrative":"  "})");
        QCOMPARE(QString::fromStdString(StrategyText::serialize(bare).dump()),
                 uR"({"id":"s2","name":"","status":"superseded"})"_s);
    }

    void loadPhases_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("phase");
        QTest::newRow("a strategy")
            << 200 << QByteArray(dataOf(strategyRow("s1", "ACTIVE")).dump().c_str())
            << int(StrategyDetailController::Phase::shown);
        QTest::newRow("no data object is missing") << 200 << QByteArray(R"({"status":"success"})")
                                                   << int(StrategyDetailController::Phase::missing);
        QTest::newRow("a failed request is missing, not an error")
            << 500 << QByteArray(R"({"message":"boom"})")
            << int(StrategyDetailController::Phase::missing);
    }
    void loadPhases()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, phase);
        m_env->service.on("GET", u"/strategies/s1"_s,
                          Reply::json(Json::parse(body.toStdString()), status));
        StrategyDetailController controller({.id = u"s1"_s});
        TestAwait::awaitTask(controller.load());
        QCOMPARE(int(controller.phase()), phase);
        const auto sent = m_env->service.requestsTo("GET", u"/strategies/s1"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(u"expand"_s, QUrl::FullyDecoded),
                 u"goals,subjects,playbooks"_s);
    }

    // A pause shows the record it gets back without a reload; a second press while it runs
    // sends nothing; a refused change keeps the shown record and says so.
    void transitionsRunOnceAndShowTheReply()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/strategies/s1"_s, Reply::json(dataOf(strategyRow("s1", "ACTIVE"))));
        fake.on("POST", u"/strategies/s1/pause"_s,
                Reply::json(dataOf(strategyRow("s1", "PAUSED")))
                    .withDelay(std::chrono::milliseconds(150)));
        StrategyDetailController controller({.id = u"s1"_s});
        TestAwait::awaitTask(controller.load());
        QSignalSpy feedback(&controller, &StrategyDetailController::feedback);
        AsyncErrors::detach(controller.run(Transition::pause));
        QVERIFY(controller.isBusy());
        TestAwait::awaitTask(controller.run(Transition::pause));
        QTRY_VERIFY(!controller.isBusy());
        QCOMPARE(fake.count("POST", u"/strategies/s1/pause"_s), 1);
        QCOMPARE(fake.count("GET", u"/strategies/s1"_s), 1);
        QCOMPARE(controller.strategy()->status(), StrategyStatus::paused);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(1).toString(), u"Paused"_s);

        fake.on("POST", u"/strategies/s1/resume"_s, Reply::json(Json{{"status", "ok"}}));
        feedback.clear();
        TestAwait::awaitTask(controller.run(Transition::resume));
        QCOMPARE(controller.strategy()->status(), StrategyStatus::paused);
        QCOMPARE(feedback.first().at(0).value<StrategyFeedback>(), StrategyFeedback::error);
        QCOMPARE(feedback.first().at(1).toString(), u"Could not resume this strategy"_s);

        fake.on("POST", u"/strategies/s1/abandon"_s, Reply::json(Json{{"message", "no"}}, 500));
        feedback.clear();
        TestAwait::awaitTask(controller.run(Transition::abandon));
        QCOMPARE(feedback.first().at(1).toString(), u"Could not stop this strategy"_s);
        QVERIFY(!feedback.first().at(2).toString().isEmpty());
        QCOMPARE(controller.strategy()->status(), StrategyStatus::paused);
    }

    void deleteAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("title");
        QTest::newRow("confirmed") << 204 << true << u"Deleted"_s;
        QTest::newRow("refused") << 500 << false << u"Could not delete this strategy"_s;
    }
    void deleteAnswers()
    {
        QFETCH(int, status);
        QFETCH(bool, deleted);
        QFETCH(QString, title);
        FakeService& fake = m_env->service;
        fake.on("GET", u"/strategies/s1"_s, Reply::json(dataOf(strategyRow("s1", "ACTIVE"))));
        fake.on("DELETE", u"/strategies/s1"_s, Reply::empty(status));
        StrategyDetailController controller({.id = u"s1"_s});
        TestAwait::awaitTask(controller.load());
        QSignalSpy feedback(&controller, &StrategyDetailController::feedback);
        QCOMPARE(TestAwait::awaitTask(controller.deleteStrategy()), deleted);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(feedback.first().at(1).toString(), title);
        QVERIFY(!controller.isBusy());
    }

    void aClosedDetailPageCancelsItsChange()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/strategies/s1"_s, Reply::json(dataOf(strategyRow("s1", "PENDING"))));
        auto controller = std::make_unique<StrategyDetailController>(
            StrategyDetailController::Inputs{.id = u"s1"_s});
        TestAwait::awaitTask(controller->load());
        ControllerCloseCheck::closesMidRequest<StrategyDetailController>(
            fake, "POST", u"/strategies/s1/activate"_s, std::move(controller),
            [](StrategyDetailController& c) { AsyncErrors::detach(c.run(Transition::activate)); });
    }

    void launcherPrompts_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("location");
        QTest::newRow("a label")
            << u"Grow revenue"_s
            << u"/conversation/c1?query=I+want+to+restrategize+my+plan+for%3A+Grow+revenue."_s;
        QTest::newRow("blanks only")
            << u"   "_s << u"/conversation/c1?query=I+want+to+restrategize+this+strategy."_s;
        QTest::newRow("query characters stay inside the value")
            << u"R&D #1?"_s
            << u"/conversation/c1?query=I+want+to+restrategize+my+plan+for%3A+R%26D+%231%3F."_s;
    }
    // The session is opened once however often it is asked for while opening, with the context
    // the caller gave, and the conversation is pushed with the prompt as its query.
    void launcherPrompts()
    {
        QFETCH(QString, label);
        QFETCH(QString, location);
        FakeService& fake = m_env->service;
        fake.on("POST", u"/setup/sessions"_s,
                Reply::json(dataOf(Json{{"conversationId", "c1"}}))
                    .withDelay(std::chrono::milliseconds(150)));
        QStringList pushed;
        StrategySessionLauncher launcher(
            {.push = [&pushed](const QString& to) { pushed.append(to); }});
        AsyncErrors::detach(openAndForget(launcher.restrategize(u"g1"_s, label, u"s1"_s)));
        QVERIFY(launcher.isOpening());
        QCOMPARE(TestAwait::awaitTask(launcher.restrategize(u"g1"_s, label, u"s1"_s)),
                 std::optional<QString>());
        QTRY_COMPARE(pushed, QStringList{location});
        const auto sent = fake.requestsTo("POST", u"/setup/sessions"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(
            QString::fromUtf8(sent.first().body),
            uR"({"kind":"strategy","originHint":"restrategize","context":{"goalId":"g1","existingStrategyId":"s1"}})"_s);
    }

    void launcherFailures_data()
    {
        QTest::addColumn<bool>("restrategize");
        QTest::addColumn<QString>("message");
        QTest::newRow("restrategize")
            << true << u"Couldn't start a Restrategize session — try again in a moment."_s;
        QTest::newRow("strategize")
            << false << u"Couldn't start a Strategize session — try again in a moment."_s;
    }
    void launcherFailures()
    {
        QFETCH(bool, restrategize);
        QFETCH(QString, message);
        m_env->service.on("POST", u"/setup/sessions"_s, Reply::json(Json{{"message", "x"}}, 500));
        QStringList pushed;
        StrategySessionLauncher launcher(
            {.push = [&pushed](const QString& to) { pushed.append(to); }});
        QSignalSpy failed(&launcher, &StrategySessionLauncher::failed);
        const auto opened =
            restrategize ? TestAwait::awaitTask(launcher.restrategize(u"g1"_s, {}, std::nullopt))
                         : TestAwait::awaitTask(launcher.strategize(u"g1"_s, u"Grow"_s));
        QVERIFY(!opened);
        QVERIFY(pushed.isEmpty());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), message);
        QVERIFY(!launcher.isOpening());
    }

    void aClosedLauncherNeitherPushesNorFails()
    {
        FakeService& fake = m_env->service;
        QStringList pushed;
        auto launcher = std::make_unique<StrategySessionLauncher>(StrategySessionLauncher::Inputs{
            .push = [&pushed](const QString& to) { pushed.append(to); }});
        QSignalSpy failed(launcher.get(), &StrategySessionLauncher::failed);
        ControllerCloseCheck::closesMidRequest<StrategySessionLauncher>(
            fake, "POST", u"/setup/sessions"_s, std::move(launcher),
            [](StrategySessionLauncher& l) {
                AsyncErrors::detach(openAndForget(l.strategize(u"g1"_s, u"Grow"_s)));
            });
        QVERIFY(pushed.isEmpty());
        QCOMPARE(failed.count(), 0);
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestStrategyControllers);
#include "tst_strategy_controllers.moc"
