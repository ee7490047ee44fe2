#include "app/router/builders/mentions_builders.h"

#include "pages/mentions/mentions_pages.h"
#include "pages/placeholder/route_args.h"
#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/knowledge/mentions_dossier_service.h"
#include "state/root_state_holders.h"
#include "state/mentions/mentions_current_controller.h"
#include "state/mentions/mentions_report_controller.h"
#include "state/mentions/mentions_request_controller.h"
#include "state/router_state.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

std::shared_ptr<MentionsDossierService> dossierService()
{
    return std::make_shared<MentionsDossierService>(DioClient::instance());
}

} // namespace

QWidget* buildMentionsDossierPage(const RouterState& state)
{
    MentionsDossierPage::Environment environment;
    RootStateHolders* holders = state.holders;
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    environment.routePath = state.path;
    environment.role = []() -> std::optional<QString> {
        const auto& user = ServiceLocator::instance().authService().currentUser();
        return user ? user->role() : std::nullopt;
    };
    environment.controller = std::make_unique<MentionsRequestController>(dossierService());
    return new MentionsDossierPage(std::move(environment));
}

QWidget* buildMentionsCurrentPage(const RouterState&)
{
    MentionsCurrentPage::Environment environment;
    environment.controller = std::make_unique<MentionsCurrentController>(dossierService());
    return new MentionsCurrentPage(std::move(environment));
}

QWidget* buildMentionsDossierReportPage(const RouterState& state)
{
    MentionsDossierReportPage::Environment environment;
    environment.controller = std::make_unique<MentionsReportController>(
        RouteArgs::path(state, u"reportId"_s).value_or(QString()), dossierService());
    return new MentionsDossierReportPage(std::move(environment));
}
