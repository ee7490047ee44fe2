#include "support/await_task.h"
#include "support/json_metatype.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "models/home_widget.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/generic_list_widget_provider.h"
#include "state/widget_providers/analytics_widget_provider.h"
#include "state/widget_providers/calendar_queue_widget_provider.h"
#include "state/widget_providers/calendar_widget_provider.h"
#include "state/widget_providers/cash_position_widget_provider.h"
#include "state/widget_providers/constituency_heat_map_widget_provider.h"
#include "state/widget_providers/conversations_widget_provider.h"
#include "state/widget_providers/engagement_queue_widget_provider.h"
#include "state/widget_providers/inbox_queue_widget_provider.h"
#include "state/widget_providers/invoices_widget_provider.h"
#include "state/widget_providers/mentions_dossier_widget_provider.h"
#include "state/widget_providers/messaging_queue_widget_provider.h"
#include "state/widget_providers/reviews_widget_provider.h"
#include "state/widget_providers/sm_activity_widget_provider.h"
#include "state/widget_providers/today_briefing_widget_provider.h"
#include "state/widget_providers/vendor_health_widget_provider.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <tuple>

using Json = nlohmann::ordered_json;

namespace {

// The provider of a module: the typed ones by their module id, and three configured list
// modules.
std::shared_ptr<WidgetProvider> queueCardProviderFor(const QString& module)
{
    if (module == u"inbox_queue") {
        return std::make_shared<InboxQueueWidgetProvider>();
    }
    if (module == u"calendar_queue") {
        return std::make_shared<CalendarQueueWidgetProvider>();
    }
    if (module == u"today_briefing") {
        return std::make_shared<TodayBriefingWidgetProvider>();
    }
    if (module == u"engagement_queue") {
        return std::make_shared<EngagementQueueWidgetProvider>();
    }
    if (module == u"messaging_queue") {
        return std::make_shared<MessagingQueueWidgetProvider>();
    }
    if (module == u"reviews_queue") {
        return std::make_shared<ReviewsWidgetProvider>();
    }
    if (module == u"invoices") {
        return std::make_shared<InvoicesWidgetProvider>();
    }
    if (module == u"cash_position") {
        return std::make_shared<CashPositionWidgetProvider>();
    }
    if (module == u"vendor_health") {
        return std::make_shared<VendorHealthWidgetProvider>();
    }
    if (module == u"party_constituency_heat_map") {
        return std::make_shared<ConstituencyHeatMapWidgetProvider>();
    }
    if (module == u"analytics") {
        return std::make_shared<AnalyticsWidgetProvider>();
    }
    if (module == u"sm_activity") {
        return std::make_shared<SmActivityWidgetProvider>();
    }
    if (module == u"conversations") {
        return std::make_shared<ConversationsWidgetProvider>();
    }
    if (module == u"calendar") {
        return std::make_shared<CalendarWidgetProvider>();
    }
    if (module == u"mentions_dossier") {
        return std::make_shared<MentionsDossierWidgetProvider>();
    }
    if (module == u"restaurant_reservations") {
        return std::make_shared<GenericListWidgetProvider>(
            module, QStringLiteral("Reservations Ahead"), 14, char32_t(0xE304),
            QStringLiteral("reservations"));
    }
    if (module == u"hospital_census") {
        return std::make_shared<GenericListWidgetProvider>(module, QStringLiteral("Today's Census"),
                                                           14, char32_t(0xE2C1),
                                                           QStringLiteral("signals"));
    }
    if (module == u"news_watch") {
        return std::make_shared<GenericListWidgetProvider>(
            module, QStringLiteral("Stories to watch"), 9, char32_t(0xE348),
            QStringLiteral("stories"));
    }
    if (module == u"cloud_spend") {
        return std::make_shared<GenericListWidgetProvider>(module, QStringLiteral("Cloud spend"),
                                                           11, char32_t(0xE088),
                                                           QStringLiteral("things to look at"));
    }
    return std::make_shared<GenericListWidgetProvider>(module,
                                                       QStringLiteral("Feed & Raw Materials"), 12,
                                                       char32_t(0xE129), QStringLiteral("items"));
}

Json queueCardItems(int n)
{
    Json items = Json::array();
    for (int i = 0; i < n; ++i) {
        items.push_back(Json{{"title", "item"}});
    }
    return items;
}

Json queueCardStats(std::initializer_list<std::pair<const char*, Json>> stats)
{
    Json list = Json::array();
    for (const auto& [label, value] : stats) {
        list.push_back(Json{{"label", label}, {"value", value}});
    }
    return Json{{"kind", "statGrid"}, {"stats", list}};
}

} // namespace

// The list, queue, decision, activity and coverage cards, each over module data held by the
// registered orchestrator.
class TestQueueAndActivityCards final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The event lines are written in the default locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        ServiceLocator::instance().resetForTesting();
        WidgetFailureBus::instance().resetForTesting();
        auto made = std::make_unique<WidgetOrchestrator>(
            std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
        m_orchestrator = made.get();
        ServiceLocator::instance().setWidgetOrchestrator(std::move(made));
    }

    void cleanup()
    {
        ServiceLocator::instance().resetForTesting();
        WidgetFailureBus::instance().resetForTesting();
        QLocale::setDefault(QLocale::c());
    }

    void subtitlesOfTheModuleData_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");

        // Generic list cards.
        QTest::newRow("list items with a remainder")
            << "restaurant_reservations"
            << Json{{"previewItems", queueCardItems(5)}, {"previewRemainder", 7}}
            << "Reservations Ahead"
            << "Showing 5 of 12 reservations";
        QTest::newRow("list items without a remainder")
            << "restaurant_reservations"
            << Json{{"previewItems", queueCardItems(5)}, {"previewRemainder", 0}}
            << "Reservations Ahead"
            << "5 reservations";
        QTest::newRow("list stat grid")
            << "hospital_census"
            << Json{{"previewVisual",
                     queueCardStats({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}})}}
            << "Today's Census"
            << "4 signals";
        QTest::newRow("list analysis only")
            << "hospital_census" << Json{{"analysis", Json::object()}} << "Today's Census"
            << "Synthesis";
        QTest::newRow("heat map with a remainder")
            << "party_constituency_heat_map"
            << Json{{"previewItems", queueCardItems(3)}, {"previewRemainder", 2.7}}
            << "Constituency Heat Map"
            << "Showing 3 of 5 constituencies";

        // Queue and decision cards.
        QTest::newRow("inbox headline trimmed")
            << "inbox_queue" << Json{{"analysis", {{"headline", "  3 urgent threads  "}}}}
            << "Inbox queue"
            << "3 urgent threads";
        QTest::newRow("inbox blank headline counts items")
            << "inbox_queue"
            << Json{{"analysis", {{"headline", "  "}}}, {"previewItems", queueCardItems(2)}}
            << "Inbox queue"
            << "2 emails ready for your decision";
        QTest::newRow("calendar decision, one")
            << "calendar_queue" << Json{{"previewItems", queueCardItems(1)}} << "Calendar decisions"
            << "1 calendar decision ready";
        QTest::newRow("briefing blank title")
            << "today_briefing" << Json{{"title", "   "}, {"previewItems", queueCardItems(1)}}
            << "Today"
            << "1 block today";
        QTest::newRow("briefing own title")
            << "today_briefing" << Json{{"title", " Tuesday "}, {"analysis", Json::object()}}
            << "Tuesday"
            << "Nothing scheduled";
        QTest::newRow("messages: an empty queue counts the preview")
            << "messaging_queue"
            << Json{{"actionQueue", {{"items", Json::array()}}},
                    {"previewItems", queueCardItems(3)}}
            << "Direct Messages"
            << "3 messages · proposed replies ready";
        QTest::newRow("messages: queue items win")
            << "messaging_queue"
            << Json{{"actionQueue", {{"items", queueCardItems(2)}}},
                    {"previewItems", queueCardItems(3)}}
            << "Direct Messages"
            << "2 messages · proposed replies ready";
        QTest::newRow("comments, one")
            << "engagement_queue" << Json{{"actionQueue", {{"items", queueCardItems(1)}}}}
            << "Public Comments"
            << "1 comment · proposed replies ready";
        QTest::newRow("reviews with empty data") << "reviews_queue" << Json::object() << "Reviews"
                                                 << "All caught up";
        QTest::newRow("invoices overdue stat")
            << "invoices" << Json{{"previewVisual", queueCardStats({{"Overdue · 30+ days", "3"}})}}
            << "Invoices"
            << "3 overdue";
        QTest::newRow("invoices overdue stat without value")
            << "invoices" << Json{{"previewVisual", queueCardStats({{"Overdue · 30+ days", ""}})}}
            << "Invoices"
            << "Overdue · 30+ days";
        QTest::newRow("invoices overdue without middle dot is passed over")
            << "invoices"
            << Json{{"previewVisual", queueCardStats({{"Overdue", "4"}})},
                    {"actionQueue", {{"items", queueCardItems(2)}}}}
            << "Invoices"
            << "2 invoices waiting for your decision";
        QTest::newRow("invoices synthesis on empty")
            << "invoices" << Json{{"actionQueue", {{"synthesisOnEmpty", " All paid up. "}}}}
            << "Invoices"
            << "All paid up.";
        QTest::newRow("invoices nothing waiting")
            << "invoices" << Json{{"actionQueue", Json::object()}} << "Invoices"
            << "Nothing waiting on your decision here right now.";
        QTest::newRow("invoices due soon")
            << "invoices" << Json{{"previewItems", queueCardItems(2)}} << "Invoices"
            << "2 due in the next 7 days";
        QTest::newRow("cash position first item")
            << "cash_position"
            << Json{{"previewItems", Json::array({{{"title", "T"}, {"subtitle", "S"}}})}}
            << "Cash Position"
            << "S";
        QTest::newRow("cash position net position after an em dash")
            << "cash_position"
            << Json{{"previewVisual",
                     queueCardStats({{"Net position", "—"}, {"Net position", "+4,200"}})}}
            << "Cash Position"
            << "Net position +4,200";
        QTest::newRow("vendors broken")
            << "vendor_health"
            << Json{{"previewVisual",
                     queueCardStats({{"healthy", "5"}, {"attention", "0"}, {"broken", "2"}})}}
            << "Vendor Health"
            << "2 accounts broken";
        QTest::newRow("vendors attention")
            << "vendor_health"
            << Json{{"previewVisual",
                     queueCardStats({{"Healthy", "5"}, {"attention", "1"}, {"broken", "0"}})}}
            << "Vendor Health"
            << "1 account needs attention";
        QTest::newRow("vendors both")
            << "vendor_health"
            << Json{{"previewVisual", queueCardStats({{"attention", "2"}, {"broken", " +1 "}})}}
            << "Vendor Health"
            << "1 broken · 2 need attention";
        QTest::newRow("vendor value with a decimal point counts 0")
            << "vendor_health"
            << Json{{"previewVisual", queueCardStats({{"healthy", 3}, {"broken", "2.5"}})}}
            << "Vendor Health"
            << "3 accounts healthy";

        // Activity and coverage cards.
        QTest::newRow("analytics counts")
            << "analytics"
            << Json{{"summary", {{"totalEngagement", 2500}, {"growthRate", 3.26}}},
                    {"totalFollowers", 980}}
            << "Social Media Analytics"
            << "980 followers · 2.5K engagement · +3.3%";
        QTest::newRow("analytics headline as sent")
            << "analytics" << Json{{"analysis", {{"headline", "  Reach doubled  "}}}}
            << "Social Media Analytics"
            << "  Reach doubled  ";
        QTest::newRow("analytics blank headline, no growth")
            << "analytics"
            << Json{{"analysis", {{"headline", "   "}}},
                    {"summary", {{"totalEngagement", 10}, {"growthRate", -1}}}}
            << "Social Media Analytics"
            << "10 engagement";
        QTest::newRow("analytics nothing")
            << "analytics" << Json::object() << "Social Media Analytics"
            << "No reach data yet";
        QTest::newRow("activity week")
            << "sm_activity"
            << Json{{"previewItems", queueCardItems(2)},
                    {"totalImpressionsThisWeek", 15300},
                    {"weeklyDeltaPct", -4}}
            << "Your SM Activity"
            << "2 recent posts · 15.3K views this week · -4% vs last week";
        QTest::newRow("activity millions")
            << "sm_activity" << Json{{"totalImpressionsThisWeek", 2500000}, {"weeklyDeltaPct", 5}}
            << "Your SM Activity"
            << "2.5M views this week · +5% vs last week";
        QTest::newRow("activity quiet")
            << "sm_activity" << Json{{"weeklyDeltaPct", 5}} << "Your SM Activity"
            << "Quiet week — nothing posted in the last 7 days";
        QTest::newRow("developments parts")
            << "conversations" << Json{{"tweetCount", 2}, {"newsCount", 1}, {"youtubeCount", 0}}
            << "Important Developments"
            << "2 posts · 1 news story";
        QTest::newRow("developments total differs")
            << "conversations"
            << Json{{"tweetCount", 2}, {"newsCount", 1}, {"developmentsCount", 5}}
            << "Important Developments"
            << "5 developments";
        QTest::newRow("developments quiet")
            << "conversations" << Json::object() << "Important Developments"
            << "Quiet right now · nothing new in the last 24h";
        QTest::newRow("events overdue only")
            << "calendar" << Json{{"upcomingEventsCount", 0}, {"overdueCount", 2}}
            << "Upcoming Events"
            << "0 events • 2 overdue";
        QTest::newRow("events one")
            << "calendar" << Json{{"upcomingEventsCount", 1}} << "Upcoming Events"
            << "1 event";
        QTest::newRow("mentions one")
            << "mentions_dossier"
            << Json{{"hasReport", true}, {"latestReport", {{"totalMentions", 1}}}}
            << "Mentions Dossier"
            << "1 mention";
        QTest::newRow("mentions counters")
            << "mentions_dossier"
            << Json{{"hasReport", true},
                    {"latestReport",
                     {{"totalMentions", 40},
                      {"counters",
                       {{"urgent", 2}, {"bySentiment", {{"negative", 0}, {"positive", 3}}}}}}}}
            << "Mentions Dossier"
            << "40 mentions · 2 urgent · 3 pos";
        QTest::newRow("mentions by platform")
            << "mentions_dossier"
            << Json{{"hasReport", true},
                    {"latestReport",
                     {{"totalMentions", 40},
                      {"counters", {{"urgent", 0}}},
                      {"byPlatform", {{"x", 5}, {"news", 12}, {"blogs", 0}}}}}}
            << "Mentions Dossier"
            << "40 mentions • news 12 · x 5";
        QTest::newRow("mentions in progress")
            << "mentions_dossier" << Json{{"hasReport", false}, {"pendingReport", Json::object()}}
            << "Mentions Dossier — In Progress"
            << "Dossier in progress";
        QTest::newRow("mentions subject and date")
            << "mentions_dossier"
            << Json{{"hasReport", true},
                    {"latestReport",
                     {{"subjectName", "Road repairs"},
                      {"completedAt", "2024-11-05T08:00:00Z"},
                      {"totalMentions", 0}}}}
            << "Mentions of Road repairs — 2024-11-05"
            << "No mentions found in this period";
        QTest::newRow("mentions subject, unreadable date")
            << "mentions_dossier"
            << Json{{"hasReport", true},
                    {"latestReport", {{"subjectName", "Road repairs"}, {"completedAt", "soon"}}}}
            << "Mentions of Road repairs"
            << "No mentions found in this period";
    }
    void subtitlesOfTheModuleData()
    {
        QFETCH(QString, module);
        QFETCH(Json, data);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const auto cards = cardsOf(module, data);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().title(), title);
        QCOMPARE(cards.first().subtitle(), std::optional(subtitle));
    }

    // Card id, band, colour, route, icon drawing and dismissibility of each card.
    void fixedValuesOfEachCard_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("band");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("iconAsset");
        QTest::addColumn<bool>("dismissible");
        const Json items{{"previewItems", queueCardItems(1)}};
        QTest::newRow("generic high") << "poultry_inventory" << items << "poultry_inventory"
                                      << "high" << 0xFFD97548u << ""
                                      << "" << true;
        QTest::newRow("generic 11 is medium") << "cloud_spend" << items << "cloud_spend"
                                              << "medium" << 0xFFD97548u << ""
                                              << "" << true;
        QTest::newRow("generic 9 is medium") << "news_watch" << items << "news_watch"
                                             << "medium" << 0xFFD97548u << ""
                                             << "" << true;
        QTest::newRow("heat map") << "party_constituency_heat_map" << items
                                  << "party_constituency_heat_map"
                                  << "high" << 0xFFD97548u << ""
                                  << "assets/icons/region.svg" << false;
        QTest::newRow("inbox") << "inbox_queue" << items << "inbox_queue"
                               << "high" << 0xFFD97548u << "/approvals?lens=email"
                               << "" << true;
        QTest::newRow("calendar decisions") << "calendar_queue" << items << "calendar_queue"
                                            << "high" << 0xFFD97548u << "/approvals?lens=calendar"
                                            << "assets/icons/calendar.svg" << true;
        // The day view has no page: the card opens the calendar.
        QTest::newRow("briefing opens the calendar")
            << "today_briefing" << items << "today_briefing"
            << "medium" << 0xFFD97548u << "/calendar"
            << "assets/icons/calendar.svg" << true;
        QTest::newRow("invoices") << "invoices" << items << "invoices"
                                  << "high" << 0xFFD97548u << ""
                                  << "" << true;
        QTest::newRow("cash") << "cash_position" << items << "cash_position"
                              << "high" << 0xFFD97548u << ""
                              << "" << true;
        QTest::newRow("vendors healthy")
            << "vendor_health" << Json{{"previewVisual", queueCardStats({{"healthy", "1"}})}}
            << "vendor_health"
            << "medium" << 0xFF0F7B0Fu << "/settings/accounts"
            << "assets/icons/social-media.svg" << true;
        QTest::newRow("vendors attention amber")
            << "vendor_health" << Json{{"previewVisual", queueCardStats({{"attention", "1"}})}}
            << "vendor_health"
            << "medium" << 0xFFCA5D00u << "/settings/accounts"
            << "assets/icons/social-media.svg" << true;
        QTest::newRow("vendors broken red")
            << "vendor_health"
            << Json{{"previewVisual", queueCardStats({{"attention", "2"}, {"broken", "1"}})}}
            << "vendor_health"
            << "medium" << 0xFFE53E3Eu << "/settings/accounts"
            << "assets/icons/social-media.svg" << true;
        QTest::newRow("analytics") << "analytics" << items << "analytics_engagement"
                                   << "medium" << 0xFF0F7B0Fu << "/analytics"
                                   << "assets/icons/trending_up.svg" << true;
        QTest::newRow("activity") << "sm_activity" << items << "sm_activity_recent"
                                  << "medium" << 0xFF0078D4u << "/analytics"
                                  << "" << true;
        QTest::newRow("developments") << "conversations" << items << "conversations_new"
                                      << "medium" << 0xFF0078D4u << "/updates"
                                      << "assets/icons/conversation.svg" << true;
        QTest::newRow("events") << "calendar" << items << "calendar_upcoming"
                                << "medium" << 0xFF0078D4u << "/calendar"
                                << "assets/icons/calendar.svg" << true;
        QTest::newRow("mentions without report id")
            << "mentions_dossier" << Json{{"pendingReport", Json::object()}}
            << "mentions_dossier_latest"
            << "medium" << 0xFF0078D4u << "/mentions/current"
            << "assets/icons/mentions.svg" << true;
        QTest::newRow("mentions report id encoded")
            << "mentions_dossier"
            << Json{{"hasReport", true}, {"latestReport", {{"id", "r/1 ?x"}, {"totalMentions", 1}}}}
            << "mentions_dossier_latest"
            << "medium" << 0xFF0078D4u << "/mentions/reports/r%2F1%20%3Fx"
            << "assets/icons/mentions.svg" << true;
    }
    void fixedValuesOfEachCard()
    {
        QFETCH(QString, module);
        QFETCH(Json, data);
        QFETCH(QString, id);
        QFETCH(QString, band);
        QFETCH(quint32, colour);
        QFETCH(QString, route);
        QFETCH(QString, iconAsset);
        QFETCH(bool, dismissible);
        const auto cards = cardsOf(module, data);
        QCOMPARE(cards.size(), 1);
        const HomeWidget& card = cards.first();
        QCOMPARE(card.id(), id);
        QCOMPARE(widgetPriorityName(card.priority()), band);
        QCOMPARE(card.color(), colour);
        QCOMPARE(card.actionRoute().value_or(QString()), route);
        QCOMPARE(card.iconAsset().value_or(QString()), iconAsset);
        QCOMPARE(card.isDismissible(), dismissible);
        QCOMPARE(card.type(), WidgetType::info);
        QVERIFY(card.icon() != 0);
    }

    void descriptionsOfTheActivityCards_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("description");
        QTest::newRow("analytics one platform")
            << "analytics"
            << Json{{"platforms", Json::array({{{"platform", "facebook"},
                                                {"metrics", {{"engagement", 1200}}}}})}}
            << "📘 Facebook: 1.2K";
        QTest::newRow("analytics first three platforms")
            << "analytics"
            << Json{{"platforms",
                     Json::array({{{"platform", "twitter"}},
                                  {{"metrics", {{"engagement", 5}}}},
                                  {{"platform", "tiktok"}, {"metrics", Json::object()}},
                                  {{"platform", "facebook"}}})}}
            << "🐦 Twitter: 0\n📱 Platform: 5\n📱 Tiktok: 0";
        QTest::newRow("analytics no platforms")
            << "analytics" << Json::object() << "Your social media performance summary";
        QTest::newRow("activity platform names")
            << "sm_activity"
            << Json{{"platforms", Json::array({{{"platform", "LINKEDIN"}, {"postsThisWeek", 1}},
                                               {{"platform", "tiktok"}, {"postsThisWeek", 3}},
                                               {{"postsThisWeek", 0}}})}}
            << "LinkedIn: 1 post this week\nTiktok: 3 posts this week\nPlatform: 0 posts this week";
        QTest::newRow("activity no platforms")
            << "sm_activity" << Json::object() << "No posts tracked yet";
        QTest::newRow("developments lines")
            << "conversations"
            << Json{{"recent", Json::array({{{"title", "A"}, {"source", "Twitter-Trend"}},
                                            {{"title", "B"}, {"source", "news"}},
                                            {{"source", "youtube"}},
                                            {{"title", "D"}}})}}
            << "🐦 A\n📰 B\n🎬 Untitled development";
        QTest::newRow("developments none")
            << "conversations" << Json::object() << "Nothing new in the last 24 hours";
        QTest::newRow("event meeting in UTC")
            << "calendar"
            << Json{{"upcomingEventsCount", 1},
                    {"upcomingEvents", Json::array({{{"title", "Board call"},
                                                     {"eventType", "MEETING"},
                                                     {"startDate", "2024-05-03T14:30:00Z"}}})}}
            << "📅 Board call - May 3, 2:30 PM";
        QTest::newRow("event start that does not read")
            << "calendar"
            << Json{{"upcomingEvents", Json::array({{{"title", "Board call"},
                                                     {"eventType", "MEETING"},
                                                     {"startDate", "next week"}}})}}
            << "📅 Board call";
        QTest::newRow("event untitled, not a meeting")
            << "calendar" << Json{{"upcomingEvents", Json::array({Json::object()})}}
            << "📌 Untitled event";
        QTest::newRow("events none") << "calendar" << Json::object() << "";
    }
    void descriptionsOfTheActivityCards()
    {
        QFETCH(QString, module);
        QFETCH(Json, data);
        QFETCH(QString, description);
        const auto cards = cardsOf(module, data);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().description(), std::optional(description));
    }

    void whenACardIsOffered_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<Json>("data");
        QTest::addColumn<bool>("offered");
        QTest::newRow("list without items, stats or analysis")
            << "restaurant_reservations" << Json{{"previewItems", Json::array()}} << false;
        QTest::newRow("list stat grid without stats")
            << "hospital_census"
            << Json{{"previewVisual", {{"kind", "statGrid"}, {"stats", Json::array()}}}} << false;
        QTest::newRow("list visual of another kind")
            << "hospital_census"
            << Json{{"previewVisual", {{"kind", "list"}, {"stats", Json::array({1, 2})}}}} << false;
        QTest::newRow("heat map analysis without items")
            << "party_constituency_heat_map" << Json{{"analysis", Json::object()}} << false;
        QTest::newRow("calendar decisions, analysis not a map")
            << "calendar_queue" << Json{{"analysis", "x"}} << false;
        QTest::newRow("comments without queue or items")
            << "engagement_queue" << Json{{"previewItems", Json::array()}} << false;
        QTest::newRow("comments, an empty queue")
            << "engagement_queue" << Json{{"actionQueue", Json::object()}} << true;
        QTest::newRow("vendors without a stat grid")
            << "vendor_health" << Json{{"previewVisual", {{"kind", "list"}}}} << false;
        QTest::newRow("mentions without report")
            << "mentions_dossier" << Json{{"hasReport", false}} << false;
        QTest::newRow("analytics with empty data") << "analytics" << Json::object() << true;
    }
    void whenACardIsOffered()
    {
        QFETCH(QString, module);
        QFETCH(Json, data);
        QFETCH(bool, offered);
        const auto provider = queueCardProviderFor(module);
        m_orchestrator->registerProvider(provider);
        saveModule(module, data);
        // Fills the orchestrator's memory from the cache.
        std::ignore =
            TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
        const ModuleData held = m_orchestrator->getModuleData(module);
        QCOMPARE(TestAwait::awaitTask(provider->hasWidgets(held)), offered);
        QCOMPARE(TestAwait::awaitTask(provider->getWidgets(held)).size(), offered ? 1 : 0);
    }

    void withoutModuleDataNoCardIsOffered_data()
    {
        QTest::addColumn<QString>("module");
        for (const char* module :
             {"restaurant_reservations", "party_constituency_heat_map", "inbox_queue",
              "reviews_queue", "invoices", "cash_position", "analytics", "sm_activity",
              "conversations", "calendar", "mentions_dossier"}) {
            QTest::newRow(module) << QString::fromLatin1(module);
        }
    }
    void withoutModuleDataNoCardIsOffered()
    {
        QFETCH(QString, module);
        const auto provider = queueCardProviderFor(module);
        m_orchestrator->registerProvider(provider);
        QVERIFY(!TestAwait::awaitTask(provider->hasWidgets(m_orchestrator->getModuleData(module))));
        QVERIFY(TestAwait::awaitTask(provider->getWidgets(m_orchestrator->getModuleData(module)))
                    .isEmpty());
    }

    // A value of the wrong kind costs that module its card and is announced once; the other
    // cards still show.
    void aMalformedCardIsSkippedAndReported_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<Json>("data");
        QTest::newRow("list items not a list")
            << "restaurant_reservations" << Json{{"previewItems", "x"}};
        QTest::newRow("list remainder not a number")
            << "restaurant_reservations"
            << Json{{"previewItems", queueCardItems(1)}, {"previewRemainder", "7"}};
        QTest::newRow("list stats not a list")
            << "hospital_census" << Json{{"previewVisual", {{"kind", "statGrid"}, {"stats", 4}}}};
        QTest::newRow("headline not a text")
            << "inbox_queue" << Json{{"analysis", {{"headline", 3}}}};
        QTest::newRow("briefing title not a text")
            << "today_briefing" << Json{{"title", 1}, {"previewItems", queueCardItems(1)}};
        QTest::newRow("queue items not a list")
            << "messaging_queue" << Json{{"actionQueue", {{"items", "x"}}}};
        QTest::newRow("synthesis not a text")
            << "invoices" << Json{{"actionQueue", {{"synthesisOnEmpty", 2}}}};
        QTest::newRow("cash first item not a map")
            << "cash_position" << Json{{"previewItems", Json::array({3})}};
        QTest::newRow("cash visual not a map") << "cash_position" << Json{{"previewVisual", 3}};
        QTest::newRow("vendor label not a text")
            << "vendor_health"
            << Json{{"previewVisual",
                     {{"kind", "statGrid"}, {"stats", Json::array({{{"label", 1}}})}}}};
        QTest::newRow("analytics summary not a map")
            << "analytics" << Json{{"summary", Json::array()}};
        QTest::newRow("analytics engagement not whole")
            << "analytics"
            << Json{{"platforms", Json::array({{{"metrics", {{"engagement", 1.5}}}}})}};
        QTest::newRow("developments entry not a map")
            << "conversations" << Json{{"recent", Json::array({"x"})}};
        QTest::newRow("events count not whole") << "calendar" << Json{{"upcomingEventsCount", 2.5}};
        QTest::newRow("event start not a text")
            << "calendar" << Json{{"upcomingEvents", Json::array({{{"startDate", 5}}})}};
        QTest::newRow("pending report not a map")
            << "mentions_dossier" << Json{{"pendingReport", "soon"}};
        QTest::newRow("has report not a flag") << "mentions_dossier" << Json{{"hasReport", 1}};
        QTest::newRow("platform count not a number")
            << "mentions_dossier"
            << Json{{"hasReport", true},
                    {"latestReport", {{"totalMentions", 3}, {"byPlatform", {{"x", "5"}}}}}};
    }
    void aMalformedCardIsSkippedAndReported()
    {
        QFETCH(QString, module);
        QFETCH(Json, data);
        m_orchestrator->registerProvider(queueCardProviderFor(module));
        m_orchestrator->registerProvider(queueCardProviderFor(QStringLiteral("reviews_queue")));
        saveModule(module, data);
        saveModule(QStringLiteral("reviews_queue"), Json::object());
        QSignalSpy spy(&WidgetFailureBus::instance(), &WidgetFailureBus::failureAnnounced);
        const auto cards =
            TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().id(), QStringLiteral("reviews_queue"));
        QCOMPARE(spy.size(), 1);
    }

    // A tap or a dismissal writes the typed provider's line only; a list card writes none.
    void tapsAndDismissalsWriteOnlyTheProvidersLine()
    {
        m_orchestrator->registerProvider(queueCardProviderFor(QStringLiteral("inbox_queue")));
        m_orchestrator->registerProvider(queueCardProviderFor(QStringLiteral("news_watch")));
        MessageCapture capture;
        TestAwait::awaitTask(m_orchestrator->handleWidgetTap(QStringLiteral("inbox_queue")));
        TestAwait::awaitTask(m_orchestrator->handleWidgetTap(QStringLiteral("news_watch")));
        TestAwait::awaitTask(m_orchestrator->dismissWidget(QStringLiteral("news_watch")));
        TestAwait::awaitTask(m_orchestrator->dismissWidget(QStringLiteral("inbox_queue")));
        QStringList providerLines;
        for (const QString& line : capture.lines) {
            if (line.contains(QStringLiteral("Widget tapped")) ||
                line.contains(QStringLiteral("Widget dismissed"))) {
                providerLines.append(line);
            }
        }
        QCOMPARE(
            providerLines,
            (QStringList{QStringLiteral("[InboxQueueProvider] Widget tapped: inbox_queue"),
                         QStringLiteral("[InboxQueueProvider] Widget dismissed: inbox_queue")}));
    }

    void cardsOfTheSameModuleIdResolveToTheirOwner()
    {
        m_orchestrator->registerProvider(queueCardProviderFor(QStringLiteral("calendar")));
        m_orchestrator->registerProvider(queueCardProviderFor(QStringLiteral("calendar_queue")));
        saveModule(QStringLiteral("calendar"), Json::object());
        saveModule(QStringLiteral("calendar_queue"), Json{{"previewItems", queueCardItems(2)}});
        const auto cards =
            TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0).id(), QStringLiteral("calendar_queue"));
        QCOMPARE(cards.at(1).id(), QStringLiteral("calendar_upcoming"));
    }

private:
    void saveModule(const QString& module, const Json& data)
    {
        TestAwait::awaitTask(
            m_orchestrator->cache().saveModuleData(module, data, Timestamp::now(), QString()));
    }

    QList<HomeWidget> cardsOf(const QString& module, const Json& data)
    {
        m_orchestrator->registerProvider(queueCardProviderFor(module));
        saveModule(module, data);
        return TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
    }

    WidgetOrchestrator* m_orchestrator = nullptr;
};

KELD_TEST(TestQueueAndActivityCards);

#include "tst_queue_and_activity_cards.moc"
