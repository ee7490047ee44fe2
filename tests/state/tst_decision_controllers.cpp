#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"
#include "state/controller_close_check.h"
#include "state/decision_fixtures.h"

#include "state/decisions/decision_detail_controller.h"
#include "state/decisions/decisions_list_controller.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AuthTest;
using namespace Qt::Literals::StringLiterals;
using namespace DecisionFixtures;
using Reply = FakeService::Reply;
using Feedback = DecisionDetailController::Feedback;

namespace {

Json bodyOf(const FakeService::RecordedRequest& request)
{
    return Json::parse(request.body.toStdString());
}

// "id@sortOrder" of each action a PUT sent.
QStringList sentActions(const FakeService::RecordedRequest& request)
{
    QStringList sent;
    const Json body = bodyOf(request);
    for (const Json& action : body.at("actions")) {
        sent.append(QString::fromStdString(action.value("id", std::string("-"))) + u'@' +
                    QString::number(action.at("sortOrder").get<int>()));
    }
    return sent;
}

QList<Decision> decisionsOf(const Json& items)
{
    QList<Decision> rules;
    for (const Json& item : items) {
        rules.append(Decision::fromJson(item));
    }
    return rules;
}

QCoro::Task<void> fetchFirstPage(DecisionsListController* list)
{
    (void)co_await list->fetchPage({1, 25});
}

} // namespace

// The standing rules list and detail controllers against the fake service.
class TestDecisionControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<AuthEnv>(); }
    void cleanup() { m_env.reset(); }

    // Only the status filter reaches the service; the others filter what is loaded.
    void onlyTheStatusFilterAsksTheService()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/decisions"_s, Reply::json(page(Json::array({rule("r1", "A")}))));
        DecisionsListController list({});
        QSignalSpy reset(&list, &DecisionsListController::listReset);
        auto first = TestAwait::awaitTask(list.fetchPage({1, 25}));
        QCOMPARE(first.items().size(), 1);
        const auto sent = fake.requestsTo("GET", u"/decisions"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(u"page"_s), u"1"_s);
        QCOMPARE(sent.first().query.queryItemValue(u"limit"_s), u"25"_s);
        QVERIFY(!sent.first().query.hasQueryItem(u"status"_s));
        QCOMPARE(list.listKey(), u"all"_s);

        list.setSearchText(u"zzz"_s);
        list.setScopeFilter(u"everywhere"_s);
        list.setAutoSendFilter(true);
        QCOMPARE(reset.count(), 0);
        list.setStatusFilter(u"PAUSED"_s);
        list.setStatusFilter(u"PAUSED"_s);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list.listKey(), u"status=PAUSED"_s);
        (void)TestAwait::awaitTask(list.fetchPage({1, 25}));
        QCOMPARE(fake.count("GET", u"/decisions"_s), 2);
        QCOMPARE(fake.requestsTo("GET", u"/decisions"_s).last().query.queryItemValue(u"status"_s),
                 u"PAUSED"_s);
    }

    void aTransportFailureIsRaisedToTheList()
    {
        m_env->service.on("GET", u"/decisions"_s, Reply::dropped());
        DecisionsListController list({});
        bool raised = false;
        try {
            (void)TestAwait::awaitTask(list.fetchPage({1, 25}));
        } catch (...) {
            raised = true;
        }
        QVERIFY(raised);
    }

    void scopeFiltersAndSummary()
    {
        const Json items =
            Json::array({rule("r1", "Reddit kept", "ACTIVE", Json::array({"reddit.layer2"})),
                         rule("r2", "Everything", "ACTIVE", Json::array({"content.layer3"})),
                         rule("r3", "News only", "PAUSED", Json::array({"news.layer3"})),
                         rule("r4", "Anywhere", "ACTIVE"), rule("r5", "Done", "COMPLETED")});
        DecisionsListController list({.scope = u"watch:reddit"_s});
        list.setLoadedRules(decisionsOf(items));
        QStringList kept;
        for (const Decision& rule : list.loadedRules()) {
            if (list.matchesFilters(rule)) {
                kept.append(rule.id());
            }
        }
        QCOMPARE(kept, (QStringList{u"r1"_s, u"r2"_s}));
        QCOMPARE(list.summary(), u"3 active, 2 paused"_s);

        DecisionsListController unknown({.scope = u"watch:nowhere"_s});
        QVERIFY(unknown.controlsVisible());
        QVERIFY(unknown.emptyIsFiltered());
        unknown.setLoadedRules(decisionsOf(items));
        QVERIFY(unknown.noMatchMessage().isEmpty());
        unknown.setSearchText(u"  no such  "_s);
        QCOMPARE(unknown.noMatchMessage(), u"Nothing matches your search."_s);
        unknown.clearFilters();
        QVERIFY(!unknown.emptyIsFiltered());
    }

    // Removing the second of three: sent as two renumbered, shown at once; a failure brings it
    // back; a second removal waits until the first has settled.
    void removingAResponse()
    {
        FakeService& fake = m_env->service;
        const Json stored =
            rule("r1", "A", "ACTIVE", Json::array(),
                 Json::array({action("a1", "Draft a reply", 0), action("a3", "Log it", 1)}));
        fake.on("PUT", u"/decisions/r1"_s,
                Reply::json(envelope(stored)).withDelay(std::chrono::milliseconds(200)));
        DecisionsListController list({});
        list.setLoadedRules(
            decisionsOf(Json::array({rule("r1", "A", "ACTIVE", Json::array(), threeActions())})));
        QSignalSpy removed(&list, &DecisionsListController::responseRemoved);
        QCoro::Task<void> first = list.removeResponse(u"r1"_s, 1);
        QCOMPARE(list.responsesOf(list.loadedRules().first()).size(), 2);
        QCoro::Task<void> second = list.removeResponse(u"r1"_s, 1);
        QCOMPARE(list.responsesOf(list.loadedRules().first()).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("PUT", u"/decisions/r1"_s), 1, 3000);
        QCOMPARE(sentActions(fake.requestsTo("PUT", u"/decisions/r1"_s).first()),
                 (QStringList{u"a1@0"_s, u"a3@1"_s}));
        TestAwait::awaitTask(std::move(first));
        TestAwait::awaitTask(std::move(second));
        QCOMPARE(fake.count("PUT", u"/decisions/r1"_s), 2);
        QCOMPARE(sentActions(fake.requestsTo("PUT", u"/decisions/r1"_s).last()),
                 QStringList{u"a1@0"_s});
        QCOMPARE(removed.count(), 2);

        fake.on("PUT", u"/decisions/r2"_s, Reply::json({{"message", "boom"}}, 500));
        list.setLoadedRules(
            decisionsOf(Json::array({rule("r2", "B", "ACTIVE", Json::array(), threeActions())})));
        QSignalSpy failed(&list, &DecisionsListController::responseRemoveFailed);
        TestAwait::awaitTask(list.removeResponse(u"r2"_s, 1));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(list.responsesOf(list.loadedRules().first()).size(), 3);
    }

    void autoSendFilterReadsTheResponsesChangedHere()
    {
        m_env->service.on("PUT", u"/decisions/r1"_s, Reply::hanging());
        DecisionsListController list({});
        list.setLoadedRules(
            decisionsOf(Json::array({rule("r1", "A", "ACTIVE", Json::array(), threeActions())})));
        list.setAutoSendFilter(true);
        QVERIFY(list.matchesFilters(list.loadedRules().first()));
        AsyncErrors::detach(list.removeResponse(u"r1"_s, 1));
        QVERIFY(!list.matchesFilters(list.loadedRules().first()));
        QCOMPARE(list.noMatchMessage(), u"No rules send on their own yet."_s);
    }

    void listClosedMidLoadCancels()
    {
        auto list = std::make_unique<DecisionsListController>(DecisionsListController::Inputs{});
        ControllerCloseCheck::closesMidRequest<DecisionsListController>(
            m_env->service, "GET", u"/decisions"_s, std::move(list),
            [](DecisionsListController& c) { AsyncErrors::detach(fetchFirstPage(&c)); });
    }

    void detailLoads_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("phase");
        QTest::newRow("found") << 0 << int(DecisionDetailController::Phase::shown);
        QTest::newRow("missing") << 1 << int(DecisionDetailController::Phase::notFound);
        QTest::newRow("transport failure") << 2 << int(DecisionDetailController::Phase::notFound);
    }
    void detailLoads()
    {
        QFETCH(int, kind);
        QFETCH(int, phase);
        FakeService& fake = m_env->service;
        if (kind == 0) {
            fake.on("GET", u"/decisions/r1"_s, Reply::json(envelope(rule("r1", "A"))));
        } else if (kind == 1) {
            fake.on("GET", u"/decisions/r1"_s, Reply::json({{"message", "no"}}, 404));
        } else {
            fake.on("GET", u"/decisions/r1"_s, Reply::dropped());
        }
        fake.on("GET", u"/decisions/r1/executions"_s,
                Reply::json(envelope(Json::array({{{"type", "DRAFT"}, {"summary", "Drafted"}}}))));
        DecisionDetailController detail({.id = u"r1"_s});
        TestAwait::awaitTask(detail.load());
        QCOMPARE(int(detail.phase()), phase);
        if (kind == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(detail.executions().has_value(), 3000);
            QCOMPARE(fake.requestsTo("GET", u"/decisions/r1/executions"_s)
                         .first()
                         .query.queryItemValue(u"limit"_s),
                     u"20"_s);
        } else {
            QCOMPARE(fake.count("GET", u"/decisions/r1/executions"_s), 0);
        }
    }

    void detailClosedMidLoadCancels()
    {
        ControllerCloseCheck::closesMidRequest<DecisionDetailController>(
            m_env->service, "GET", u"/decisions/r1"_s,
            std::make_unique<DecisionDetailController>(
                DecisionDetailController::Inputs{.id = u"r1"_s}),
            [](DecisionDetailController& c) { AsyncErrors::detach(c.load()); });
    }

    // "Only critical" goes out as URGENT alone; a failure puts the chip back.
    void priorityIsOptimistic()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/decisions/r1"_s, Reply::json(envelope(rule("r1", "A"))));
        fake.on("GET", u"/decisions/r1/executions"_s, Reply::json(envelope(Json::array())));
        fake.on("PUT", u"/decisions/r1"_s, Reply::json({{"message", "no"}}, 500));
        DecisionDetailController detail({.id = u"r1"_s});
        TestAwait::awaitTask(detail.load());
        QSignalSpy feedback(&detail, &DecisionDetailController::feedback);
        QCoro::Task<void> saving = detail.setPriority(DecisionPriority::CRITICAL);
        QCOMPARE(detail.rule()->priority(), DecisionPriority::CRITICAL);
        TestAwait::awaitTask(std::move(saving));
        QCOMPARE(QString::fromStdString(
                     bodyOf(fake.requestsTo("PUT", u"/decisions/r1"_s).first()).dump()),
                 QString::fromStdString(Json{{"priority", "URGENT"}}.dump()));
        QCOMPARE(detail.rule()->priority(), DecisionPriority::MEDIUM);
        QCOMPARE(feedback.last().at(1).toString(), u"Couldn't save"_s);
    }

    void statusAndConditionWaitForTheReply()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/decisions/r1"_s, Reply::json(envelope(rule("r1", "A", "COMPLETED"))));
        fake.on("GET", u"/decisions/r1/executions"_s, Reply::json(envelope(Json::array())));
        fake.on("PUT", u"/decisions/r1"_s, Reply::json(envelope(rule("r1", "A", "ACTIVE"))));
        DecisionDetailController detail({.id = u"r1"_s});
        TestAwait::awaitTask(detail.load());
        QCoro::Task<void> toggling = detail.toggleStatus();
        QVERIFY(detail.isToggling());
        QCOMPARE(detail.rule()->status(), DecisionStatus::COMPLETED);
        TestAwait::awaitTask(std::move(toggling));
        QCOMPARE(QString::fromStdString(
                     bodyOf(fake.requestsTo("PUT", u"/decisions/r1"_s).first()).dump()),
                 QString::fromStdString(Json{{"status", "ACTIVE"}}.dump()));
        QCOMPARE(detail.rule()->status(), DecisionStatus::ACTIVE);

        QVERIFY(TestAwait::awaitTask(detail.saveCondition(u"   "_s)));
        QVERIFY(TestAwait::awaitTask(detail.saveCondition(u" A "_s)));
        QCOMPARE(fake.count("PUT", u"/decisions/r1"_s), 1);
    }

    // Moving, adding, and a stored send mode that differs from the one chosen.
    void responseOptionsSaveTheWholeList()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A", "ACTIVE", Json::array(), threeActions()))));
        fake.on("GET", u"/decisions/r1/executions"_s, Reply::json(envelope(Json::array())));
        fake.on("PUT", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A", "ACTIVE", Json::array(), threeActions()))));
        DecisionDetailController detail({.id = u"r1"_s});
        TestAwait::awaitTask(detail.load());
        TestAwait::awaitTask(detail.moveAction(2, 1));
        QCOMPARE(sentActions(fake.requestsTo("PUT", u"/decisions/r1"_s).last()),
                 (QStringList{u"a1@0"_s, u"a3@1"_s, u"a2@2"_s}));

        const Json two = Json::array({action("a1", "Draft a reply", 0), action("a2", "Tell", 1)});
        const Json three = Json::array({action("a1", "Draft a reply", 0), action("a2", "Tell", 1),
                                        action("n3", "New one", 2, true)});
        fake.on("GET", u"/decisions/r2"_s,
                Reply::json(envelope(rule("r2", "B", "ACTIVE", Json::array(), two))));
        fake.on("GET", u"/decisions/r2/executions"_s, Reply::json(envelope(Json::array())));
        fake.on("PUT", u"/decisions/r2"_s,
                Reply::json(envelope(rule("r2", "B", "ACTIVE", Json::array(), three))));
        DecisionDetailController other({.id = u"r2"_s});
        TestAwait::awaitTask(other.load());
        QSignalSpy feedback(&other, &DecisionDetailController::feedback);
        TestAwait::awaitTask(other.saveAction(std::nullopt, u"New one"_s, 6, true));
        const Json sent = bodyOf(fake.requestsTo("PUT", u"/decisions/r2"_s).last()).at("actions");
        QCOMPARE(int(sent.size()), 3);
        QVERIFY(!sent.at(2).contains("id"));
        QCOMPARE(sent.at(2).at("sortOrder").get<int>(), 2);
        QCOMPARE(sent.at(2).at("requiresApproval").get<bool>(), true);
        QCOMPARE(feedback.count(), 1);

        TestAwait::awaitTask(other.saveAction(1, u"Tell"_s, 6, false));
        QCOMPARE(feedback.count(), 3);
        QCOMPARE(feedback.last().at(1).toString(), u"Saved everything else"_s);
    }

    // A failed option save puts back the options only: a priority saved meanwhile stays.
    void aFailedOptionSaveKeepsAPrioritySavedMeanwhile()
    {
        FakeService& fake = m_env->service;
        fake.on("GET", u"/decisions/r1"_s,
                Reply::json(envelope(rule("r1", "A", "ACTIVE", Json::array(), threeActions()))));
        fake.on("GET", u"/decisions/r1/executions"_s, Reply::json(envelope(Json::array())));
        Json high = rule("r1", "A", "ACTIVE", Json::array(), threeActions());
        high["priority"] = "HIGH";
        fake.onWhen(
            "PUT", u"/decisions/r1"_s,
            [](const FakeService::RecordedRequest& r) { return r.body.contains("actions"); },
            [](const FakeService::RecordedRequest&) {
                return Reply::json({{"message", "no"}}, 500)
                    .withDelay(std::chrono::milliseconds(200));
            });
        fake.on("PUT", u"/decisions/r1"_s, Reply::json(envelope(high)));
        DecisionDetailController detail({.id = u"r1"_s});
        TestAwait::awaitTask(detail.load());
        QCoro::Task<void> removing = detail.removeAction(0);
        TestAwait::awaitTask(detail.setPriority(DecisionPriority::HIGH));
        TestAwait::awaitTask(std::move(removing));
        QCOMPARE(detail.rule()->priority(), DecisionPriority::HIGH);
        QCOMPARE(detail.rule()->actions().size(), 3);
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestDecisionControllers);
#include "tst_decision_controllers.moc"
