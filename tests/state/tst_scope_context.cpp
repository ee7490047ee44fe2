#include "services/tst_dio_client_support.h"
#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/team_session_support.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "services/app_wide/service_locator.h"
#include "services/net/repository_exception.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/scope_context_view_model.h"
#include "state/team_context_view_model.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace DioTestSupport;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

namespace {

const QString kSubjects = QStringLiteral("/user/operates-subjects");

Json subjectsBody(const QStringList& ids)
{
    Json list = Json::array();
    for (const QString& id : ids) {
        list.push_back(Json{{"id", id.toStdString()}, {"name", "Place " + id.toStdString()}});
    }
    return Json{{"data", list}};
}

SessionTeamMembership scopeContextMembership(const QString& leaderId)
{
    return SessionTeamMembership(
        SessionTeamMembership::Fields{.leaderId = leaderId, .leaderName = leaderId});
}

QString scopeText(const std::optional<QString>& scope)
{
    return scope ? *scope : QStringLiteral("none");
}

} // namespace

class TestScopeContext final : public QObject {
    Q_OBJECT

private:
    Fixture m;
    // Every scope that reached an orchestrator, in order.
    QStringList m_pushes;

    PreferencesStore& prefs() { return PreferencesStore::instance(); }

    void registerOrchestrator()
    {
        ServiceLocator::instance().setWidgetOrchestrator(std::make_unique<WidgetOrchestrator>());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(
            TeamSessionSupport::signInWithTeams(m, {scopeContextMembership(QStringLiteral("A")),
                                                    scopeContextMembership(QStringLiteral("B"))}));
        m_pushes.clear();
        ServiceLocator::instance().resetForTesting();
        ScopeContextViewModel::setScopeReceiver(
            [this](WidgetOrchestrator&, const std::optional<QString>& scope) {
                m_pushes.append(scopeText(scope));
            });
    }

    void cleanup()
    {
        ScopeContextViewModel::setScopeReceiver({});
        ServiceLocator::instance().resetForTesting();
        TeamContextViewModel::setSessionSourceForTesting({});
        m.tearDown();
    }

    void restoreFromStorage_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("scopeAfter");
        QTest::addColumn<QString>("savedAfter");
        QTest::addColumn<QStringList>("pushes");
        const auto two = Reply::json(subjectsBody({QStringLiteral("s1"), QStringLiteral("s2")}));
        QTest::newRow("saved subject is listed") << "s2" << two << "s2"
                                                 << "s2" << QStringList{QStringLiteral("s2")};
        QTest::newRow("stale subject is dropped and none pushed")
            << "s9" << two << "none"
            << "" << QStringList{QStringLiteral("none"), QStringLiteral("none")};
        QTest::newRow("empty list drops the saved subject")
            << "s1" << Reply::json(subjectsBody({})) << "none"
            << "" << QStringList{QStringLiteral("none"), QStringLiteral("none")};
        QTest::newRow("failed fetch keeps the saved subject")
            << "s1" << Reply::json(Json{{"message", "down"}}, 500) << "s1"
            << "s1" << QStringList{QStringLiteral("s1")};
        QTest::newRow("nothing saved") << "" << two << "none"
                                       << "" << QStringList{QStringLiteral("none")};
    }

    void restoreFromStorage()
    {
        QFETCH(QString, saved);
        QFETCH(Reply, reply);
        QFETCH(QString, scopeAfter);
        QFETCH(QString, savedAfter);
        QFETCH(QStringList, pushes);
        prefs().setString(QStringLiteral("lastLeaderId"), QStringLiteral("A"));
        const QString key = QStringLiteral("scope.A.currentSubjectId");
        if (!saved.isEmpty()) {
            prefs().setString(key, saved);
        }
        m.fake().on("GET", kSubjects, reply);
        registerOrchestrator();
        ScopeContextViewModel scope;
        QSignalSpy changed(&scope, &ScopeContextViewModel::changed);
        MessageCapture capture;
        TestAwait::awaitTask(scope.restoreFromStorage());

        QCOMPARE(scopeText(scope.currentSubjectId()), scopeAfter);
        QCOMPARE(prefs().getString(key).value_or(QString()), savedAfter);
        QCOMPARE(m_pushes, pushes);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!scope.isRestoring());
        const QString restored = QStringLiteral("[ScopeContext] Restored from storage (") + key +
                                 QStringLiteral("): ") + (saved.isEmpty() ? "null" : saved);
        QVERIFY2(capture.lines.contains(restored), qPrintable(capture.lines.join('\n')));
        QCOMPARE(
            capture.lines.contains(QStringLiteral("[ScopeContext] Cleared stale currentSubjectId")),
            savedAfter.isEmpty() && !saved.isEmpty());
    }

    // Each workspace keeps its own scope: the list of each comes from the service under that
    // workspace's delegation headers.
    void eachWorkspaceFindsItsScopeAgain()
    {
        m.fake().on("GET", kSubjects, [](const FakeService::RecordedRequest& request) {
            const QByteArray leader = request.header("X-Morvesta-Effected-Id");
            return Reply::json(subjectsBody({leader == "A"   ? QStringLiteral("a1")
                                             : leader == "B" ? QStringLiteral("b1")
                                                             : QStringLiteral("own1")}));
        });
        registerOrchestrator();
        TeamContextViewModel team;
        ScopeContextViewModel scope;
        std::optional<QCoro::Task<void>> reaction;
        team.setActiveTeamCallback([&] { reaction = scope.onActiveTeamChanged(); });
        auto switchTo = [&](const QString& leader) {
            TestAwait::awaitTask(team.setCurrentTeam(leader, scopeContextMembership(leader)));
            QVERIFY(reaction.has_value());
            TestAwait::awaitTask(std::move(*reaction));
            reaction.reset();
        };

        switchTo(QStringLiteral("A"));
        TestAwait::awaitTask(scope.setCurrent(QStringLiteral("a1")));
        switchTo(QStringLiteral("B"));
        QVERIFY(!scope.currentSubjectId());
        TestAwait::awaitTask(scope.setCurrent(QStringLiteral("b1")));
        switchTo(QStringLiteral("A"));

        QCOMPARE(scope.currentSubjectId(), std::optional<QString>(QStringLiteral("a1")));
        QCOMPARE(scope.currentSubject()->name(), QStringLiteral("Place a1"));
        QCOMPARE(prefs().getString(QStringLiteral("scope.A.currentSubjectId")),
                 std::optional<QString>(QStringLiteral("a1")));
        QCOMPARE(prefs().getString(QStringLiteral("scope.B.currentSubjectId")),
                 std::optional<QString>(QStringLiteral("b1")));
        // Each switch first pushes none, then the restored scope.
        QCOMPARE(m_pushes, QStringList({"none", "none", "a1", "none", "none", "b1", "none", "a1"}));

        TestAwait::awaitTask(team.clearAndNavigateToPersonal());
        TestAwait::awaitTask(std::move(*reaction));
        QCOMPARE(ScopeContextViewModel::storageKey(), QStringLiteral("scope.currentSubjectId"));
        QVERIFY(!scope.currentSubjectId());
    }

    void setCurrent_data()
    {
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("line");
        QTest::newRow("a subject") << std::optional<QString>(QStringLiteral("s1")) << "s1"
                                   << "[ScopeContext] Set current scope: s1";
        QTest::newRow("none") << std::optional<QString>() << ""
                              << "[ScopeContext] Cleared current scope";
        QTest::newRow("empty id is none") << std::optional<QString>(QString()) << ""
                                          << "[ScopeContext] Cleared current scope";
    }

    void setCurrent()
    {
        QFETCH(std::optional<QString>, id);
        QFETCH(QString, stored);
        QFETCH(QString, line);
        prefs().setString(QStringLiteral("scope.currentSubjectId"), QStringLiteral("old"));
        registerOrchestrator();
        ScopeContextViewModel scope;
        QStringList events;
        connect(&scope, &ScopeContextViewModel::changed, this, [&] {
            events.append(QStringLiteral("changed:") +
                          prefs()
                              .getString(QStringLiteral("scope.currentSubjectId"))
                              .value_or(QStringLiteral("-")));
        });
        MessageCapture capture;
        TestAwait::awaitTask(scope.setCurrent(id));
        const QString expected = stored.isEmpty() ? QStringLiteral("none") : stored;
        QCOMPARE(scopeText(scope.currentSubjectId()), expected);
        QCOMPARE(prefs().contains(QStringLiteral("scope.currentSubjectId")), !stored.isEmpty());
        QCOMPARE(events, QStringList{QStringLiteral("changed:") +
                                     (stored.isEmpty() ? QStringLiteral("-") : stored)});
        QCOMPARE(m_pushes, QStringList{expected});
        QVERIFY(capture.lines.contains(line));
        // Not fetched yet: the id is set but no subject is known.
        QVERIFY(!scope.currentSubject());
    }

    // A scope chosen before the dashboard exists reaches it once it is registered; only the
    // latest choice is handed over.
    void scopeBeforeTheOrchestratorIsPushedWhenItRegisters()
    {
        ScopeContextViewModel scope;
        QSignalSpy changed(&scope, &ScopeContextViewModel::changed);
        TestAwait::awaitTask(scope.setCurrent(QStringLiteral("s1")));
        TestAwait::awaitTask(scope.setCurrent(QStringLiteral("s2")));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(prefs().getString(QStringLiteral("scope.currentSubjectId")),
                 std::optional<QString>(QStringLiteral("s2")));
        QVERIFY(m_pushes.isEmpty());
        registerOrchestrator();
        QTRY_COMPARE_WITH_TIMEOUT(m_pushes, QStringList{QStringLiteral("s2")}, 2000);
    }

    void failedSaveKeepsThePreviousScope()
    {
        registerOrchestrator();
        ScopeContextViewModel scope;
        TestAwait::awaitTask(scope.setCurrent(QStringLiteral("s1")));
        m_pushes.clear();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString good = prefs().filePath();
        prefs().reloadFrom(blocker.fileName() + QStringLiteral("/prefs.json"));
        prefs().setString(QStringLiteral("scope.currentSubjectId"), QStringLiteral("s1"));
        QSignalSpy changed(&scope, &ScopeContextViewModel::changed);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 TestAwait::awaitTask(scope.setCurrent(QStringLiteral("s2"))));
        QCOMPARE(scope.currentSubjectId(), std::optional<QString>(QStringLiteral("s1")));
        QCOMPARE(prefs().getString(QStringLiteral("scope.currentSubjectId")),
                 std::optional<QString>(QStringLiteral("s1")));
        QCOMPARE(changed.size(), 0);
        QVERIFY(m_pushes.isEmpty());
        prefs().reloadFrom(good);
    }

    void fetchOperatesSubjects_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("failed");
        QTest::newRow("objects of the list, others passed over")
            << Reply::json(
                   Json{{"data", Json::array({Json{{"id", "s1"}}, 7, "x", Json{{"id", 2}}})}})
            << QStringList{QStringLiteral("s1"), QStringLiteral("2")} << false;
        QTest::newRow("no list") << Reply::json(Json{{"data", Json{{"id", "s1"}}}}) << QStringList{}
                                 << false;
        QTest::newRow("service failure")
            << Reply::json(Json{{"message", "down"}}, 503) << QStringList{} << true;
        QTest::newRow("unreadable subject")
            << Reply::json(Json{{"data", Json::array({Json{{"id", "s1"}, {"name", 5}}})}})
            << QStringList{} << true;
    }

    void fetchOperatesSubjects()
    {
        QFETCH(Reply, reply);
        QFETCH(QStringList, ids);
        QFETCH(bool, failed);
        m.fake().on("GET", kSubjects, reply);
        ScopeContextViewModel scope;
        MessageCapture capture;
        const auto fetched = TestAwait::awaitTask(scope.scopeService().fetchOperatesSubjects());
        QStringList got;
        for (const auto& subject : fetched.subjects) {
            got.append(subject.id());
        }
        QCOMPARE(got, ids);
        QCOMPARE(fetched.failed, failed);
        const bool logged =
            std::any_of(capture.lines.cbegin(), capture.lines.cend(), [](const QString& l) {
                return l.startsWith(
                    QStringLiteral("[ScopeService] fetchOperatesSubjects failed: "));
            });
        QCOMPARE(logged, failed);
    }

    // A restart drops the holder while its restore still waits for the service.
    void holderDroppedDuringRestore()
    {
        m.fake().on("GET", kSubjects,
                    Reply::json(subjectsBody({QStringLiteral("s1")}))
                        .withDelay(std::chrono::milliseconds(150)));
        registerOrchestrator();
        auto scope = std::make_unique<ScopeContextViewModel>();
        auto restore = scope->restoreFromStorage();
        QVERIFY(scope->isRestoring());
        scope.reset();
        TestAwait::awaitTask(std::move(restore));
        QVERIFY(m_pushes.isEmpty());
    }

    void clearForSignOut_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("line");
        QTest::newRow("every workspace")
            << QStringList{"scope.A.currentSubjectId", "scope.currentSubjectId", "scope.B.x"}
            << "[ScopeContext] Cleared 3 persisted focus key(s)";
        QTest::newRow("nothing saved")
            << QStringList{} << "[ScopeContext] Cleared 0 persisted focus key(s)";
    }

    void clearForSignOut()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, line);
        for (const QString& key : keys) {
            prefs().setString(key, QStringLiteral("s"));
        }
        prefs().setString(QStringLiteral("lastLeaderId"), QStringLiteral("A"));
        registerOrchestrator();
        MessageCapture capture;
        TestAwait::awaitTask(ScopeContextViewModel::clearForSignOut());
        QVERIFY(capture.lines.contains(line));
        for (const QString& key : keys) {
            QVERIFY(!prefs().contains(key));
        }
        QVERIFY(prefs().contains(QStringLiteral("lastLeaderId")));
        QCOMPARE(m_pushes, QStringList{QStringLiteral("none")});
    }

    void addOperatesSendsGivenFieldsAndReloads()
    {
        m.fake().on("POST", kSubjects,
                    Reply::json(Json{{"data", {{"id", "n1"}, {"name", "New"}}}}));
        m.fake().on("GET", kSubjects, Reply::json(subjectsBody({QStringLiteral("n1")})));
        ScopeContextViewModel scope;
        const Subject added = TestAwait::awaitTask(
            scope.addOperates(std::nullopt, QStringLiteral("REGION"), QStringLiteral("New")));
        QCOMPARE(added.id(), QStringLiteral("n1"));
        const auto posted = m.fake().requestsTo("POST", kSubjects);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(QString::fromStdString(posted[0].json().dump()),
                 QStringLiteral("{\"name\":\"New\",\"category\":\"REGION\"}"));
        QCOMPARE(scope.availableSubjects().size(), 1);
    }

    void malformedReplies_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << false << "ScopeService.addOperates: malformed response";
        QTest::newRow("rename") << true << "ScopeService.renameOperates: malformed response";
    }

    void malformedReplies()
    {
        QFETCH(bool, rename);
        QFETCH(QString, message);
        m.fake().on("POST", kSubjects, Reply::json(Json{{"data", "x"}}));
        m.fake().on("PATCH", kSubjects + QStringLiteral("/s1"), Reply::json(Json{{"ok", true}}));
        ScopeContextViewModel scope;
        try {
            if (rename) {
                TestAwait::awaitTask(
                    scope.renameOperates(QStringLiteral("s1"), QStringLiteral("N")));
            } else {
                TestAwait::awaitTask(scope.addOperates());
            }
            QFAIL("no error");
        } catch (const std::logic_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QCOMPARE(m.fake().count("GET", kSubjects), 0);
    }

    // An id becomes one path segment; one that would leave the subjects path is refused.
    void subjectIdsStayOneSegment()
    {
        m.fake().on("DELETE", QStringLiteral("/user/operates-subjects/*"), Reply::empty(204));
        m.fake().on("GET", kSubjects, Reply::json(subjectsBody({})));
        ScopeContextViewModel scope;
        TestAwait::awaitTask(scope.removeOperates(QStringLiteral("a/b")));
        QCOMPARE(m.fake().count("DELETE", QStringLiteral("/user/operates-subjects/a%2Fb")), 1);
        QVERIFY_THROWS_EXCEPTION(RepositoryException,
                                 TestAwait::awaitTask(scope.removeOperates(QStringLiteral(".."))));
    }
};

KELD_TEST(TestScopeContext);
#include "tst_scope_context.moc"
