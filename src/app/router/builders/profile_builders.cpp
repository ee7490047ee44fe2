#include "app/router/builders/profile_builders.h"

#include "app/router/page_results.h"
#include "models/playbook_library_entry.h"
#include "pages/memory/memory_page.h"
#include "pages/placeholder/route_args.h"
#include "services/rest/knowledge/tracking_service.h"
#include "services/rest/knowledge/memory_api.h"
#include "state/dashboard/home_card_requests.h"
#include "widgets/home_v2/memory_review_sheet.h"
#include "pages/profile/brand_kit_page.h"
#include "pages/profile/competitor_detail_page.h"
#include "pages/profile/competitors_page.h"
#include "pages/profile/instructions_page.h"
#include "pages/profile/help_hub_page.h"
#include "pages/profile/operates_subjects_page.h"
#include "pages/profile/playbook_library_page.h"
#include "pages/profile/widgets/competitors_section.h"
#include "pages/profile/playbooks_setup_page.h"
#include "pages/profile/profile_page.h"
#include "pages/profile/research_context_page.h"
#include "pages/profile/tracker_form_page.h"
#include "pages/profile/tracker_list_page.h"
#include "pages/profile/what_i_make_page.h"
#include "services/app_wide/entity_refresh_bus.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/dio_client.h"
#include "state/profile/brand_kit_list_controller.h"
#include "state/profile/competitor_detail_controller.h"
#include "state/profile/competitors_section_controller.h"
#include "state/profile/instructions_controller.h"
#include "state/profile/operates_subjects_controller.h"
#include "state/profile/playbooks_controller.h"
#include "state/profile/profile_controller.h"
#include "state/profile/research_context_controller.h"
#include "state/profile/supporter_pdf_controller.h"
#include "state/profile/tracker_form_controller.h"
#include "state/profile/what_i_make_controller.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"

#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// The names of the HelpTopic values, in their order.
constexpr std::array kHelpTopics{u"goalsStrategy", u"watching", u"dashboard",     u"checkIns",
                                 u"messaging",     u"office",   u"publishing",    u"teamSupporters",
                                 u"analytics",     u"ads",      u"personalizing", u"research",
                                 u"documents",     u"creating", u"accounts"};

std::optional<QString> helpTopicOf(const RouterState& state)
{
    const std::optional<QString> topic = RouteArgs::query(state, u"topic"_s);
    if (!topic) {
        return std::nullopt;
    }
    for (const char16_t* name : kHelpTopics) {
        if (*topic == QStringView(name)) {
            return *topic;
        }
    }
    return std::nullopt;
}

HelpHubPage::Environment helpHubEnvironment()
{
    HelpHubPage::Environment environment;
    environment.pdf = std::make_unique<SupporterPdfController>();
    environment.openExternal = [](const QUrl& url) {
        return UiBridge::instance().openExternal(url);
    };
    return environment;
}

std::optional<PlaybookLibraryEntry> entryOf(const RouterState& state)
{
    const auto* entry = state.extraAs<PlaybookLibraryEntry>();
    return entry ? std::optional<PlaybookLibraryEntry>(*entry) : std::nullopt;
}
} // namespace

QWidget* buildProfilePage(const RouterState& state)
{
    (void)state;
    ProfilePage::Environment environment;
    environment.competitors = [] {
        return std::make_unique<CompetitorsSectionController>(
            CompetitorService(DioClient::instance()));
    };
    environment.controller = [] { return std::make_unique<ProfileController>(); };
    return new ProfilePage(std::move(environment));
}

QWidget* buildResearchContextRoute(const RouterState& state)
{
    (void)state;
    return new ResearchContextRoute(std::make_unique<ResearchContextController>());
}

QWidget* buildResearchContextPage(const RouterState& state)
{
    (void)state;
    return new ResearchContextPage(std::make_unique<ResearchContextController>());
}

QWidget* buildPlaybooksSetupPage(const RouterState& state)
{
    PlaybooksSetupPage::Environment environment;
    if (RootStateHolders* holders = state.holders) {
        environment.composer = &holders->floatingComposer();
    }
    environment.refreshBus = &EntityRefreshBus::instance();
    environment.controller = [] {
        return std::make_unique<PlaybooksController>(&PlaybooksSetupPage::bucketFor);
    };
    return new PlaybooksSetupPage(std::move(environment));
}

QWidget* buildPlaybookLibraryPage(const RouterState& state)
{
    (void)state;
    return new PlaybookLibraryPage;
}

QWidget* buildPlaybookReadPage(const RouterState& state)
{
    return new PlaybookReadPage(RouteArgs::pathOr(state, u"tag"_s, QString()), entryOf(state));
}

QWidget* buildBrandKitPage(const RouterState& state)
{
    (void)state;
    BrandKitPage::Environment environment;
    environment.list = [] {
        return std::make_unique<BrandKitListController>(BrandKitRepository(DioClient::instance()));
    };
    return new BrandKitPage(BrandKitRepository(DioClient::instance()), std::move(environment));
}

QWidget* buildWhatIMakePage(const RouterState& state)
{
    (void)state;
    return new WhatIMakePage(std::make_unique<WhatIMakeController>(DioClient::instance()));
}

QWidget* buildHelpHubPage(const RouterState& state)
{
    const std::optional<QString> topic = helpTopicOf(state);
    return new HelpHubPage(std::nullopt, topic ? helpTopicFromName(*topic) : std::nullopt,
                           helpHubEnvironment());
}

QWidget* buildHelpHubItemsPage(const RouterState& state, const QString& itemType)
{
    (void)state;
    return new HelpHubPage(itemType == u"howTo"_s ? HelpCatalogue::HelpItemType::howTo
                                                  : HelpCatalogue::HelpItemType::prompt,
                           std::nullopt, helpHubEnvironment());
}

QWidget* buildMemoryPage(const RouterState& state)
{
    (void)state;
    MemoryPage::Environment environment;
    environment.controller = std::make_unique<MemoryController>(MemoryApi::instance());
    environment.review = [](QWidget* context, MemoryNote item) -> QCoro::Task<bool> {
        auto reviewing = showMemoryReviewSheet(context, item.content(), item.id(), item.title(),
                                               std::nullopt, HomeCardRequests::overServices());
        const std::optional<MemoryReviewResult> result = co_await std::move(reviewing);
        co_return result.has_value();
    };
    return new MemoryPage(std::move(environment));
}

QWidget* buildOperatesSubjectsPage(const RouterState& state)
{
    if (!state.holders) {
        return RouteArgs::placeholder(state, u"OperatesSubjectsPage"_s);
    }
    ScopeContextViewModel& scope = state.holders->scopeContext();
    OperatesSubjectsPage::Environment environment;
    environment.controller = [holder = &scope] {
        return std::make_unique<OperatesSubjectsController>(*holder);
    };
    return new OperatesSubjectsPage(scope, std::move(environment));
}

QWidget* buildCompetitorsPage(const RouterState& state)
{
    (void)state;
    return new CompetitorsPage(CompetitorService(DioClient::instance()));
}

QWidget* buildCompetitorDetailPage(const RouterState& state)
{
    CompetitorDetailPage::Environment environment;
    environment.controller = std::make_unique<CompetitorDetailController>(
        CompetitorService(DioClient::instance()),
        state.pathParameters.value(u"competitorUserId"_s));
    environment.openExternal = [](const QUrl& url) {
        return UiBridge::instance().openExternal(url);
    };
    return new CompetitorDetailPage(state, std::move(environment));
}

QWidget* buildTrackerListPage(const RouterState& state)
{
    TrackerListPage::Environment environment;
    environment.fetchPage = [](PaginationParams params, QString type) {
        return TrackingService::getTrackedItems(params, std::move(type));
    };
    environment.removeItem = [](QString itemId, QString type) {
        return TrackingService::deleteTrackedItem(std::move(itemId), std::move(type));
    };
    if (RootStateHolders* holders = state.holders) {
        environment.screenContext = [holders] { return &holders->activeScreenContext(); };
    }
    environment.openAddForm = [](QWidget* context, QString type) -> QCoro::Task<bool> {
        auto* form = new TrackerFormPage(std::make_unique<TrackerFormController>(std::move(type)));
        const std::optional<QVariant> added = co_await pushPageForResult(context, form);
        co_return added && added->toBool();
    };
    return new TrackerListPage(state.pathParameters.value(u"type"_s), std::move(environment));
}

QWidget* buildTrackerFormPage(const RouterState& state)
{
    return new TrackerFormPage(
        std::make_unique<TrackerFormController>(state.pathParameters.value(u"type"_s)));
}

QWidget* buildInstructionsRoute(const RouterState& state)
{
    return new InstructionsRoute(
        std::make_unique<InstructionsController>(state.pathParameters.value(u"key"_s)));
}
