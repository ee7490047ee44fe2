#include "app/router/builders/supporter_builders.h"

#include "app/router/page_results.h"
#include "config/env_config.h"
#include "pages/supporters/associates_page.h"
#include "pages/supporters/edit_support_page.h"
#include "pages/supporters/my_keld_card_page.h"
#include "pages/supporters/my_leaders_page.h"
#include "pages/supporters/my_supporters_page.h"
#include "pages/supporters/support_join_page.h"
#include "pages/supporters/support_url_entry_page.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/navigation_sink.h"
#include "state/permission_utils.h"
#include "state/router_state.h"
#include "widgets/supporters/qr_share_stand_in.h"

#include <QApplication>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Changes to supporters and to the support card need the management right inside a team.
bool canManageSupporters(const RouterState& state)
{
    return PermissionUtils::hasPermission(state.context, u"supporters_management"_s);
}

QCoro::Task<void> refreshSessionContext()
{
    auto fetching = ServiceLocator::instance().authService().fetchSessionContext();
    (void)co_await std::move(fetching);
}

QCoro::Task<bool> openEditSupport(QWidget* context, MyLeadersController::EditTarget target)
{
    auto* page =
        new EditSupportPage(std::make_unique<EditSupportController>(EditSupportController::Inputs{
            .leaderId = target.leaderId,
            .leaderName = target.leaderName,
            .category = target.category,
        }));
    auto opening = pushPageForResult(context, page);
    const std::optional<QVariant> value = co_await std::move(opening);
    if (!value) {
        co_return false;
    }
    co_return (value->metaType() == QMetaType::fromType<bool>() && value->toBool()) ||
        value->toString() == u"withdrawn"_s;
}

} // namespace

QWidget* buildMyLeadersPage(const RouterState&)
{
    MyLeadersPage::Environment environment;
    environment.controller = std::make_unique<MyLeadersController>();
    environment.openEditSupport = openEditSupport;
    return new MyLeadersPage(std::move(environment));
}

QWidget* buildMyKeldCardPage(const RouterState& state)
{
    KeldCardController::Inputs inputs;
    inputs.canGenerate = canManageSupporters(state);
    inputs.share = [](QString path) {
        return QrShareStandIn::saveAs(QApplication::activeWindow(), std::move(path));
    };
    return new MyKeldCardPage(std::make_unique<KeldCardController>(std::move(inputs)));
}

QWidget* buildMySupportersPageV2(const RouterState& state)
{
    return new MySupportersPageV2(std::make_unique<MySupportersController>(
        MySupportersController::Inputs{.canManage = canManageSupporters(state)}));
}

QWidget* buildAssociatesPage(const RouterState& state)
{
    const bool canManage = canManageSupporters(state);
    AssociatesPage::Environment environment;
    environment.makeBotTab = [canManage] {
        return std::make_unique<BotTabController>(
            BotTabController::Inputs{.canGenerate = canManage});
    };
    environment.makeSupportersTab = [canManage] {
        return std::make_unique<SupportersTabController>(
            SupportersTabController::Inputs{.canManage = canManage});
    };
    return new AssociatesPage(std::move(environment));
}

QWidget* buildSupportJoinPage(const RouterState& state)
{
    SupportJoinPage::Environment environment;
    environment.controller = std::make_unique<SupportJoinController>(SupportJoinController::Inputs{
        .cardId = state.param(u"cardId"_s),
        .refreshSession = refreshSessionContext,
    });
    environment.go = [](const QString& location) { NavigationSink::instance().go(location); };
    return new SupportJoinPage(std::move(environment));
}

QWidget* buildSupportUrlEntryPage(const RouterState&)
{
    SupportUrlEntryPage::Environment environment;
    environment.controller = std::make_unique<SupportEntryController>();
    environment.push = [](const QString& location) { NavigationSink::instance().push(location); };
    environment.webHost = QUrl(EnvConfig::publicWebUrl()).host();
    return new SupportUrlEntryPage(std::move(environment));
}
