#include "support/test_registry.h"

#include "pages/team/team_selector_card.h"
#include "pages/team/team_selector_page.h"
#include "services/stores/preferences_store.h"
#include "state/navigation_sink.h"
#include "state/team_context_view_model.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/styled_text_label.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace {

SessionTeamMembership membership(const char* leaderId, const char* name, const char* role,
                                 bool primary, const ordered_json& permissions)
{
    return SessionTeamMembership::fromJson(ordered_json{{"leaderId", leaderId},
                                                        {"leaderName", name},
                                                        {"leaderEmail", "lead@example.com"},
                                                        {"role", role},
                                                        {"isPrimary", primary},
                                                        {"permissions", permissions}});
}

SessionContext sessionWith(std::optional<SessionContext::Memberships> memberships)
{
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    if (memberships) {
        fields.teamMemberships =
            std::make_shared<const SessionContext::Memberships>(std::move(*memberships));
    }
    return SessionContext(std::move(fields));
}

} // namespace

class TestTeamSelectorPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        m_locations.clear();
        NavigationSink::instance().setHandler(
            [this](const QString& location) { m_locations.append(location); });
    }

    void cleanup()
    {
        NavigationSink::instance().setHandler({});
        TeamContextViewModel::setSessionSourceForTesting({});
        m_dir.reset();
    }

    void noMembershipsShowsTheEmptyState_data()
    {
        QTest::addColumn<bool>("listAbsent");
        QTest::newRow("absent list") << true;
        QTest::newRow("empty list") << false;
    }

    void noMembershipsShowsTheEmptyState()
    {
        QFETCH(bool, listAbsent);
        TeamSelectorPage page(
            sessionWith(listAbsent ? std::nullopt : std::optional(SessionContext::Memberships{})),
            nullptr);
        auto* empty = qobject_cast<ElegantEmptyState*>(page.emptyState());
        QVERIFY(empty);
        QCOMPARE(empty->titleLabel()->text(), QStringLiteral("No teams yet"));
        QStringList texts;
        for (const auto* label : empty->findChildren<StyledTextLabel*>()) {
            texts.append(label->text());
        }
        QVERIFY(texts.contains(QStringLiteral("You are not a member of any teams yet.")));
        QVERIFY(page.cards().isEmpty());
    }

    void cardsShowInitialAndBadges()
    {
        const ordered_json three{
            {"team_view", true}, {"task_view", true}, {"goals_view", true}, {"ai_chat", true}};
        TeamSelectorPage page(sessionWith(SessionContext::Memberships{
                                  membership("l-1", "", "VIEWER", false, three),
                                  membership("l-2", "ola", "OWNER", true, ordered_json::object()),
                                  membership("l-3", "Bo", "ADMIN", false, ordered_json::object())}),
                              nullptr);
        QCOMPARE(page.cards().size(), 3);
        QCOMPARE(page.cards().at(0)->initial(), QStringLiteral("T"));
        QCOMPARE(page.cards().at(1)->initial(), QStringLiteral("O"));
        QCOMPARE(page.cards().at(0)->badgeTexts(),
                 (QStringList{QStringLiteral("Viewer"), QStringLiteral("3 permissions")}));
        QCOMPARE(page.cards().at(1)->badgeTexts(),
                 (QStringList{QStringLiteral("OWNER"), QStringLiteral("0 permissions"),
                              QStringLiteral("Primary")}));
        QCOMPARE(page.cards().at(2)->badgeTexts(),
                 (QStringList{QStringLiteral("Administrator"), QStringLiteral("0 permissions")}));
    }

    void choosingATeamRemembersItAndGoesOn()
    {
        const SessionContext session = sessionWith(SessionContext::Memberships{
            membership("l-1", "Ana", "MEMBER", true, ordered_json::object()),
            membership("l-2", "Bo", "MEMBER", false, ordered_json::object())});
        TeamContextViewModel::setSessionSourceForTesting([session] { return session; });
        TeamContextViewModel team;
        TeamSelectorPage page(session, &team);
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        InkTapSurface* second = page.cards().at(1)->surface();
        QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(m_locations, QStringList{QStringLiteral("/team-member-home")},
                                  2000);
        QCOMPARE(PreferencesStore::instance().getString(QStringLiteral("lastLeaderId")),
                 std::optional<QString>(QStringLiteral("l-2")));
        QCOMPARE(team.currentLeaderId(), std::optional<QString>(QStringLiteral("l-2")));

        // Enter on the focused card chooses it too.
        m_locations.clear();
        InkTapSurface* first = page.cards().at(0)->surface();
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_locations, QStringList{QStringLiteral("/team-member-home")},
                                  2000);
        QCOMPARE(team.currentLeaderId(), std::optional<QString>(QStringLiteral("l-1")));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_locations;
};

KELD_TEST(TestTeamSelectorPage);
#include "tst_team_selector_page.moc"
