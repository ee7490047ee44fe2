#include "support/await_task.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "overlay_test_window.h"

#include "models/session_context.h"
#include "services/stores/preferences_store.h"
#include "state/auth_state.h"
#include "state/navigation_sink.h"
#include "state/team_context_view_model.h"
#include "state/team_switching.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/leader_card.h"
#include "theme/ui/shell/team_pill.h"
#include "widgets/team_switch_modal.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QAccessible>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

SessionTeamMembership
teamControlsMembership(const QString& id, const QString& name, const QString& email,
                       TeamMemberPermissions::Flags flags = {.taskView = true})
{
    return SessionTeamMembership(SessionTeamMembership::Fields{
        .leaderId = id,
        .leaderName = name,
        .leaderEmail = email,
        .role = QStringLiteral("admin"),
        .permissions = std::make_shared<const TeamMemberPermissions>(flags),
    });
}

QList<SessionTeamMembership> teams(int count)
{
    const QList<SessionTeamMembership> all{
        teamControlsMembership(QStringLiteral("L1"), QStringLiteral("tara Hill"),
                               QStringLiteral("tara@hill.io")),
        teamControlsMembership(QStringLiteral("L2"), QStringLiteral("Ben Ode"),
                               QStringLiteral("ben@acme.org"), {.aiChat = true}),
        teamControlsMembership(QStringLiteral("L3"), QStringLiteral("Cleo"),
                               QStringLiteral("cleo@eggs.io")),
    };
    return all.mid(0, count);
}

SessionContext sessionWith(const QList<SessionTeamMembership>& memberships)
{
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    fields.teamMemberships = std::make_shared<const SessionContext::Memberships>(memberships);
    return SessionContext(std::move(fields));
}

QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    for (const auto* label : root->findChildren<StyledTextLabel*>()) {
        if (!label->isHidden()) {
            texts.append(label->text());
        }
    }
    return texts;
}

void teamControlsTap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(widget->width() / 2, widget->height() / 2));
}

} // namespace

class TestTeamControls final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<SessionContext> m_session;
    QStringList m_navigations;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        m_session = sessionWith(teams(3));
        TeamContextViewModel::setSessionSourceForTesting([this] { return m_session; });
        AuthState::instance().setAuthenticated(true);
        m_navigations.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_navigations.append(location); });
    }

    void cleanup()
    {
        NavigationSink::instance().setHandler({});
        TeamContextViewModel::setSessionSourceForTesting({});
        AuthState::instance().setAuthenticated(false);
        m_dir.reset();
    }

    void pillForms_data()
    {
        QTest::addColumn<int>("memberships");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("chevron");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("no membership in the own account: nothing")
            << 0 << false << false << true << false << ""
            << ""
            << "";
        QTest::newRow("one membership: no chevron")
            << 1 << false << false << false << false << "Working for: "
            << "yourself"
            << "";
        QTest::newRow("two memberships: chevron")
            << 2 << false << false << false << true << "Working for: "
            << "yourself"
            << "";
        QTest::newRow("leader workspace shows the leader's initial")
            << 3 << true << false << false << true << "Working for: "
            << "tara Hill"
            << "T";
        QTest::newRow("compact shows avatar and name only")
            << 2 << true << true << false << true << ""
            << "tara Hill"
            << "T";
        QTest::newRow("compact in the own account") << 1 << false << true << false << false << ""
                                                    << "yourself"
                                                    << "";
    }
    void pillForms()
    {
        QFETCH(int, memberships);
        QFETCH(bool, active);
        QFETCH(bool, compact);
        QFETCH(bool, empty);
        QFETCH(bool, chevron);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QFETCH(QString, letter);

        m_session = sessionWith(teams(std::max(memberships, active ? 1 : 0)));
        TeamContextViewModel team;
        if (active) {
            TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), teams(1).first()));
        }
        const auto session = sessionWith(teams(memberships));
        TeamPill pill(
            &team, [] {}, {.compact = compact, .hoverable = false}, nullptr,
            [session] { return session; });
        QCOMPARE(pill.isEmpty(), empty);
        QCOMPARE(pill.showsChevron(), chevron);
        QCOMPARE(pill.labelText(), label);
        QCOMPARE(pill.nameText(), name);
        QCOMPARE(pill.avatarLetter(), letter);
        if (empty) {
            QCOMPARE(pill.sizeHint(), QSize(0, 0));
            QCOMPARE(pill.focusPolicy(), Qt::NoFocus);
        }
    }

    void pillFollowsTheViewModel()
    {
        m_session.reset();
        TeamContextViewModel team;
        TeamPill pill(
            &team, [] {}, {}, nullptr, [] { return std::optional<SessionContext>(); });
        QVERIFY(pill.isEmpty());
        team.setAvailableTeams(teams(2));
        QVERIFY(!pill.isEmpty());
        QVERIFY(pill.showsChevron());
    }

    // An empty pill is nothing to a screen reader (no nameless button of no size in the top
    // bar); once it has teams it is a named button there.
    void anEmptyPillIsNoButtonToAScreenReader()
    {
        m_session.reset();
        TeamContextViewModel team;
        QWidget bar;
        auto* row = new QHBoxLayout(&bar);
        auto* pill = new TeamPill(
            &team, [] {}, {}, nullptr, [] { return std::optional<SessionContext>(); });
        row->addWidget(pill);
        bar.resize(600, 52);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(pill);
        QVERIFY(iface);
        QVERIFY(pill->isEmpty());
        QVERIFY(iface->state().invisible);
        QVERIFY(!iface->state().focusable);

        team.setAvailableTeams(teams(2));
        QVERIFY(!pill->isEmpty());
        QTRY_VERIFY(!iface->state().invisible);
        QCOMPARE(iface->role(), QAccessible::Button);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        QVERIFY(iface->state().focusable);
        QVERIFY(pill->width() > 0);
    }

    void pillTapAndHover_data()
    {
        QTest::addColumn<bool>("hoverable");
        QTest::newRow("desktop") << true;
        QTest::newRow("compact touch form") << false;
    }
    void pillTapAndHover()
    {
        QFETCH(bool, hoverable);
        TeamContextViewModel team;
        int taps = 0;
        const auto session = sessionWith(teams(2));
        TeamPill pill(
            &team, [&taps] { ++taps; }, {.compact = false, .hoverable = hoverable}, nullptr,
            [session] { return session; });
        pill.resize(pill.sizeHint());
        pill.show();
        const BoxDecoration rest = pill.decoration();
        pill.setHoveredForTest(true);
        QCOMPARE(pill.isHovered(), hoverable);
        QCOMPARE(pill.decoration() != rest, hoverable);
        QCOMPARE(pill.cursor().shape(), hoverable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        teamControlsTap(&pill);
        QTest::keyClick(&pill, Qt::Key_Return);
        QCOMPARE(taps, 2);
    }

    void modalSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("everything") << "" << QStringList{"L1", "L2", "L3"};
        QTest::newRow("capital word matches an e-mail") << "  ACME " << QStringList{"L2"};
        QTest::newRow("nothing matches") << "zebra" << QStringList{};
    }
    void modalSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        TeamContextViewModel team;
        TeamSwitchModal modal(teams(3), &team);
        QTest::keyClicks(modal.searchField()->editor(), search);
        QCOMPARE(modal.shownLeaderIds(), shown);
        QCOMPARE(modal.showsNoMatch(), shown.isEmpty());
        QVERIFY(!modal.personalCard()->isHidden());
        if (shown.isEmpty()) {
            QVERIFY(labelTexts(&modal).contains(QStringLiteral("No teams match your search")));
        }
    }

    void modalCardBadges()
    {
        TeamContextViewModel team;
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), teams(1).first()));
        TeamSwitchModal modal(teams(3), &team);
        const QStringList current = labelTexts(modal.cardFor(QStringLiteral("L1")));
        QVERIFY(current.contains(QStringLiteral("Current")));
        QVERIFY(current.contains(QStringLiteral("Administrator")));
        QVERIFY(current.contains(QStringLiteral("1 permissions")));
        const QStringList other = labelTexts(modal.cardFor(QStringLiteral("L2")));
        QVERIFY(!other.contains(QStringLiteral("Current")));
        // Only the AI chat flag, which is not among the counted sixteen.
        QVERIFY(other.contains(QStringLiteral("0 permissions")));
    }

    void modalChoices_data()
    {
        QTest::addColumn<QString>("card"); // leader id, or "me"
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("location");
        QTest::newRow("current card does nothing") << "L1" << false << "";
        QTest::newRow("another team closes first, then switches")
            << "L2" << true << "/switching?target=Ben%20Ode";
        QTest::newRow("personal account") << "me" << true << "/switching?target=your%20account";
    }
    void modalChoices()
    {
        QFETCH(QString, card);
        QFETCH(bool, closes);
        QFETCH(QString, location);
        // The switch guard of the previous row must have ended.
        QTRY_VERIFY_WITH_TIMEOUT(!TeamSwitching::isSwitchInProgress(), 2000);
        TeamContextViewModel team;
        TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), teams(1).first()));
        OverlayTestWindow w({900, 800});
        QPointer<TeamSwitchModal> modal;
        bool closedBeforeNavigation = false;
        auto sheet = showElegantDraggableSheet(w.host, [&](QWidget*, ElegantSheetScrollLink* link) {
            modal = new TeamSwitchModal(teams(3), &team, link);
            return modal.data();
        });
        QTRY_VERIFY_WITH_TIMEOUT(modal && modal->isVisible(), 2000);
        QPointer<ElegantRoute> route = ElegantRoute::of(modal);
        QVERIFY(route);
        NavigationSink::instance().setHandler([&](const QString& to) {
            closedBeforeNavigation = !route || route->isFinished();
            m_navigations.append(to);
        });
        QWidget* target =
            card == QLatin1String("me") ? modal->personalCard() : modal->cardFor(card);
        QVERIFY(target);
        QCOMPARE(qobject_cast<InkTapSurface*>(target)->isTappable(), closes);
        teamControlsTap(target);
        if (!closes) {
            QVERIFY(m_navigations.isEmpty());
            QVERIFY(route && !route->isFinished());
            route->pop();
        } else {
            QCOMPARE(m_navigations, QStringList{location});
            QVERIFY(closedBeforeNavigation);
        }
        TestAwait::awaitTask(std::move(sheet), std::chrono::milliseconds(2000));
    }

    void modalCloseButton()
    {
        TeamContextViewModel team;
        OverlayTestWindow w({900, 800});
        QPointer<TeamSwitchModal> modal;
        auto sheet = showElegantDraggableSheet(w.host, [&](QWidget*, ElegantSheetScrollLink* link) {
            modal = new TeamSwitchModal(teams(2), &team, link);
            return modal.data();
        });
        QTRY_VERIFY_WITH_TIMEOUT(modal && modal->isVisible(), 2000);
        QCOMPARE(modal->closeButton()->accessibleName(), QStringLiteral("Close"));
        teamControlsTap(modal->closeButton());
        QVERIFY(!TestAwait::awaitTask(std::move(sheet), std::chrono::milliseconds(2000)));
        QVERIFY(m_navigations.isEmpty());
    }

    void leaderCard_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("support");
        QTest::addColumn<bool>("introduction");
        QTest::newRow("full") << "{\"leader\":{\"name\":\"mara\",\"email\":\"m@x.io\","
                                 "\"introduction\":\"Hi\"},\"createdAt\":\"2023-12-31T00:00:00Z\"}"
                              << "mara"
                              << "Supporting for 1 day" << true;
        QTest::newRow("without a start") << "{\"leader\":{\"name\":\"Ode\",\"email\":\"o@x.io\"}}"
                                         << "Ode"
                                         << "Supporting recently" << false;
        QTest::newRow("without a leader") << "{\"createdAt\":\"2023-11-01T00:00:00Z\"}"
                                          << "Unnamed leader"
                                          << "Supporting for 2 months" << false;
        QTest::newRow("a name that is not a text")
            << "{\"leader\":{\"name\":7,\"introduction\":\"  \"}}"
            << "Unnamed leader"
            << "Supporting recently" << false;
    }
    void leaderCard()
    {
        QFETCH(QString, json);
        QFETCH(QString, name);
        QFETCH(QString, support);
        QFETCH(bool, introduction);
        TestClock clock; // 2024-01-01T00:00:00Z
        int edits = 0;
        LeaderCard card(nlohmann::ordered_json::parse(json.toStdString()), [&edits] { ++edits; });
        card.resize(420, card.sizeHint().height());
        card.show();
        QCOMPARE(card.nameText(), name);
        QCOMPARE(card.supportText(), support);
        QCOMPARE(card.introduction() != nullptr, introduction);
        teamControlsTap(card.alertsAction());
        QCOMPARE(m_navigations, QStringList{QStringLiteral("/notifications")});
        teamControlsTap(card.editAction());
        QCOMPARE(edits, 1);
    }

    void leaderAvatarRefusesOtherSchemes()
    {
        LeaderCard card(nlohmann::ordered_json::parse(
                            "{\"leader\":{\"name\":\"Ana\",\"avatar\":\"file:///etc/passwd\"}}"),
                        {});
        QVERIFY(!card.showsAvatarImage());
    }
};

KELD_TEST(TestTeamControls);
#include "tst_team_controls.moc"
