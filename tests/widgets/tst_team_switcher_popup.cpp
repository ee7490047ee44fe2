#include "support/await_task.h"
#include "support/test_registry.h"

#include "overlay_test_window.h"

#include "models/session_context.h"
#include "services/stores/preferences_store.h"
#include "state/navigation_sink.h"
#include "state/team_context_view_model.h"
#include "state/team_switching.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/shell/team_switcher_popup.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

SessionTeamMembership teamSwitcherPopupMembership(const QString& id, const QString& name,
                                                  const QString& email,
                                                  const QString& role = QStringLiteral("MEMBER"))
{
    return SessionTeamMembership(SessionTeamMembership::Fields{
        .leaderId = id,
        .leaderName = name,
        .leaderEmail = email,
        .role = role,
        .permissions = std::make_shared<const TeamMemberPermissions>(
            TeamMemberPermissions::Flags{.taskView = true}),
    });
}

QList<SessionTeamMembership> memberships()
{
    return {
        teamSwitcherPopupMembership(QStringLiteral("L1"), QStringLiteral("tara hill"),
                                    QStringLiteral("tara@hill.io"), QStringLiteral("ADMIN")),
        teamSwitcherPopupMembership(QStringLiteral("L2"), QStringLiteral("Ben Ode"),
                                    QStringLiteral("ben@acme.org"), QStringLiteral("OWNER")),
        teamSwitcherPopupMembership(QStringLiteral("L3"), QStringLiteral("Cleo"),
                                    QStringLiteral("cleo@eggs.io")),
    };
}

void teamSwitcherPopupTap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(widget->width() / 2, widget->height() / 2));
}

QStringList texts(const QWidget* root)
{
    QStringList found;
    for (const auto* label : root->findChildren<StyledTextLabel*>()) {
        found.append(label->text());
    }
    for (const auto* label : root->findChildren<ClampedTextLabel*>()) {
        found.append(label->text());
    }
    return found;
}

} // namespace

class TestTeamSwitcherPopup final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<SessionContext> m_session;
    QStringList m_navigations;

    // A shown window with a 200 × 36 anchor at (300, 20).
    struct Stage {
        OverlayTestWindow window;
        QPushButton* anchor = nullptr;
        Stage()
        {
            anchor = new QPushButton(QStringLiteral("pill"), window.host->page());
            anchor->setGeometry(300, 20, 200, 36);
            anchor->show();
        }
    };

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
        fields.teamMemberships = std::make_shared<const SessionContext::Memberships>(memberships());
        m_session = SessionContext(std::move(fields));
        TeamContextViewModel::setSessionSourceForTesting([this] { return m_session; });
        m_navigations.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_navigations.append(location); });
    }

    void cleanup()
    {
        // The switch guard of a previous test runs out before the next one starts.
        QTRY_VERIFY_WITH_TIMEOUT(!TeamSwitching::isSwitchInProgress(), 2000);
        NavigationSink::instance().setHandler({});
        TeamContextViewModel::setSessionSourceForTesting({});
        m_dir.reset();
    }

    void searchFiltersInAnyCase_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("empty lists all in order") << "" << QStringList{"L1", "L2", "L3"};
        QTest::newRow("only blanks lists all") << "   " << QStringList{"L1", "L2", "L3"};
        QTest::newRow("capitals match a lower-case name") << "TARA" << QStringList{"L1"};
        QTest::newRow("mixed case matches an e-mail") << "AcMe" << QStringList{"L2"};
        QTest::newRow("surrounding blanks are trimmed") << "  cleo " << QStringList{"L3"};
        QTest::newRow("a letter in several keeps the order") << "E" << QStringList{"L2", "L3"};
        QTest::newRow("nothing matches") << "zzz" << QStringList{};
    }
    void searchFiltersInAnyCase()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        TeamSwitcherPopup popup(memberships(), nullptr, {});
        popup.searchField()->controller()->setText(search);
        QCOMPARE(popup.listedLeaderIds(), listed);
        QCOMPARE(popup.countText(), QString::number(listed.size()));
        QCOMPARE(popup.showsNoMatch(), listed.isEmpty());
        QCOMPARE(texts(&popup).contains(QStringLiteral("No teams match your search")),
                 listed.isEmpty());
        // The personal account card stays whatever the search.
        QVERIFY(popup.personalCard() != nullptr);
    }

    void cardsShowRoleAndPermissions_data()
    {
        QTest::addColumn<QString>("leader");
        QTest::addColumn<QString>("role");
        QTest::newRow("ADMIN") << "L1"
                               << "Administrator";
        QTest::newRow("an unknown role stays as it is") << "L2"
                                                        << "OWNER";
        QTest::newRow("MEMBER") << "L3"
                                << "Team Member";
    }
    void cardsShowRoleAndPermissions()
    {
        QFETCH(QString, leader);
        QFETCH(QString, role);
        TeamSwitcherPopup popup(memberships(), nullptr, {});
        QWidget* card = popup.cardFor(leader);
        QVERIFY(card);
        const QStringList shown = texts(card);
        QVERIFY2(shown.contains(role), qPrintable(shown.join(u'|')));
        QVERIFY2(shown.contains(QStringLiteral("1 perms")), qPrintable(shown.join(u'|')));
    }

    void opensUnderTheAnchorAndClosesOnChoice()
    {
        Stage stage;
        QPointer<TeamSwitcherPopup> popup =
            showTeamSwitcherPopup(stage.anchor, memberships(), nullptr);
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        const QRect placed(popup->mapTo(stage.window.host, QPoint(0, 0)), popup->size());
        QCOMPARE(placed.top(), 20 + 36 + 4);
        QVERIFY(qAbs(placed.center().x() - 400) <= 1);
        QCOMPARE(placed.width(), int(TeamSwitcherPopup::kWidth));
        QVERIFY(placed.height() <= int(TeamSwitcherPopup::kMaxHeight));

        teamSwitcherPopupTap(popup->cardFor(QStringLiteral("L2")));
        QTRY_VERIFY(!popup);
        QCOMPARE(m_navigations, QStringList{QStringLiteral("/switching?target=Ben%20Ode")});
        QCOMPARE(TeamSwitching::takeSwitchTarget()->leaderId(), QStringLiteral("L2"));
    }

    void escapeClosesWithoutSwitching()
    {
        Stage stage;
        QPointer<TeamSwitcherPopup> popup =
            showTeamSwitcherPopup(stage.anchor, memberships(), nullptr);
        QVERIFY(popup);
        QTest::keyClick(popup->searchField()->editor(), Qt::Key_Escape);
        QTRY_VERIFY(!popup);
        QVERIFY(m_navigations.isEmpty());
    }

    void twoQuickSwitchesNavigateOnce()
    {
        Stage stage;
        QPointer<TeamSwitcherPopup> first =
            showTeamSwitcherPopup(stage.anchor, memberships(), nullptr);
        QVERIFY(first);
        teamSwitcherPopupTap(first->cardFor(QStringLiteral("L1")));
        QTRY_VERIFY(!first);
        QPointer<TeamSwitcherPopup> second =
            showTeamSwitcherPopup(stage.anchor, memberships(), nullptr);
        QVERIFY(second);
        teamSwitcherPopupTap(second->cardFor(QStringLiteral("L3")));
        QTRY_VERIFY(!second);
        QCOMPARE(m_navigations, QStringList{QStringLiteral("/switching?target=tara%20hill")});
        QCOMPARE(TeamSwitching::takeSwitchTarget()->leaderId(), QStringLiteral("L1"));
    }

    void activeEntriesIgnoreClicks_data()
    {
        QTest::addColumn<bool>("inTeam");
        QTest::newRow("the active team's card") << true;
        QTest::newRow("the personal card in the own account") << false;
    }
    void activeEntriesIgnoreClicks()
    {
        QFETCH(bool, inTeam);
        TeamContextViewModel team;
        if (inTeam) {
            TestAwait::awaitTask(team.setCurrentTeam(QStringLiteral("L1"), memberships().first()));
        }
        Stage stage;
        QPointer<TeamSwitcherPopup> popup =
            showTeamSwitcherPopup(stage.anchor, memberships(), &team);
        QVERIFY(popup);
        QWidget* active = inTeam ? popup->cardFor(QStringLiteral("L1")) : popup->personalCard();
        QVERIFY(active->accessibleName().endsWith(QStringLiteral("current workspace")));
        teamSwitcherPopupTap(active);
        QTest::keyClick(active, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(popup);
        QVERIFY(m_navigations.isEmpty());
        // In a team, the personal card switches back to the own account.
        if (inTeam) {
            teamSwitcherPopupTap(popup->personalCard());
            QTRY_VERIFY(!popup);
            QCOMPARE(m_navigations,
                     QStringList{QStringLiteral("/switching?target=your%20account")});
            QVERIFY(!TeamSwitching::takeSwitchTarget());
        }
    }

    void nothingOpensWithoutALaidOutAnchor_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("hidden anchor") << true;
        QTest::newRow("anchor of no size") << false;
    }
    void nothingOpensWithoutALaidOutAnchor()
    {
        QFETCH(bool, hidden);
        Stage stage;
        if (hidden) {
            stage.anchor->hide();
        } else {
            stage.anchor->setFixedSize(0, 0);
        }
        QVERIFY(!showTeamSwitcherPopup(stage.anchor, memberships(), nullptr));
        QVERIFY(!stage.window.host->topEntry(OverlayHost::Layer::popup));
    }
};

KELD_TEST(TestTeamSwitcherPopup);
#include "tst_team_switcher_popup.moc"
