#include "support/test_registry.h"

#include "models/team_member_permissions.h"
#include "router_test_support.h"
#include "state/permission_utils.h"
#include "state/role_based_navigation.h"

#include <QCoreApplication>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace RouterTest;

namespace {
const nlohmann::ordered_json kNoTasks = {{"task_view", false}, {"team_view", true}};
} // namespace

class TestRoutePermissions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<RouterEnv>();
        m_holders = std::make_unique<RootStateHolders>();
    }

    void cleanup()
    {
        m_holders.reset();
        m_env.reset();
    }

    void memberWithoutPermissionGoesHomeWithAToast()
    {
        authState().setAuthenticated(true);
        m_env->joinTeam(*m_holders, kNoTasks);
        auto router = makeRouter(m_holders.get(), 900);
        router->go(QStringLiteral("/tasks/7"));
        QCOMPARE(router->location(), QStringLiteral("/dashboard"));
        QCOMPARE(builds().value(QStringLiteral("/tasks/:id")), 0);
        // The toast follows after the frame.
        QTRY_COMPARE_WITH_TIMEOUT(m_env->toasts.size(), 1, 1000);
        const UiBridge::Toast& toast = m_env->toasts.first();
        QCOMPARE(toast.title, QStringLiteral("Access denied"));
        QCOMPARE(toast.message, QStringLiteral("You don't have permission to access view tasks"));
        QCOMPARE(toast.variant, ToastVariant::warning);
        QCOMPARE(toast.duration, std::chrono::milliseconds(3000));

        // A permitted route of the same member opens.
        router->go(QStringLiteral("/team/member/5"));
        QCOMPARE(router->location(), QStringLiteral("/team/member/5"));
    }

    void refusalToastNamesThePermission_data()
    {
        QTest::addColumn<QString>("routeKey");
        QTest::addColumn<QString>("message");
        QTest::newRow("display name in lower case")
            << "/calendar"
            << "You don't have permission to access view calendar";
        QTest::newRow("key without display name")
            << "/configurations/sms-templates"
            << "You don't have permission to access messaging_view";
        QTest::newRow("detail key of contacts")
            << "/contacts"
            << "You don't have permission to access contacts_view";
    }

    void refusalToastNamesThePermission()
    {
        QFETCH(QString, routeKey);
        QFETCH(QString, message);
        m_env->joinTeam(*m_holders, kNoTasks);
        QWidget owner;
        NavigationContext context{&m_holders->teamContext(), 900, &owner};
        QCOMPARE(PermissionUtils::checkRoutePermission(context, routeKey),
                 std::optional<QString>(QStringLiteral("/dashboard")));
        QTRY_COMPARE_WITH_TIMEOUT(m_env->toasts.size(), 1, 1000);
        QCOMPARE(m_env->toasts.first().message, message);
    }

    void noToastOnceTheAskingScreenIsGone()
    {
        m_env->joinTeam(*m_holders, kNoTasks);
        auto owner = std::make_unique<QWidget>();
        NavigationContext context{&m_holders->teamContext(), 900, owner.get()};
        QVERIFY(PermissionUtils::checkRoutePermission(context, QStringLiteral("/tasks")));
        owner.reset();
        // The toast would come from a zero-delay timer: one pass of the event loop runs it.
        QCoreApplication::processEvents();
        QVERIFY(m_env->toasts.isEmpty());
    }

    // The supporter pages ask for the keys their menu entries name.
    void supporterPagesNeedTheirKeys_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("key");
        QTest::newRow("my supporters") << "/my-supporters"
                                       << "supporters_view";
        QTest::newRow("support card") << "/my-keld-card"
                                      << "leader_support_view";
    }
    void supporterPagesNeedTheirKeys()
    {
        QFETCH(QString, route);
        QFETCH(QString, key);
        QWidget owner;
        const NavigationContext context{&m_holders->teamContext(), 900, &owner};
        m_env->joinTeam(*m_holders, {{key.toStdString(), false}, {"team_view", true}});
        QCOMPARE(PermissionUtils::checkRoutePermission(context, route).value_or(QString()),
                 QStringLiteral("/dashboard"));
        m_env->joinTeam(*m_holders, {{key.toStdString(), true}, {"team_view", true}});
        QCOMPARE(PermissionUtils::checkRoutePermission(context, route), std::nullopt);
    }

    // The associates entry of the drawer and the route it opens decide alike: a member either
    // sees the entry and gets the page, or neither.
    void associatesEntryAndRouteAgree_data()
    {
        QTest::addColumn<bool>("teamView");
        QTest::addColumn<bool>("supportersView");
        QTest::addColumn<bool>("opens");
        QTest::newRow("team view alone") << true << false << true;
        QTest::newRow("supporters view alone") << false << true << false;
        QTest::newRow("both") << true << true << true;
        QTest::newRow("neither") << false << false << false;
    }
    void associatesEntryAndRouteAgree()
    {
        QFETCH(bool, teamView);
        QFETCH(bool, supportersView);
        QFETCH(bool, opens);
        QWidget owner;
        const NavigationContext context{&m_holders->teamContext(), 900, &owner};
        m_env->joinTeam(*m_holders, {{"team_view", teamView}, {"supporters_view", supportersView}});
        const QString route = QStringLiteral("/associates");
        QCOMPARE(RoleBasedNavigation::canAccessRoute(context, route), opens);
        QCOMPARE(PermissionUtils::checkRoutePermission(context, route),
                 opens ? std::nullopt : std::optional(QStringLiteral("/dashboard")));
    }

    void outsideATeamEveryCheckPasses_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* key :
             {"/tasks", "/calendar", "/analytics", "/team", "/contacts", "/digests",
              "/conversation", "/profile/brand-kit", "/configurations/voice-templates"}) {
            QTest::newRow(key) << QString::fromLatin1(key);
        }
    }

    void outsideATeamEveryCheckPasses()
    {
        QFETCH(QString, key);
        QWidget owner;
        NavigationContext context{&m_holders->teamContext(), 900, &owner};
        QVERIFY(!PermissionUtils::isTeamMember(context));
        QCOMPARE(PermissionUtils::checkRoutePermission(context, key), std::nullopt);
        QVERIFY(
            PermissionUtils::hasPermission(context, *PermissionUtils::getRequiredPermission(key)));
        // No workspace holder provided at all: the same.
        NavigationContext none{nullptr, 900, &owner};
        QCOMPARE(PermissionUtils::checkRoutePermission(none, key), std::nullopt);
        QCoreApplication::processEvents();
        QVERIFY(m_env->toasts.isEmpty());
    }

    void requiredPermission_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("detail with query") << "/contacts/12?tab=notes"
                                           << "contacts_view";
        QTest::newRow("no entry") << "/reports"
                                  << "";
        QTest::newRow("digests exact before digest") << "/digests"
                                                     << "content_management";
        QTest::newRow("digest prefix") << "/digest/latest"
                                       << "content_management";
        QTest::newRow("plain text prefix") << "/teams"
                                           << "team_view";
        QTest::newRow("conversation") << "/conversation"
                                      << "ai_chat";
        QTest::newRow("brand kit") << "/profile/brand-kit"
                                   << "brand_kit_view";
        QTest::newRow("profile itself") << "/profile"
                                        << "";
    }

    void requiredPermission()
    {
        QFETCH(QString, route);
        QFETCH(QString, expected);
        QCOMPARE(PermissionUtils::getRequiredPermission(route).value_or(QString()), expected);
    }

    void actionCheckInsideATeam_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("expected");
        QTest::newRow("granted") << "team_view" << true;
        QTest::newRow("refused") << "task_view" << false;
        QTest::newRow("unset flag") << "calendar_view" << false;
        QTest::newRow("unknown key") << "office_access" << false;
    }

    void actionCheckInsideATeam()
    {
        QFETCH(QString, key);
        QFETCH(bool, expected);
        m_env->joinTeam(*m_holders, kNoTasks);
        NavigationContext context{&m_holders->teamContext(), 900, nullptr};
        QVERIFY(PermissionUtils::isTeamMember(context));
        QCOMPARE(PermissionUtils::hasPermission(context, key), expected);
    }

    void roleDisplayName_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("expected");
        QTest::newRow("admin in lower case") << "admin"
                                             << "Administrator";
        QTest::newRow("member") << "MEMBER"
                                << "Team Member";
        QTest::newRow("viewer") << "Viewer"
                                << "Viewer";
        QTest::newRow("other kept as given") << "Owner"
                                             << "Owner";
    }

    void roleDisplayName()
    {
        QFETCH(QString, role);
        QFETCH(QString, expected);
        QCOMPARE(PermissionUtils::getRoleDisplayName(role), expected);
    }

    void countEnabledPermissions_data()
    {
        QTest::addColumn<bool>("everyFlag");
        QTest::addColumn<int>("expected");
        QTest::newRow("every flag true") << true << 16;
        QTest::newRow("ai chat alone") << false << 0;
    }

    void countEnabledPermissions()
    {
        QFETCH(bool, everyFlag);
        QFETCH(int, expected);
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        if (everyFlag) {
            const nlohmann::ordered_json all = TeamMemberPermissions().toJson();
            for (const auto& item : all.items()) {
                json[item.key()] = true;
            }
        } else {
            json["ai_chat"] = true;
            json["analytics_access"] = true;
        }
        QCOMPARE(PermissionUtils::countEnabledPermissions(TeamMemberPermissions::fromJson(json)),
                 expected);
    }

    void drawerCheck_data()
    {
        QTest::addColumn<bool>("inTeam");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("expected");
        QTest::newRow("public route outside a team") << false << "/settings" << true;
        QTest::newRow("public route in a team") << true << "/settings" << true;
        QTest::newRow("goals without workspace or team") << false << "/goals" << false;
        QTest::newRow("granted in a team") << true << "/associates" << true;
        QTest::newRow("refused in a team") << true << "/tasks" << false;
        QTest::newRow("office opens its page in a team") << true << "/office" << true;
        QTest::newRow("contacts checks its list permission") << true << "/contacts" << false;
        QTest::newRow("not in the drawer table") << true << "/reports" << false;
    }

    void drawerCheck()
    {
        QFETCH(bool, inTeam);
        QFETCH(QString, route);
        QFETCH(bool, expected);
        if (inTeam) {
            m_env->joinTeam(*m_holders, kNoTasks);
        }
        NavigationContext context{&m_holders->teamContext(), 900, nullptr};
        QCOMPARE(RoleBasedNavigation::canAccessRoute(context, route), expected);
    }

private:
    std::unique_ptr<RouterEnv> m_env;
    std::unique_ptr<RootStateHolders> m_holders;
};

KELD_TEST(TestRoutePermissions);
#include "tst_route_permissions.moc"
