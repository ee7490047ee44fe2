#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "tst_menu_test_support.h"

#include "models/menu_counts.h"
#include "services/stores/preferences_store.h"
#include "state/team_context_view_model.h"
#include "theme/ui/shell/menu_section_model.h"
#include "theme/ui/shell/shell_menu_data.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using OptionalCount = std::optional<qint64>;

namespace {

QStringList titlesOf(const QList<MenuSection>& sections)
{
    QStringList titles;
    for (const MenuSection& section : sections) {
        titles.append(section.title);
    }
    return titles;
}

MenuItem item(const QString& label, const QString& route)
{
    return MenuItem{label, route, QStringLiteral("assets/icons/target.svg")};
}

User userWithRole(std::optional<QString> role)
{
    return User(User::Fields{.id = QStringLiteral("u-1"),
                             .email = QStringLiteral("a@example.com"),
                             .role = std::move(role)});
}

} // namespace

class TestShellMenus final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void permissionFilter_data();
    void permissionFilter();
    void filterKeepsTheGivenSections();
    void camerasFollowTheLayout_data();
    void camerasFollowTheLayout();
    void diagnosticsByRole_data();
    void diagnosticsByRole();
    void countRule_data();
    void countRule();
    void selection_data();
    void selection();

private:
    [[nodiscard]] MenuContext contextFor(const QStringList& denied, bool member,
                                         std::optional<QString> ownLayout = std::nullopt,
                                         std::optional<QString> memberLayout = std::nullopt);

    QTemporaryDir m_dir;
    std::optional<SessionContext> m_session;
    std::unique_ptr<TeamContextViewModel> m_team;
};

KELD_TEST(TestShellMenus);

void TestShellMenus::init()
{
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    TeamContextViewModel::setSessionSourceForTesting([this] { return m_session; });
}

void TestShellMenus::cleanup()
{
    m_team.reset();
    m_session.reset();
    TeamContextViewModel::setSessionSourceForTesting({});
}

MenuContext TestShellMenus::contextFor(const QStringList& denied, bool member,
                                       std::optional<QString> ownLayout,
                                       std::optional<QString> memberLayout)
{
    m_session = MenuTestSupport::session(denied, std::move(ownLayout), std::move(memberLayout));
    m_team = std::make_unique<TeamContextViewModel>();
    if (member) {
        MenuTestSupport::actAsMember(*m_team, *m_session);
    }
    MenuContext context;
    context.navigation.teamContext = m_team.get();
    return context;
}

void TestShellMenus::permissionFilter_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("denied");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("labels");

    const QStringList noAnalytics{QStringLiteral("analytics_access")};
    QTest::newRow("no analytics: two reports")
        << "commandCenter" << noAnalytics << true << "REPORTS ON"
        << QStringList{"Subjects I'm Tracking", "Goals we are pursuing"};
    QTest::newRow("no analytics: updates without cloud spend")
        << "commandCenter" << noAnalytics << true << "UPDATES"
        << QStringList{"SM Activity", "Messaging", "Emails", "Reviews", "Ads"};
    QTest::newRow("no analytics: broadcasts only")
        << "commandCenter" << noAnalytics << true << "ANALYTICS" << QStringList{"My Broadcasts"};
    QTest::newRow("no contacts: people keeps the rest")
        << "commandCenter" << QStringList{"contacts_view"} << true << "PEOPLE"
        << QStringList{"Team", "Supporters", "Leaders", "My Keld Card"};
    QTest::newRow("no prompts nor content: archived gone with its heading")
        << "setup" << QStringList{"prompts_view", "content_management"} << true << "ARCHIVED"
        << QStringList{};
    QTest::newRow("own workspace: permissions do not gate")
        << "commandCenter" << noAnalytics << false << "REPORTS ON"
        << QStringList{"Subjects I'm Tracking", "Goals we are pursuing", "Your digital Mentions",
                       "Your Social Media"};
    QTest::newRow("screen entry never shown")
        << "setup" << QStringList{} << false << "WHAT I AM TRACKING"
        << QStringList{"What you run", "Competitors"};
}

void TestShellMenus::permissionFilter()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, denied);
    QFETCH(bool, member);
    QFETCH(QString, section);
    QFETCH(QStringList, labels);
    const MenuContext context = contextFor(denied, member);
    const QList<MenuSection> all =
        menu == QLatin1String("setup") ? setupMenuSections({}) : commandCenterMenuSections();
    const QList<MenuSection> shown = filterMenuSectionsByPermission(context, all);
    QCOMPARE(MenuTestSupport::sectionLabels(shown, section), labels);
    QCOMPARE(titlesOf(shown).contains(section), !labels.isEmpty());
}

void TestShellMenus::filterKeepsTheGivenSections()
{
    const MenuContext context = contextFor({QStringLiteral("analytics_access")}, true);
    const QList<MenuSection> all = commandCenterMenuSections();
    const QStringList before = MenuTestSupport::sectionLabels(all, QStringLiteral("ANALYTICS"));
    const QList<MenuSection> shown = filterMenuSectionsByPermission(context, all);
    QCOMPARE(MenuTestSupport::sectionLabels(shown, QStringLiteral("ANALYTICS")),
             QStringList{"My Broadcasts"});
    QCOMPARE(MenuTestSupport::sectionLabels(all, QStringLiteral("ANALYTICS")), before);
    QCOMPARE(titlesOf(all), titlesOf(commandCenterMenuSections()));
}

void TestShellMenus::camerasFollowTheLayout_data()
{
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("ownLayout");
    QTest::addColumn<QString>("memberLayout");
    QTest::addColumn<QStringList>("tracked");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("own layout with feeds")
        << false << "dashboard.poultry"
        << "" << QStringList{} << QStringList{"What you run", "Competitors", "Cameras"};
    QTest::newRow("own layout without feeds")
        << false << "dashboard.bakery"
        << "" << QStringList{} << QStringList{"What you run", "Competitors"};
    QTest::newRow("member layout decides")
        << true << "dashboard.poultry"
        << "dashboard.bakery" << QStringList{} << QStringList{"What you run", "Competitors"};
    QTest::newRow("tracked sources follow in the given order")
        << true << ""
        << "dashboard.retail" << QStringList{"YouTube", "Twitter"}
        << QStringList{"What you run", "Competitors", "Cameras", "YouTube", "Twitter"};
}

void TestShellMenus::camerasFollowTheLayout()
{
    QFETCH(bool, member);
    QFETCH(QString, ownLayout);
    QFETCH(QString, memberLayout);
    QFETCH(QStringList, tracked);
    QFETCH(QStringList, labels);
    const auto layout = [](const QString& id) {
        return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    };
    const MenuContext context = contextFor({}, member, layout(ownLayout), layout(memberLayout));
    QList<MenuItem> items;
    for (const QString& label : tracked) {
        items.append(item(label, QStringLiteral("/input-streams?provider=") + label.toLower()));
    }
    const QList<MenuSection> shown =
        filterMenuSectionsByPermission(context, setupMenuSections(items));
    QCOMPARE(MenuTestSupport::sectionLabels(shown, QStringLiteral("WHAT I AM TRACKING")), labels);
}

void TestShellMenus::diagnosticsByRole_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("labels");
    const QStringList both{"Upload Logs", "Copy IDs"};
    const QStringList copyOnly{"Copy IDs"};
    QTest::newRow("debug in lower case") << true << "debug" << both;
    QTest::newRow("admin mixed case") << true << "Admin" << both;
    QTest::newRow("member") << true << "MEMBER" << copyOnly;
    QTest::newRow("no role") << true << "" << copyOnly;
    QTest::newRow("signed out") << false << "" << copyOnly;
}

void TestShellMenus::diagnosticsByRole()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, role);
    QFETCH(QStringList, labels);
    std::optional<User> user;
    if (signedIn) {
        user = userWithRole(role.isEmpty() ? std::nullopt : std::optional<QString>(role));
    }
    const QList<MenuSection> sections = settingsMenuSections(user);
    QCOMPARE(titlesOf(sections), (QStringList{"ACCOUNT", "DIAGNOSTICS", "SYSTEM", "SUPPORT"}));
    QCOMPARE(MenuTestSupport::sectionLabels(sections, QStringLiteral("DIAGNOSTICS")), labels);
    // Only the upload entry has an action of its own.
    for (const MenuSection& section : sections) {
        for (const MenuItem& entry : section.items) {
            QCOMPARE(bool(entry.onTap), entry.label == QLatin1String("Upload Logs"));
        }
    }
}

void TestShellMenus::countRule_data()
{
    QTest::addColumn<QString>("countKey");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<OptionalCount>("shown");
    QTest::newRow("count of 12") << "decisions" << false << OptionalCount(12);
    QTest::newRow("count of 0: no badge") << "goals" << false << OptionalCount();
    QTest::newRow("unknown key: no badge") << "unknownThing" << false << OptionalCount();
    QTest::newRow("no key: no badge") << "" << false << OptionalCount();
    QTest::newRow("trailing control wins") << "decisions" << true << OptionalCount();
}

void TestShellMenus::countRule()
{
    QFETCH(QString, countKey);
    QFETCH(bool, trailing);
    QFETCH(OptionalCount, shown);
    const MenuCounts counts(MenuCounts::Fields{.goals = 0, .decisions = 12});
    MenuItem entry = item(QStringLiteral("Decisions"), QStringLiteral("/decisions"));
    if (!countKey.isEmpty()) {
        entry.countKey = countKey;
    }
    if (trailing) {
        entry.trailing = [] { return new QLabel; };
    }
    QCOMPARE(menuItemCount(entry, counts), shown);
}

void TestShellMenus::selection_data()
{
    QTest::addColumn<QStringList>("routes");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QList<bool>>("selected");
    const QStringList tasks{"/tasks", "/tasks-archive"};
    QTest::newRow("equal path") << tasks << "/tasks" << QList<bool>{true, false};
    QTest::newRow("path below") << tasks << "/tasks/123" << QList<bool>{true, false};
    QTest::newRow("longer word is another path")
        << tasks << "/tasksboard" << QList<bool>{false, false};
    QTest::newRow("query ignored for a route without one")
        << tasks << "/tasks?view=grid" << QList<bool>{true, false};

    const QStringList providers{"/input-streams?provider=twitter",
                                "/input-streams?provider=youtube"};
    QTest::newRow("query picks one provider")
        << providers << "/input-streams?provider=youtube" << QList<bool>{false, true};
    QTest::newRow("route query missing from location")
        << providers << "/input-streams" << QList<bool>{false, false};
    QTest::newRow("extra location parameters allowed")
        << providers << "/input-streams?page=2&provider=twitter" << QList<bool>{true, false};
    QTest::newRow("encoded values compared decoded")
        << QStringList{"/search?q=a%20b"} << "/search?q=a+b" << QList<bool>{true};

    const QStringList general{"/input-streams", "/input-streams?provider=youtube"};
    QTest::newRow("more specific entry takes the selection")
        << general << "/input-streams?provider=youtube" << QList<bool>{false, true};
    QTest::newRow("general entry without a matching specific one")
        << general << "/input-streams?provider=news" << QList<bool>{true, false};
    QTest::newRow("same route twice: both selected")
        << QStringList{"/notes", "/notes"} << "/notes/7" << QList<bool>{true, true};
}

void TestShellMenus::selection()
{
    QFETCH(QStringList, routes);
    QFETCH(QString, location);
    QFETCH(QList<bool>, selected);
    MenuSection section{QStringLiteral("S"), {}};
    for (const QString& route : routes) {
        section.items.append(item(route, route));
    }
    const qsizetype mark = location.indexOf(QLatin1Char('?'));
    const QString path = mark < 0 ? location : location.left(mark);
    const auto query =
        mark < 0 ? QMap<QString, QString>{} : menuQueryParameters(location.mid(mark + 1));
    QList<bool> actual;
    for (const MenuItem& entry : section.items) {
        actual.append(isMenuItemSelected(entry, section, path, query));
    }
    QCOMPARE(actual, selected);
}

#include "tst_shell_menus.moc"
