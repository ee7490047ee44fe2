#include "app/router/builders/mentions_builders.h"

#include "pages/mentions/mentions_pages.h"
#include "pages/placeholder/route_args.h"
#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/knowledge/mentions_dossier_service.h"
#include "state/root_state_holders.h"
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
    environment.service = dossierService();
    return new MentionsDossierPage(std::move(environment));
}

QWidget* buildMentionsCurrentPage(const RouterState&)
{
    MentionsCurrentPage::Environment environment;
    environment.service = dossierService();
    return new MentionsCurrentPage(std::move(environment));
}

QWidget* buildMentionsDossierReportPage(const RouterState& state)
{
    MentionsDossierReportPage::Environment environment;
    environment.service = dossierService();
    return new MentionsDossierReportPage(RouteArgs::path(state, u"reportId"_s).value_or(QString()),
                                         std::move(environment));
}
