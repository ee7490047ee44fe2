#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "models/session_context.h"
#include "services/stores/preferences_store.h"
#include "state/auth_state.h"
#include "state/team_context_view_model.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

const QString kLastLeader = QStringLiteral("lastLeaderId");

SessionTeamMembership membership(const QString& leaderId, const QString& name,
                                 std::optional<QString> layout = std::nullopt, bool demo = false)
{
    return SessionTeamMembership(SessionTeamMembership::Fields{
        .leaderId = leaderId,
        .leaderName = name,
        .permissions = std::make_shared<const TeamMemberPermissions>(
            TeamMemberPermissions::Flags{.taskView = true, .calendarView = false}),
        .leaderIsDemoAccount = demo,
        .leaderPersonaLayoutId = std::move(layout),
    });
}

SessionContext session(std::optional<SessionContext::Memberships> memberships,
                       std::optional<QString> layout = std::nullopt, bool demo = false)
{
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    if (memberships) {
        fields.teamMemberships =
            std::make_shared<const SessionContext::Memberships>(std::move(*memberships));
    }
    fields.personaLayoutId = std::move(layout);
    fields.isDemoAccount = demo;
    return SessionContext(std::move(fields));
}

} // namespace

class TestTeamContext final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<SessionContext> m_session;

    PreferencesStore& prefs() { return PreferencesStore::instance(); }

    // Later writes of the store fail: its folder would have to be made inside a file.
    void breakPreferences()
    {
        QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        prefs().reloadFrom(m_dir->filePath(QStringLiteral("blocker/prefs.json")));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        prefs().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        m_session =
            session(SessionContext::Memberships{membership("L1", "Ana"), membership("L2", "Ben")});
        TeamContextViewModel::setSessionSourceForTesting([this] { return m_session; });
        AuthState::instance().setAuthenticated(true);
    }

    void cleanup()
    {
        TeamContextViewModel::setSessionSourceForTesting({});
        AuthState::instance().setAuthenticated(false);
        m_dir.reset();
    }

    void restoreFromStorage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("sessionKind"); // 0 none, 1 empty list, 2 two memberships
        QTest::addColumn<QString>("activeAfter");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<int>("availableAfter");
        QTest::addColumn<QString>("line");
        QTest::newRow("stored leader among memberships")
            << "L2" << 2 << "L2"
            << "L2" << 2 << "[TeamContext] Restored from storage: L2 (Ben)";
        QTest::newRow("stale id removed")
            << "L9" << 2 << ""
            << "" << 2 << "[TeamContext] Cleared stale lastLeaderId: L9";
        QTest::newRow("empty membership list makes it stale")
            << "L1" << 1 << ""
            << "" << 0 << "[TeamContext] Cleared stale lastLeaderId: L1";
        QTest::newRow("no session context keeps it") << "L1" << 0 << ""
                                                     << "L1" << 0 << "";
        QTest::newRow("nothing stored publishes the teams") << "" << 2 << ""
                                                            << "" << 2 << "";
    }

    void restoreFromStorage()
    {
        QFETCH(QString, stored);
        QFETCH(int, sessionKind);
        QFETCH(QString, activeAfter);
        QFETCH(QString, storedAfter);
        QFETCH(int, availableAfter);
        QFETCH(QString, line);
        if (sessionKind == 0) {
            m_session.reset();
        } else if (sessionKind == 1) {
            m_session = session(SessionContext::Memberships{});
        }
        if (!stored.isEmpty()) {
            prefs().setString(kLastLeader, stored);
        }
        TeamContextViewModel team;
        int callbacks = 0;
        team.setActiveTeamCallback([&] { ++callbacks; });
        QSignalSpy changed(&team, &TeamContextViewModel::changed);
        MessageCapture capture;
        TestAwait::awaitTask(team.restoreFromStorage());

        QCOMPARE(team.currentLeaderId().value_or(QString()), activeAfter);
        QCOMPARE(team.currentTeam().has_value(), !activeAfter.isEmpty());
        QCOMPARE(static_cast<bool>(team.permissions()), !activeAfter.isEmpty());
        QCOMPARE(prefs().getString(kLastLeader).value_or(QString()), storedAfter);
        QCOMPARE(team.availableTeams().size(), availableAfter);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(callbacks, 0);
        QVERIFY(!team.isRestoring());
        if (!line.isEmpty()) {
            QVERIFY2(capture.lines.contains(line), qPrintable(capture.lines.join('\n')));
        }
    }

    void restoreWhileActiveChangesNothing()
    {
        TeamContextViewModel team;
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), membership("L1", "Ana")));
        prefs().setString(kLastLeader, QStringLiteral("L2"));
        QSignalSpy changed(&team, &TeamContextViewModel::changed);
        TestAwait::awaitTask(team.restoreFromStorage());
        QCOMPARE(team.currentLeaderId(), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(changed.size(), 0);
    }

    // Restores asked for while a switch tells its listeners wait for it and then run once.
    void overlappingRestoresRunOnce()
    {
        TeamContextViewModel team;
        std::vector<QCoro::Task<void>> restores;
        int notifications = 0;
        connect(&team, &TeamContextViewModel::changed, this, [&] {
            ++notifications;
            if (restores.empty()) {
                // The switch back to personal has already removed the stored leader; this one
                // arrives from elsewhere.
                prefs().setString(kLastLeader, QStringLiteral("L2"));
                restores.push_back(team.restoreFromStorage());
                QVERIFY(team.isRestoring());
                restores.push_back(team.restoreFromStorage());
            }
        });
        TestAwait::awaitTask(team.clearAndNavigateToPersonal());
        for (auto& restore : restores) {
            TestAwait::awaitTask(std::move(restore));
        }
        QCOMPARE(notifications, 2);
        QVERIFY(!team.isRestoring());
        QCOMPARE(team.currentLeaderId(), std::optional<QString>(QStringLiteral("L2")));
    }

    // The preference is in place when listeners hear of the change, and the callback comes after
    // them.
    void switchesStoreBeforeTheyNotify_data()
    {
        QTest::addColumn<bool>("toPersonal");
        QTest::addColumn<QString>("storedAtNotify");
        QTest::addColumn<QString>("line");
        QTest::newRow("to a leader") << false << "L2"
                                     << "[TeamContext] Set current team: L2 (Ben)";
        QTest::newRow("to personal") << true << ""
                                     << "[TeamContext] Switched to personal account";
    }

    void switchesStoreBeforeTheyNotify()
    {
        QFETCH(bool, toPersonal);
        QFETCH(QString, storedAtNotify);
        QFETCH(QString, line);
        TeamContextViewModel team;
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), membership("L1", "Ana")));
        team.setAvailableTeams({membership("L1", "Ana")});
        QStringList events;
        connect(&team, &TeamContextViewModel::changed, this, [&] {
            events.append(QStringLiteral("changed:") +
                          prefs().getString(kLastLeader).value_or(QString()) + QLatin1Char(':') +
                          team.currentLeaderId().value_or(QString()));
        });
        team.setActiveTeamCallback([&] { events.append(QStringLiteral("callback")); });
        MessageCapture capture;
        if (toPersonal) {
            TestAwait::awaitTask(team.clearAndNavigateToPersonal());
        } else {
            TestAwait::awaitTask(
                team.setCurrentTeam(QStringLiteral("L2"), membership("L2", "Ben")));
        }
        const QString notified =
            QStringLiteral("changed:") + storedAtNotify + QLatin1Char(':') + storedAtNotify;
        QCOMPARE(events, QStringList({notified, QStringLiteral("callback")}));
        QVERIFY2(capture.lines.contains(line), qPrintable(capture.lines.join('\n')));
        QCOMPARE(team.availableTeams().size(), 1);
        QCOMPARE(team.hasPermission(QStringLiteral("task_view")), !toPersonal);
    }

    void unknownLeaderIsRefused()
    {
        TeamContextViewModel team;
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), membership("L1", "Ana")));
        QSignalSpy changed(&team, &TeamContextViewModel::changed);
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L9"), membership("L9", "X"))));
        QCOMPARE(team.currentLeaderId(), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(prefs().getString(kLastLeader), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(changed.size(), 0);
    }

    void failedSaveRollsBack_data()
    {
        QTest::addColumn<bool>("toPersonal");
        QTest::newRow("switch to a leader") << false;
        QTest::newRow("switch to personal") << true;
    }

    void failedSaveRollsBack()
    {
        QFETCH(bool, toPersonal);
        TeamContextViewModel team;
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), membership("L1", "Ana")));
        breakPreferences();
        // The broken store starts empty; the active leader is put back in its memory.
        prefs().setString(kLastLeader, QStringLiteral("L1"));
        int callbacks = 0;
        team.setActiveTeamCallback([&] { ++callbacks; });
        QSignalSpy changed(&team, &TeamContextViewModel::changed);
        auto task = toPersonal ? team.clearAndNavigateToPersonal()
                               : team.setCurrentTeam(QStringLiteral("L2"), membership("L2", "Ben"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestAwait::awaitTask(std::move(task)));
        QCOMPARE(team.currentLeaderId(), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(team.currentTeam()->leaderName(), QStringLiteral("Ana"));
        QVERIFY(team.hasPermission(QStringLiteral("task_view")));
        // What the delegation step reads is the workspace still active.
        QCOMPARE(prefs().getString(kLastLeader), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(callbacks, 0);
    }

    // A listener that switches again while a switch notifies waits for it: the switches end in
    // the order they were asked for and memory and preference agree at the end.
    void switchesRunOneAfterAnother()
    {
        TeamContextViewModel team;
        QStringList seen;
        std::optional<QCoro::Task<void>> nested;
        connect(&team, &TeamContextViewModel::changed, this, [&] {
            seen.append(team.currentLeaderId().value_or(QStringLiteral("-")) + QLatin1Char('/') +
                        prefs().getString(kLastLeader).value_or(QStringLiteral("-")));
            if (!nested) {
                nested = team.setCurrentTeam(QStringLiteral("L2"), membership("L2", "Ben"));
                // Not begun yet: the first switch is still telling its listeners.
                QCOMPARE(team.currentLeaderId(), std::optional<QString>(QStringLiteral("L1")));
            }
        });
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), membership("L1", "Ana")));
        QVERIFY(nested.has_value());
        TestAwait::awaitTask(std::move(*nested));
        QCOMPARE(seen, QStringList({QStringLiteral("L1/L1"), QStringLiteral("L2/L2")}));
        QCOMPARE(team.currentLeaderId(), std::optional<QString>(QStringLiteral("L2")));
        QCOMPARE(prefs().getString(kLastLeader), std::optional<QString>(QStringLiteral("L2")));
    }

    void signOutClearsTheWorkspaceInMemory()
    {
        TeamContextViewModel team;
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), membership("L1", "Ana")));
        team.setAvailableTeams({membership("L1", "Ana"), membership("L2", "Ben")});
        QSignalSpy changed(&team, &TeamContextViewModel::changed);
        AuthState::instance().setAuthenticated(false);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!team.currentLeaderId());
        QVERIFY(!team.currentTeam());
        QVERIFY(!team.permissions());
        QVERIFY(team.availableTeams().isEmpty());
        QVERIFY(!team.hasPermission(QStringLiteral("task_view")));
    }

    void derivedReadings_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<std::optional<QString>>("layout");
        QTest::addColumn<bool>("demo");
        QTest::newRow("membership without a layout gives none")
            << true << true << std::optional<QString>() << false;
        QTest::newRow("acting for oneself reads the session")
            << false << true << std::optional<QString>(QStringLiteral("own-layout")) << true;
        QTest::newRow("no session context") << false << false << std::optional<QString>() << false;
    }

    void derivedReadings()
    {
        QFETCH(bool, active);
        QFETCH(bool, hasSession);
        QFETCH(std::optional<QString>, layout);
        QFETCH(bool, demo);
        m_session = session(SessionContext::Memberships{membership("L1", "Ana")},
                            QStringLiteral("own-layout"), true);
        TeamContextViewModel team;
        if (active) {
            TestAwait::awaitTask(
                team.setCurrentTeam(QStringLiteral("L1"), membership("L1", "Ana")));
        }
        if (!hasSession) {
            m_session.reset();
        }
        QCOMPARE(team.activePersonaLayoutId(), layout);
        QCOMPARE(team.isActiveWorkspaceDemo(), demo);
        QCOMPARE(team.hasPermission(QStringLiteral("task_view")), active);
        QVERIFY(!team.hasPermission(QStringLiteral("calendar_view")));
    }

    void availableTeamsAndStoredLeader()
    {
        TeamContextViewModel team;
        QSignalSpy changed(&team, &TeamContextViewModel::changed);
        MessageCapture capture;
        team.setAvailableTeams({membership("L1", "Ana"), membership("L2", "Ben")});
        QCOMPARE(changed.size(), 1);
        QVERIFY(capture.lines.contains(QStringLiteral("[TeamContext] Available teams set: 2")));
        QCOMPARE(TestAwait::awaitTask(team.getLastLeaderId()), std::optional<QString>());
        prefs().setString(kLastLeader, QStringLiteral("L2"));
        QCOMPARE(TestAwait::awaitTask(team.getLastLeaderId()),
                 std::optional<QString>(QStringLiteral("L2")));
    }
};

KELD_TEST(TestTeamContext);
#include "tst_team_context.moc"
