#include "app/app_modules.h"

#include "services/app_wide/service_locator.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/generic_list_widget_provider.h"
#include "state/widget_providers/analytics_widget_provider.h"
#include "state/widget_providers/calendar_queue_widget_provider.h"
#include "state/widget_providers/calendar_widget_provider.h"
#include "state/widget_providers/cash_position_widget_provider.h"
#include "state/widget_providers/competitors_widget_provider.h"
#include "state/widget_providers/constituency_heat_map_widget_provider.h"
#include "state/widget_providers/conversations_widget_provider.h"
#include "state/widget_providers/customers_widget_provider.h"
#include "state/widget_providers/decision_action_executions_widget_provider.h"
#include "state/widget_providers/engagement_queue_widget_provider.h"
#include "state/widget_providers/goals_widget_provider.h"
#include "state/widget_providers/inbox_queue_widget_provider.h"
#include "state/widget_providers/invoices_widget_provider.h"
#include "state/widget_providers/leads_funnel_widget_provider.h"
#include "state/widget_providers/mentions_dossier_widget_provider.h"
#include "state/widget_providers/messaging_queue_widget_provider.h"
#include "state/widget_providers/module_widget_provider.h"
#include "state/widget_providers/reviews_widget_provider.h"
#include "state/widget_providers/sequence_cohort_pulse_widget_provider.h"
#include "state/widget_providers/sm_activity_widget_provider.h"
#include "state/widget_providers/strategies_widget_provider.h"
#include "state/widget_providers/task_widget_provider.h"
#include "state/widget_providers/today_briefing_widget_provider.h"
#include "state/widget_providers/vendor_health_widget_provider.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/single_flight.h"

namespace {

struct State {
    bool initialized = false;
    SingleFlight<void> start;
    std::function<QCoro::Task<void>()> startHook;
};

State& state()
{
    static State s;
    return s;
}

// The sample businesses named by the floor-pulse cards of the demo workspaces.
const QString kSampleRestaurant = QStringLiteral("The Copper Pot");
const QString kSampleMall = QStringLiteral("Riverside Mall");
const QString kSampleHospital = QStringLiteral("St. Clare Hospital");
const QString kSampleSalon = QStringLiteral("Luxe Salon");

// Icons shared by several list cards.
constexpr char32_t kIconLiveFloor = WidgetGlyphs::cctv;
constexpr char32_t kIconDevelopments = WidgetGlyphs::newspaper;
constexpr char32_t kIconStock = WidgetGlyphs::package;

std::shared_ptr<WidgetProvider> list(const QString& moduleId, const QString& title, int priority,
                                     char32_t icon, const QString& itemNoun)
{
    return std::make_shared<GenericListWidgetProvider>(moduleId, title, priority, icon, itemNoun);
}

// The home dashboard's providers in registration order.
std::vector<std::shared_ptr<WidgetProvider>> cardProviders()
{
    const QString happeningAt = QStringLiteral("What's happening at ");
    return {
        std::make_shared<TaskWidgetProvider>(),
        std::make_shared<CalendarWidgetProvider>(),
        std::make_shared<CalendarQueueWidgetProvider>(),
        std::make_shared<TodayBriefingWidgetProvider>(),
        std::make_shared<AnalyticsWidgetProvider>(),
        std::make_shared<ConversationsWidgetProvider>(),
        std::make_shared<DecisionActionExecutionsWidgetProvider>(),
        std::make_shared<GoalsWidgetProvider>(),
        std::make_shared<StrategiesWidgetProvider>(),
        std::make_shared<CompetitorsWidgetProvider>(),
        std::make_shared<MentionsDossierWidgetProvider>(),
        std::make_shared<ConstituencyHeatMapWidgetProvider>(),
        std::make_shared<LeadsFunnelWidgetProvider>(),
        std::make_shared<SequenceCohortPulseWidgetProvider>(),
        std::make_shared<CustomersWidgetProvider>(),
        list(QStringLiteral("party_voter_concerns_inbox"), QStringLiteral("Voter Concerns Inbox"),
             14, WidgetGlyphs::inbox, QStringLiteral("issue categories")),
        list(QStringLiteral("party_issue_pulse"), QStringLiteral("Issue Pulse by Constituency"), 13,
             WidgetGlyphs::map, QStringLiteral("constituencies")),
        list(QStringLiteral("party_press_coverage"), QStringLiteral("Important Developments"), 12,
             kIconDevelopments, QStringLiteral("developments")),
        list(QStringLiteral("party_leader_spotlight"), QStringLiteral("Leader Spotlight"), 14,
             WidgetGlyphs::userRound, QStringLiteral("leaders")),
        list(QStringLiteral("marketing_signal"), QStringLiteral("Marketing Signal"), 13,
             WidgetGlyphs::megaphone, QStringLiteral("campaigns")),
        list(QStringLiteral("news_watch"), QStringLiteral("Stories to watch"), 9, kIconDevelopments,
             QStringLiteral("stories")),
        list(QStringLiteral("cloud_spend"), QStringLiteral("Cloud spend"), 11, WidgetGlyphs::cloud,
             QStringLiteral("things to look at")),
        list(QStringLiteral("workflow_progress_pulse"), QStringLiteral("Workflow progress"), 14,
             WidgetGlyphs::workflow, QStringLiteral("updates")),
        std::make_shared<EngagementQueueWidgetProvider>(),
        std::make_shared<MessagingQueueWidgetProvider>(),
        std::make_shared<ReviewsWidgetProvider>(),
        std::make_shared<InboxQueueWidgetProvider>(),
        std::make_shared<InvoicesWidgetProvider>(),
        std::make_shared<CashPositionWidgetProvider>(),
        std::make_shared<SmActivityWidgetProvider>(),
        std::make_shared<VendorHealthWidgetProvider>(),
        list(QStringLiteral("poultry_shed_pulse"), QStringLiteral("What's happening on the Farm"),
             16, kIconLiveFloor, QStringLiteral("sheds")),
        list(QStringLiteral("poultry_production"), QStringLiteral("Today's Production"), 14,
             WidgetGlyphs::egg, QStringLiteral("updates")),
        list(QStringLiteral("poultry_mortality"), QStringLiteral("Mortality & Health"), 14,
             WidgetGlyphs::heartPulse, QStringLiteral("updates")),
        list(QStringLiteral("poultry_pending_actions"), QStringLiteral("Pending Farm Actions"), 13,
             WidgetGlyphs::listChecks, QStringLiteral("actions")),
        list(QStringLiteral("poultry_inventory"), QStringLiteral("Feed & Raw Materials"), 12,
             kIconStock, QStringLiteral("items")),
        list(QStringLiteral("restaurant_floor_pulse"), happeningAt + kSampleRestaurant, 16,
             kIconLiveFloor, QStringLiteral("cameras")),
        list(QStringLiteral("restaurant_reservations"), QStringLiteral("Reservations Ahead"), 14,
             WidgetGlyphs::calendarClock, QStringLiteral("reservations")),
        list(QStringLiteral("restaurant_staff"), QStringLiteral("Kitchen & Service Staff"), 13,
             WidgetGlyphs::chefHat, QStringLiteral("staff")),
        list(QStringLiteral("restaurant_inventory"), QStringLiteral("Inventory & Wastage"), 12,
             WidgetGlyphs::archive, QStringLiteral("items")),
        list(QStringLiteral("restaurant_revenue"), QStringLiteral("Revenue Today"), 13,
             WidgetGlyphs::banknote, QStringLiteral("updates")),
        list(QStringLiteral("retail_floor_pulse"), happeningAt + kSampleMall, 16, kIconLiveFloor,
             QStringLiteral("cameras")),
        list(QStringLiteral("retail_footfall"), QStringLiteral("Live Footfall Pulse"), 15,
             WidgetGlyphs::footprints, QStringLiteral("segments")),
        list(QStringLiteral("retail_bills"), QStringLiteral("Today's Bills & Avg Ticket"), 14,
             kIconDevelopments, QStringLiteral("metrics")),
        list(QStringLiteral("retail_inventory"), QStringLiteral("Inventory Health"), 12,
             WidgetGlyphs::warehouse, QStringLiteral("items")),
        list(QStringLiteral("retail_attendance"), QStringLiteral("Staff Attendance"), 11,
             WidgetGlyphs::userCheck, QStringLiteral("updates")),
        list(QStringLiteral("hospital_ward_pulse"), happeningAt + kSampleHospital, 16,
             kIconLiveFloor, QStringLiteral("wards")),
        list(QStringLiteral("hospital_census"), QStringLiteral("Today's Census"), 14,
             WidgetGlyphs::bed, QStringLiteral("signals")),
        list(QStringLiteral("hospital_pharmacy_inventory"), QStringLiteral("Pharmacy Stock"), 12,
             kIconStock, QStringLiteral("items")),
        list(QStringLiteral("salon_floor_pulse"), happeningAt + kSampleSalon, 16,
             WidgetGlyphs::scissors, QStringLiteral("locations")),
        list(QStringLiteral("salon_daily_book"), QStringLiteral("Today's Book"), 14,
             WidgetGlyphs::bookOpen, QStringLiteral("signals")),
        list(QStringLiteral("salon_retail_shelf"), QStringLiteral("Retail Shelf"), 12,
             WidgetGlyphs::shoppingBag, QStringLiteral("items")),
    };
}

QCoro::Task<void> runStart()
{
    consolePrint(lcMain(), QStringLiteral("[AppModules] Initializing app modules..."));
    consolePrint(lcMain(), QStringLiteral("[AppModules] Creating WidgetOrchestrator..."));
    // The card cache (SQLite) opens on the orchestrator's first use, the home page's first
    // cards: the sign-in page, where this start runs too, has no use for it.
    auto orchestrator = std::make_unique<WidgetOrchestrator>();
    if (const auto hook = state().startHook) {
        co_await hook();
    }

    auto& locator = ServiceLocator::instance();
    locator.setWidgetOrchestrator(std::move(orchestrator));
    consolePrint(lcMain(),
                 QStringLiteral("[AppModules] ✅ WidgetOrchestrator created and registered"));

    consolePrint(lcMain(), QStringLiteral("[AppModules] Registering widget providers..."));
    auto& registered = locator.widgetOrchestrator();
    for (auto& provider : cardProviders()) {
        registered.registerProvider(std::move(provider));
    }
    consolePrint(lcMain(), QStringLiteral("[AppModules] ✅ Registered %1 widget providers")
                               .arg(registered.providers().size()));

    state().initialized = true;
    consolePrint(lcMain(), QStringLiteral("[AppModules] ✅ App modules initialized successfully"));
}

} // namespace

QCoro::Task<void> AppModules::initialize()
{
    if (state().initialized) {
        consolePrint(lcMain(), QStringLiteral("[AppModules] Already initialized, skipping"));
        co_return;
    }
    co_await state().start.run(&runStart);
}

void AppModules::setStartHookForTesting(std::function<QCoro::Task<void>()> hook)
{
    state().startHook = std::move(hook);
}

void AppModules::resetForTesting()
{
    state().initialized = false;
}
