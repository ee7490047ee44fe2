#include "app/router/builders/report_builders.h"

#include "pages/placeholder/route_args.h"
#include "pages/reports/audit_page.h"
#include "pages/reports/audit_detail_page.h"
#include "pages/reports/digest_pages.h"
#include "pages/reports/report_detail_page.h"
#include "pages/reports/reports_page.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/dio_client.h"
#include "services/rest/auth/auth_service.h"
#include "state/root_state_holders.h"
#include "state/team_context_view_model.h"
#include "state/navigation_sink.h"
#include "state/router_state.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

void pushLocation(const QString& location)
{
    NavigationSink::instance().push(location);
}

} // namespace

QWidget* buildReportsPage(const RouterState& state, const QString& kind)
{
    const ReportRules::Kind parsed =
        ReportRules::kindFromName(kind).value_or(ReportRules::Kind::subjects);
    ReportsIndexController::Services services{
        ReportsService(), std::make_shared<MentionsDossierService>(DioClient::instance())};
    return new ReportsPage(
        state, {.controller = std::make_unique<ReportsIndexController>(parsed, std::move(services)),
                .open = pushLocation});
}

QWidget* buildReportDetailPage(const RouterState& state)
{
    const QString id = RouteArgs::path(state, u"reportId"_s).value_or(QString());
    return new ReportDetailPage(
        state, {.controller = std::make_unique<ReportDetailController>(ReportsService(), id),
                .open = pushLocation});
}

QWidget* buildDigestsListPage(const RouterState& state)
{
    Q_UNUSED(state);
    return new DigestsListPage(
        {.controller = std::make_unique<DigestsHistoryController>(DigestRepository()),
         .open = pushLocation});
}

QWidget* buildDigestDetailPage(const RouterState& state)
{
    DigestController::PlayerFactory players = [](const QString& url) {
        return MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, url);
    };
    return new DigestDetailPage(
        state, {.controller = std::make_unique<DigestController>(
                    DigestRepository(), RouteArgs::path(state, u"id"_s), std::move(players)),
                .open = pushLocation});
}

QWidget* buildAuditPage(const RouterState& state)
{
    const QPointer<TeamContextViewModel> team =
        state.holders ? QPointer<TeamContextViewModel>(&state.holders->teamContext()) : nullptr;
    AuditController::Services services{
        AuditService(DioClient::instance()), CompetitorService(DioClient::instance()),
        [team]() -> std::optional<QString> {
            // The leader's workspace when one is active, else the signed-in user.
            if (team && team->leaderId() && !team->leaderId()->isEmpty()) {
                return team->leaderId();
            }
            const auto& user = ServiceLocator::instance().authService().currentUser();
            return user && !user->id().isEmpty() ? std::optional<QString>(user->id())
                                                 : std::nullopt;
        }};
    return new AuditPage(state,
                         {.controller = std::make_unique<AuditController>(std::move(services)),
                          .open = pushLocation});
}

QWidget* buildAuditDetailPage(const RouterState& state)
{
    AuditReportController::Services services{
        AuditService(DioClient::instance()), LeaseTimers::qtTimers(),
        [](const QUrl& url) { return UiBridge::instance().openExternal(url); }};
    return new AuditDetailPage(
        state,
        {.controller = std::make_unique<AuditReportController>(
             std::move(services), RouteArgs::path(state, u"reportId"_s).value_or(QString()))});
}
