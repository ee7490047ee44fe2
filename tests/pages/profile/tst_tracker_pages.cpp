#include "support/finish_animations.h"
#include "support/await_task.h"
#include "support/replies_read.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "models/post_insights.h"
#include "models/tracked_item_text.h"
#include "pages/profile/cards/social_profile_card.h"
#include "pages/profile/tracked_page_detail_page.h"
#include "pages/profile/tracker_form_page.h"
#include "pages/profile/tracker_list_page.h"
#include "pages/profile/widgets/post_insights_sheet.h"
#include "services/rest/knowledge/tracking_service.h"
#include "state/navigation_sink.h"
#include "state/active_screen_context.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_draggable_sheet.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/morvesta_card.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/pagination/paginated_list_view.h"
#include "widgets/social/post_card.h"
#include "widgets/social/social_post_list_view.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using TrackedItemText::SocialPlatform;

namespace TrackerPagesTest {

JsonObject record(ordered_json json)
{
    return JsonObject(std::move(json));
}

// A page of `count` twitter accounts numbered from `first`, with the pagination envelope.
FakeService::Reply accountsPage(int first, int count, bool hasNext)
{
    ordered_json items = ordered_json::array();
    for (int i = first; i < first + count; ++i) {
        items.push_back({{"id", "t" + std::to_string(i)},
                         {"name", "Account " + std::to_string(i)},
                         {"screen_name", "acct" + std::to_string(i)},
                         {"description", "Tracked account number " + std::to_string(i)}});
    }
    return FakeService::Reply::json({{"data",
                                      {{"items", items},
                                       {"pagination",
                                        {{"page", first / 20 + 1},
                                         {"limit", 20},
                                         {"total", 200},
                                         {"totalPages", 10},
                                         {"hasNext", hasNext},
                                         {"hasPrevious", first > 0}}}}}});
}

ElegantDialogSurface* dialogIn(OverlayHost* host)
{
    ElegantDialogSurface* dialog = nullptr;
    (void)QTest::qWaitFor([&] { return (dialog = host->findChild<ElegantDialogSurface*>()); },
                          2000);
    return dialog;
}

void typeInto(ElegantTextField* field, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    if (line) {
        line->setFocus();
        QTest::keyClicks(line, text);
    } else {
        field->setText(text);
    }
}

QStringList labelTexts(const QWidget* root, const QString& name)
{
    QStringList out;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>(name)) {
        out.append(label->text());
    }
    return out;
}

// The page with the service calls its route builder gives it.
TrackerListPage::Environment withService(TrackerListPage::Environment environment = {})
{
    environment.fetchPage = [](PaginationParams params, QString type) {
        return TrackingService::getTrackedItems(params, std::move(type));
    };
    environment.removeItem = [](QString itemId, QString type) {
        return TrackingService::deleteTrackedItem(std::move(itemId), std::move(type));
    };
    return environment;
}

} // namespace TrackerPagesTest

class TestTrackerPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
    }

    void cleanup() { m_fixture.tearDown(); }

    void normalize_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("stats");
        QTest::newRow("twitter without a name shows the handle")
            << QByteArray(R"({"name":"","screen_name":"acme"})") << int(SocialPlatform::twitter)
            << "@acme"
            << "<none>"
            << "<none>";
        QTest::newRow("twitter with a name")
            << QByteArray(R"({"name":"Acme","screen_name":"acme"})") << int(SocialPlatform::twitter)
            << "Acme"
            << "@acme"
            << "<none>";
        QTest::newRow("twitter with neither key")
            << QByteArray("{}") << int(SocialPlatform::twitter) << "@"
            << "<none>"
            << "<none>";
        QTest::newRow("instagram without a name keeps the raw count")
            << QByteArray(R"({"username":"rua","followerCount":1234})")
            << int(SocialPlatform::instagram) << "@rua"
            << "<none>"
            << "Followers: 1234";
        QTest::newRow("facebook count subtitle")
            << QByteArray(R"({"name":"Rua Page","followerCount":12})")
            << int(SocialPlatform::facebook) << "Rua Page"
            << "Followers: 12"
            << "<none>";
        QTest::newRow("youtube subscribers")
            << QByteArray(R"({"title":"Rua TV","subscriberCount":"9"})")
            << int(SocialPlatform::youtube) << "Rua TV"
            << "Subscribers: 9"
            << "<none>";
    }

    void normalize()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, platform);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, stats);
        const TrackedItemText::NormalizedProfile profile = TrackedItemText::normalize(
            TrackerPagesTest::record(ordered_json::parse(json.toStdString())),
            SocialPlatform(platform));
        QCOMPARE(profile.title, title);
        QCOMPARE(profile.subtitle.value_or(QStringLiteral("<none>")), subtitle);
        QCOMPARE(profile.statsLine.value_or(QStringLiteral("<none>")), stats);
    }

    // The header figures: formatCount above 0, the value's own text otherwise; the Followers
    // subtitle moves into the figures.
    void headerFigures()
    {
        const JsonObject instagram = TrackerPagesTest::record(
            {{"username", "rua"}, {"followerCount", 1200}, {"postCount", 0}});
        QCOMPARE(TrackedItemText::headerStats(instagram, SocialPlatform::instagram),
                 (QList<std::pair<QString, QString>>{{"Followers", "1.2K"}, {"Posts", "0"}}));
        const JsonObject facebook = TrackerPagesTest::record(
            {{"name", "Rua"}, {"followerCount", "lots"}, {"likeCount", 2500000}});
        QCOMPARE(TrackedItemText::headerStats(facebook, SocialPlatform::facebook),
                 (QList<std::pair<QString, QString>>{{"Followers", "lots"}, {"Fans", "2.5M"}}));
        QVERIFY(!TrackedItemText::headerShowsSubtitle(QStringLiteral("Followers: 12")));
        QVERIFY(TrackedItemText::headerShowsSubtitle(QStringLiteral("Rua Bakery")));
    }

    // 120 characters fold nothing; 121 fold behind "more", and a tap shows "less".
    void descriptionToggle_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("120 characters") << 120 << false;
        QTest::newRow("121 characters") << 121 << true;
    }

    void descriptionToggle()
    {
        QFETCH(int, length);
        QFETCH(bool, toggle);
        SocialProfileCard::Options options;
        options.profile = TrackerPagesTest::record(
            {{"name", "Rua"}, {"description", std::string(std::size_t(length), 'a')}});
        options.platform = SocialPlatform::facebook;
        SocialProfileCard card(options);
        auto* button = card.findChild<QAbstractButton*>(QStringLiteral("descriptionToggle"));
        QCOMPARE(button != nullptr, toggle);
        if (!button) {
            return;
        }
        QCOMPARE(button->accessibleName(), QStringLiteral("Show more"));
        button->click();
        QVERIFY(card.isExpanded());
        QTRY_VERIFY(card.findChild<QAbstractButton*>(QStringLiteral("descriptionToggle")) &&
                    card.findChild<QAbstractButton*>(QStringLiteral("descriptionToggle"))
                            ->accessibleName() == QStringLiteral("Show less"));
        // A line break folds too; Twitter never folds its description.
        QVERIFY(TrackedItemText::showsDescriptionToggle(QStringLiteral("a\nb"), false));
        QVERIFY(!TrackedItemText::hasExpandableDescription(SocialPlatform::twitter,
                                                           QStringLiteral("x")));
    }

    void newsAndNames()
    {
        const TrackedItemText::NewsFeedFields bare =
            TrackedItemText::newsFields(TrackerPagesTest::record({}));
        QCOMPARE(bare.name, QStringLiteral("Unknown Feed"));
        QVERIFY(bare.type.isEmpty() && bare.language.isEmpty() && bare.url.isEmpty());
        const TrackedItemText::NewsFeedFields feed =
            TrackedItemText::newsFields(TrackerPagesTest::record({{"name", "Local"},
                                                                  {"feedName", "Porto Daily"},
                                                                  {"url", "https://p.pt/rss"},
                                                                  {"type", "rss"}}));
        QCOMPARE(feed.name, QStringLiteral("Porto Daily"));
        QCOMPARE(feed.url, QStringLiteral("https://p.pt/rss"));
        NewsCard card(TrackerPagesTest::record(
                          {{"feedName", "Porto Daily"}, {"feedType", "rss"}, {"language", "pt"}}),
                      [] {});
        QCOMPARE(card.findChildren<QWidget*>(QStringLiteral("newsChip")).size(), qsizetype(2));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("newsUrl")));
        QCOMPARE(TrackedItemText::itemName(
                     TrackerPagesTest::record({{"title", "T"}, {"feedName", "F"}})),
                 QStringLiteral("T"));
        QCOMPARE(TrackedItemText::itemName(TrackerPagesTest::record({})),
                 QStringLiteral("this item"));
        QCOMPARE(TrackedItemText::itemId(TrackerPagesTest::record({{"_id", 42}})),
                 QStringLiteral("42"));
        QCOMPARE(TrackerListPage::titleFor(QStringLiteral("youtube")),
                 QStringLiteral("Youtube Tracker"));
        QCOMPARE(TrackedItemText::formTitle(QStringLiteral("news")),
                 QStringLiteral("Add News Tracker"));
    }

    void urlCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("site without a path is refused") << "https://site.com" << false;
        QTest::newRow("site with a trailing slash passes") << "https://site.com/" << true;
        QTest::newRow("full address") << "  https://site.com/feed/rss.xml " << true;
        QTest::newRow("ftp is refused") << "ftp://site.com/file" << false;
        QTest::newRow("javascript is refused") << "javascript:/alert(1)" << false;
        QTest::newRow("bare handle") << "@acme" << false;
    }

    void urlCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(TrackedItemText::Form::urlError(text).isEmpty(), valid);
    }

    void formBodies_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("news carries name, url and an empty description")
            << "news"
            << "/tracking/news/feeds"
            << QByteArray("{\"name\":\"Porto\",\"url\":\"https://p.pt/rss\",\"description\":\"\"}");
        QTest::newRow("twitter sends the address as username")
            << "twitter"
            << "/tracking/twitter" << QByteArray("{\"username\":\"https://p.pt/rss\"}");
        QTest::newRow("reddit") << "reddit"
                                << "/tracking/reddit"
                                << QByteArray("{\"communityUrl\":\"https://p.pt/rss\"}");
    }

    // The page posts the type's body to the type's path and closes with true.
    void formBodies()
    {
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        m_fixture.fake().on("POST", path, FakeService::Reply::json({{"status", "success"}}));
        auto* page = new TrackerFormPage(type);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        bool closedWith = false;
        connect(page, &TrackerFormPage::closed, this, [&](bool added) { closedWith = added; });
        TrackerPagesTest::typeInto(page->nameField(), QStringLiteral(" Porto "));
        TrackerPagesTest::typeInto(page->urlField(), QStringLiteral("https://p.pt/rss "));
        TestAwait::awaitTask(page->submitForm());
        const auto posts = m_fixture.fake().requestsTo("POST", path);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QByteArray::fromStdString(posts.first().json().dump()), body);
        QVERIFY(closedWith);
        QCOMPARE(shownToastTitles(), QStringList{QStringLiteral("Tracker added")});
    }

    // A type outside the six posts nothing (the empty path would be the API's base address).
    void unknownTypeSendsNothing()
    {
        auto* page = new TrackerFormPage(QStringLiteral("mastodon"));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 800)));
        QVERIFY(host);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("trackerUnknownType")));
        TrackerPagesTest::typeInto(page->nameField(), QStringLiteral("Feed"));
        TrackerPagesTest::typeInto(page->urlField(), QStringLiteral("https://site.com/"));
        TestAwait::awaitTask(page->submitForm());
        QVERIFY(m_fixture.fake().requests().isEmpty());
        QCOMPARE(TrackedItemText::Form::endpoint(QStringLiteral("mastodon")),
                 std::optional<QString>());
    }

    // Field checks by layout; a failed post keeps the page and its texts.
    void formChecksAndFailure()
    {
        m_fixture.fake().on("POST", QStringLiteral("/tracking/facebook"),
                            FakeService::Reply::json({}, 500));
        auto* page = new TrackerFormPage(QStringLiteral("facebook"));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(700, 800)));
        QVERIFY(host);
        page->setDesktopLayout(false);
        TestAwait::awaitTask(page->submitForm());
        QCOMPARE(page->nameField()->shownError(), QStringLiteral("Name is required"));
        QCOMPARE(page->urlField()->shownError(), QStringLiteral("Facebook Page URL is required"));
        page->setDesktopLayout(true);
        TestAwait::awaitTask(page->submitForm());
        QCOMPARE(page->urlField()->shownError(), QStringLiteral("URL is required"));
        TrackerPagesTest::typeInto(page->nameField(), QStringLiteral("Rua"));
        TrackerPagesTest::typeInto(page->urlField(), QStringLiteral("https://facebook.com"));
        TestAwait::awaitTask(page->submitForm());
        QCOMPARE(page->urlField()->shownError(), QStringLiteral("Please enter a valid URL"));
        QVERIFY(m_fixture.fake().requests().isEmpty());
        page->urlField()->setText(QStringLiteral("https://facebook.com/rua"));
        TestAwait::awaitTask(page->submitForm());
        QCOMPARE(m_fixture.fake().requestsTo("POST", QStringLiteral("/tracking/facebook")).size(),
                 qsizetype(1));
        QVERIFY(shownToastTitles().contains(QStringLiteral("Failed to add tracker")));
        QCOMPARE(page->nameField()->text(), QStringLiteral("Rua"));
        QVERIFY(!page->isSubmitting());
        // Typed text makes back ask first; Cancel stays.
        QVERIFY(page->hasUnsavedChanges());
        auto leaving = page->handleBackPress();
        ElegantDialogSurface* dialog = TrackerPagesTest::dialogIn(host.get());
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        TestAwait::awaitTask(std::move(leaving));
        QVERIFY(host->findChild<TrackerFormPage*>());
    }

    void metricNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("table") << "post_total_media_view_unique"
                               << "Reach";
        QTest::newRow("organic unique") << "post_impressions_organic_unique"
                                        << "Impressions Organic (Unique)";
        QTest::newRow("engaged users") << "post_engaged_users"
                                       << "Engaged Users";
        QTest::newRow("camel case kept") << "dislikeCount"
                                         << "DislikeCount";
        QTest::newRow("breakdown") << "post_clicks_by_type_total"
                                   << "Clicks Breakdown";
    }

    void metricNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(PostInsights::formatMetricName(key), name);
    }

    // Milliseconds read as seconds (12,500 ms is 13s, 400 ms is left out); maps are summed; a
    // later key of the same display name keeps the first place.
    void parseMetrics()
    {
        const JsonObject facebook(ordered_json{
            {"data",
             {{{"name", "total_video_avg_time_watched"}, {"values", {{{"value", 12500}}}}},
              {{"name", "post_clicks"}, {"values", {{{"value", 7}}}}},
              {{"name", "total_video_complete_views"}, {"values", {{{"value", 400}}}}},
              {{"name", "post_reactions_by_type_total"},
               {"values", {{{"value", {{"like", 3}, {"love", 2.9}, {"x", "y"}}}}}}},
              {{"name", "post_media_view"}, {"values", ordered_json::array()}},
              {{"name", "avg"}, {"values", {{{"value", 0.4}}}}}}}});
        const PostInsights::Metrics fb = PostInsights::parse(QStringLiteral("facebook"), facebook);
        QCOMPARE(
            fb,
            (PostInsights::Metrics{
                {"Avg Watch Time", 13}, {"Clicks", 7}, {"Completions", 400}, {"Reactions", 5}}));
        QCOMPARE(PostInsights::tileValue(QStringLiteral("Avg Watch Time"), 13),
                 QStringLiteral("13s"));
        const JsonObject shortWatch(ordered_json{
            {"data",
             {{{"name", "total_video_avg_time_watched"}, {"values", {{{"value", 400}}}}}}}});
        QVERIFY(PostInsights::parse(QStringLiteral("FACEBOOK"), shortWatch).isEmpty());
        const JsonObject linkedin(ordered_json{{"reach", 10},
                                               {"impressions", 0},
                                               {"membersReached", 25},
                                               {"reshares", 0.5},
                                               {"views", "9"}});
        QCOMPARE(PostInsights::parse(QStringLiteral("LinkedIn"), linkedin),
                 (PostInsights::Metrics{{"Reach", 25}, {"Reshares", 0}}));
        const JsonObject instagram(ordered_json{{"insights", {{"saved", 4}}}});
        QCOMPARE(PostInsights::parse(QStringLiteral("instagram"), instagram),
                 (PostInsights::Metrics{{"Saves", 4}}));
        QVERIFY(PostInsights::parse(QStringLiteral("TIKTOK"), linkedin).isEmpty());
    }

    // Metrics that came with the post never fetch; without them an account id fetches for the
    // platforms that have insights, and a failure shows in place of the metrics.
    void insightsSheetSources()
    {
        m_fixture.fake().on("POST", QStringLiteral("/instagram/get-post-insights"),
                            FakeService::Reply::json({{"data", {{"insights", {{"reach", 90}}}}}}));
        m_fixture.fake().on("GET", QStringLiteral("/facebook/get-post-insights"),
                            FakeService::Reply::json({}, 500));
        PostInsightsSheet::Args local;
        local.platform = QStringLiteral("INSTAGRAM");
        local.accountId = QStringLiteral("ig1");
        local.postId = QStringLiteral("m1");
        local.localMetrics = JsonObject(ordered_json{{"insights", {{"reach", 3}}}});
        local.likeCount = 1000;
        PostInsightsSheet withLocal(local);
        QVERIFY(!withLocal.isLoading());
        QVERIFY(withLocal.findChildren<StyledTextLabel*>().size() > 0);
        QCOMPARE(TrackerPagesTest::labelTexts(&withLocal, QStringLiteral("engagementValue")),
                 (QStringList{"1.0K", "0"}));
        PostInsightsSheet::Args fetched = local;
        fetched.localMetrics.reset();
        fetched.shareCount = 4;
        PostInsightsSheet fetching(fetched);
        QTRY_VERIFY_WITH_TIMEOUT(!fetching.isLoading(), 5000);
        QCOMPARE(TrackerPagesTest::labelTexts(&fetching, QStringLiteral("insightValue")),
                 QStringList{"90"});
        QCOMPARE(TrackerPagesTest::labelTexts(&fetching, QStringLiteral("engagementValue")).size(),
                 qsizetype(3));
        PostInsightsSheet::Args failing = fetched;
        failing.platform = QStringLiteral("facebook");
        PostInsightsSheet failed(failing);
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isLoading(), 5000);
        QCOMPARE(failed.error(), std::optional<QString>(QStringLiteral("Could not load insights")));
        PostInsightsSheet::Args twitter = fetched;
        twitter.platform = QStringLiteral("TWITTER");
        PostInsightsSheet none(twitter);
        QTRY_VERIFY_WITH_TIMEOUT(!none.isLoading(), 2000);
        QCOMPARE(m_fixture.fake().requests().size(), qsizetype(2));
    }

    // On a narrow window the sheet opens at 0.6 and drags between 0.3 and 0.85; a drag that
    // stops just above 0.3 keeps it open.
    void insightsSheetDragsDownToThreeTenths()
    {
        auto* page = new QWidget;
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(600, 900)));
        QVERIFY(host);
        PostInsightsSheet::Args args;
        args.platform = QStringLiteral("LINKEDIN");
        args.postId = QStringLiteral("urn:1");
        args.localMetrics = JsonObject(ordered_json{{"impressions", 5400}});
        PostInsightsSheet::show(page, args);
        ElegantDraggableSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = host->findChild<ElegantDraggableSheet*>()));
        QVERIFY(sheet->findChild<PostInsightsSheet*>());
        QCOMPARE(sheet->snapSizes(), (QList<double>{0.3, 0.6, 0.85}));
        QCOMPARE(sheet->size(), 0.6);
        sheet->setSize(0.32);
        QCOMPARE(sheet->size(), 0.32);
        sheet->setSize(0.1);
        QCOMPARE(sheet->size(), 0.3);
    }

    // A tracker row of the profile opens the list through its route, so the page has its add
    // form and its service calls (a page made on the spot had neither: "+" did nothing).
    void aTrackerListOpensThroughItsRoute()
    {
        QStringList pushed;
        NavigationSink::instance().setPushHandler(
            [&pushed](const QString& location) { pushed.append(location); });
        TrackerListPage::open(QStringLiteral("youtube"));
        NavigationSink::instance().setPushHandler({});
        QCOMPARE(pushed, QStringList{QStringLiteral("/profile/track/youtube")});
    }

    // Twenty a page; page 2 is asked for once the list is scrolled to 0.8 of its extent.
    void listPagesAtEightTenths()
    {
        m_fixture.fake().on(
            "GET", QStringLiteral("/tracking/twitter"),
            [](const FakeService::RecordedRequest& request) {
                const int page = request.query.queryItemValue(QStringLiteral("page")).toInt();
                return TrackerPagesTest::accountsPage((page - 1) * 20, 20, page < 10);
            });
        auto* page =
            new TrackerListPage(QStringLiteral("twitter"), TrackerPagesTest::withService());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->list()->itemCount(), qsizetype(20), 5000);
        const auto first = m_fixture.fake().requestsTo("GET", QStringLiteral("/tracking/twitter"));
        QCOMPARE(first.size(), qsizetype(1));
        QCOMPARE(first.first().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("20"));
        LazyListView* list = page->list()->list();
        list->layoutNow();
        QVERIFY(list->maxScrollExtent() > 0);
        list->scrollToOffset(list->maxScrollExtent() * 0.79);
        QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
        QCOMPARE(m_fixture.fake().requestsTo("GET", QStringLiteral("/tracking/twitter")).size(),
                 qsizetype(1));
        list->scrollToOffset(std::ceil(list->maxScrollExtent() * 0.8));
        QTRY_COMPARE_WITH_TIMEOUT(page->list()->itemCount(), qsizetype(40), 5000);
        const auto requests =
            m_fixture.fake().requestsTo("GET", QStringLiteral("/tracking/twitter"));
        QCOMPARE(requests.last().query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
        // Twitter cards are not tappable; the add form reloads only after an add.
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("trackedProfileCard"))
                     ->findChild<DesignSystem::MorvestaCard*>()
                     ->isTappable());
    }

    // News removes with DELETE and the body {"id"}; a record without an id sends nothing; a
    // cancelled question sends nothing.
    void removal()
    {
        m_fixture.fake().on("GET", QStringLiteral("/tracking/news/feeds"),
                            FakeService::Reply::json({{"feeds",
                                                       {{{"id", "n1"}, {"feedName", "Porto Daily"}},
                                                        {{"feedName", "No id feed"}}}}}));
        m_fixture.fake().on("DELETE", QStringLiteral("/tracking/news/feeds"),
                            FakeService::Reply::json({{"status", "success"}}));
        auto* page = new TrackerListPage(QStringLiteral("news"), TrackerPagesTest::withService());
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 700)));
        QVERIFY(host);
        QTRY_COMPARE_WITH_TIMEOUT(page->list()->itemCount(), qsizetype(2), 5000);
        const JsonObject withId = page->list()->items().at(0);
        const JsonObject withoutId = page->list()->items().at(1);
        TestAwait::awaitTask(page->remove(withoutId));
        QVERIFY(m_fixture.fake()
                    .requestsTo("DELETE", QStringLiteral("/tracking/news/feeds"))
                    .isEmpty());
        QVERIFY(shownToastTitles().contains(QStringLiteral("Failed to remove \"No id feed\"")));

        auto cancelled = page->remove(withId);
        ElegantDialogSurface* dialog = TrackerPagesTest::dialogIn(host.get());
        QVERIFY(dialog);
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogCancel"))
            ? dialog->findChild<QAbstractButton*>(QStringLiteral("dialogCancel"))->click()
            : QTest::keyClick(dialog, Qt::Key_Escape);
        TestAwait::awaitTask(std::move(cancelled));
        QVERIFY(m_fixture.fake()
                    .requestsTo("DELETE", QStringLiteral("/tracking/news/feeds"))
                    .isEmpty());

        const int before = page->reloadKey();
        auto removing = page->remove(withId);
        dialog = TrackerPagesTest::dialogIn(host.get());
        QVERIFY(dialog);
        // Removing is the red button's: Enter would keep the tracker.
        dialog->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm"))->click();
        TestAwait::awaitTask(std::move(removing));
        const auto deletes =
            m_fixture.fake().requestsTo("DELETE", QStringLiteral("/tracking/news/feeds"));
        QCOMPARE(deletes.size(), qsizetype(1));
        QCOMPARE(QByteArray::fromStdString(deletes.first().json().dump()),
                 QByteArray(R"({"id":"n1"})"));
        QCOMPARE(page->reloadKey(), before + 1);
        QVERIFY(
            shownToastTitles().contains(QStringLiteral("Removed \"Porto Daily\" from tracking")));
    }

    // The add form's answer decides the reload; an empty list says what is missing.
    void addReloadsOnlyAfterAnAdd()
    {
        m_fixture.fake().on("GET", QStringLiteral("/tracking/news/feeds"),
                            FakeService::Reply::json(ordered_json::array()));
        QList<bool> answers{false, true};
        TrackerListPage::Environment environment;
        environment.openAddForm = [&answers](QWidget*, QString) -> QCoro::Task<bool> {
            co_return answers.takeFirst();
        };
        auto* page =
            new TrackerListPage(QStringLiteral("news"), TrackerPagesTest::withService(environment));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1100, 700)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(
            page->findChild<StyledTextLabel*>(QStringLiteral("trackerEmptyTitle")), 5000);
        QCOMPARE(page->findChild<StyledTextLabel*>(QStringLiteral("trackerEmptyTitle"))->text(),
                 QStringLiteral("No news tracked"));
        TestAwait::awaitTask(page->add());
        QCOMPARE(page->reloadKey(), 0);
        TestAwait::awaitTask(page->add());
        QCOMPARE(page->reloadKey(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fixture.fake().requestsTo("GET", QStringLiteral("/tracking/news/feeds")).size(),
            qsizetype(2), 5000);
    }

    // A Facebook record without an address fails without a request; the entity names only the
    // keys the record has.
    void trackedPageDetail()
    {
        auto* page = new TrackedPageDetailPage(
            QStringLiteral("facebook"),
            TrackerPagesTest::record({{"name", "Rua"}, {"followerCount", 5}}),
            [this] { return &m_screen; }, QStringLiteral("/profile/track/facebook"));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(1200, 800)));
        QVERIFY(host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QCOMPARE(page->error(), std::optional<QString>(QStringLiteral("Could not load posts")));
        QVERIFY(m_fixture.fake().requests().isEmpty());
        QCOMPARE(page->screenContext().contextTitle(), QStringLiteral("This tracked page"));
        QCOMPARE(
            TrackedPageDetailPage::serialize(QStringLiteral("instagram"),
                                             TrackerPagesTest::record({{"url", "https://i.com/x"}}))
                .json()
                .dump(),
            std::string("{\"id\":\"https://i.com/x\",\"platform\":\"instagram\",\"url\":\"https://"
                        "i.com/x\"}"));
        QCOMPARE(TrackedPageDetailPage::titleFor(QStringLiteral("instagram"),
                                                 TrackerPagesTest::record({})),
                 QStringLiteral("Instagram Account"));

        const auto shown = [](QWidget* root, const QString& text) {
            for (auto* label : root->findChildren<StyledTextLabel*>()) {
                if (label->text() == text && label->isVisibleTo(root)) {
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY(shown(page, QStringLiteral("Could not load posts")));
        QVERIFY(page->findChild<SocialProfileCard*>());

        // Read-only: a card takes no tap (no comments are asked for) and only a post with its own
        // metrics offers its insights.
        m_fixture.fake().on("POST", QStringLiteral("/instagram/public-posts"),
                            FakeService::Reply::json(
                                {{"data",
                                  {{{"id", "p1"}, {"caption", "Fresh bread"}, {"commentCount", 4}},
                                   {{"id", "p2"},
                                    {"caption", "Rye is back"},
                                    {"public_metrics", {{"impression_count", 900}}}}}}}));
        auto* ig = new TrackedPageDetailPage(
            QStringLiteral("instagram"), TrackerPagesTest::record({{"handle", "rua"}}),
            [this] { return &m_screen; }, QStringLiteral("/profile/track/instagram"));
        std::unique_ptr<OverlayHost> igHost(openOverlayWindow(ig, QSize(1200, 800)));
        QTRY_VERIFY_WITH_TIMEOUT(!ig->isLoading(), 5000);
        QCOMPARE(ig->posts().size(), qsizetype(2));
        QTRY_COMPARE(ig->findChildren<PostCard*>().size(), qsizetype(2));
        QStringList insights;
        for (PostCard* card : ig->findChildren<PostCard*>()) {
            for (QWidget* child : card->findChildren<QWidget*>()) {
                if (child->accessibleName() == QStringLiteral("Post insights")) {
                    insights.append(card->accessibleName());
                }
            }
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        }
        QCOMPARE(insights, QStringList{QStringLiteral("Rye is back")});
        // Nor does a card with comments offer to open them.
        QVERIFY(!shown(ig, QStringLiteral("Tap to view comments")));
        QTest::qWait(50);
        QCOMPARE(ig->postList()->rowCount(), 4);
        const auto posts =
            m_fixture.fake().requestsTo("POST", QStringLiteral("/instagram/public-posts"));
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(posts.first().json().value("handle", ""), std::string("rua"));
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void gallery()
    {
        QFETCH(bool, dark);
        m_fixture.fake().on(
            "GET", QStringLiteral("/tracking/instagram"),
            FakeService::Reply::json(ordered_json::array(
                {{{"id", "i1"},
                  {"username", "ruabakery"},
                  {"name", "Rua Bakery"},
                  {"bio", "Sourdough, pastries and coffee in Porto since 1998. Fresh bread every "
                          "morning, seasonal cakes, and a small terrace for slow breakfasts."},
                  {"followerCount", 12840}},
                 {{"id", "i2"}, {"username", "chainfoods"}, {"followerCount", 320}}})));
        m_fixture.fake().on(
            "GET", QStringLiteral("/tracking/news/feeds"),
            FakeService::Reply::json({{"feeds",
                                       {{{"id", "n1"},
                                         {"feedName", "Porto Daily"},
                                         {"feedUrl", "https://portodaily.pt/rss.xml"},
                                         {"feedType", "rss"},
                                         {"language", "pt"}}}}}));
        m_fixture.fake().on(
            "GET", QStringLiteral("/facebook/get-user-posts"),
            FakeService::Reply::json({{"data",
                                       {{{"id", "p1"},
                                         {"message", "Our new sourdough line launches Saturday."},
                                         {"likeCount", 120},
                                         {"commentCount", 8}}}}}));
        const auto shoot = [&](QWidget* page, const QString& name, QSize size, auto ready) {
            std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
            QVERIFY(host);
            Gallery::applyLook(host.get(), dark, 1.0);
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 5000);
            finishAnimations(host.get());
            QVERIFY(!Gallery::save(host.get(), name + Gallery::tag(dark, 1.0), size).isEmpty());
        };
        auto* instagram =
            new TrackerListPage(QStringLiteral("instagram"), TrackerPagesTest::withService());
        shoot(instagram, QStringLiteral("tracker_list_instagram_"), QSize(1100, 700),
              [instagram] { return instagram->list() && instagram->list()->itemCount() == 2; });
        auto* news = new TrackerListPage(QStringLiteral("news"), TrackerPagesTest::withService());
        shoot(news, QStringLiteral("tracker_list_news_"), QSize(1100, 500),
              [news] { return news->list() && news->list()->itemCount() == 1; });
        auto* form = new TrackerFormPage(QStringLiteral("news"));
        shoot(form, QStringLiteral("tracker_form_"), QSize(1100, 800), [] { return true; });
        auto* narrow = new TrackerFormPage(QStringLiteral("facebook"));
        shoot(narrow, QStringLiteral("tracker_form_narrow_"), QSize(600, 900), [] { return true; });
        auto* detail = new TrackedPageDetailPage(
            QStringLiteral("facebook"),
            TrackerPagesTest::record({{"name", "Rua Bakery"},
                                      {"url", "https://facebook.com/rua"},
                                      {"followerCount", 1200},
                                      {"likeCount", 980},
                                      {"description", "Neighbourhood bakery in Porto."}}),
            [this] { return &m_screen; }, QStringLiteral("/profile/track/facebook"));
        shoot(detail, QStringLiteral("tracked_page_detail_"), QSize(1200, 800),
              [detail] { return !detail->isLoading(); });
        PostInsightsSheet::Args args;
        args.platform = QStringLiteral("LINKEDIN");
        args.postId = QStringLiteral("urn:1");
        args.postText = QStringLiteral("We are hiring bakers for the new Boavista shop.");
        args.localMetrics = JsonObject(ordered_json{
            {"impressions", 5400}, {"membersReached", 2100}, {"reshares", 12}, {"reactions", 88}});
        args.likeCount = 88;
        args.commentCount = 14;
        args.shareCount = 12;
        auto* sheet = new PostInsightsSheet(args);
        sheet->setFixedWidth(380);
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->addWidget(sheet, 0, Qt::AlignRight);
        shoot(holder, QStringLiteral("post_insights_sheet_"), QSize(900, 700), [] { return true; });
    }

private:
    DioTestSupport::Fixture m_fixture;
    ActiveScreenContext m_screen;
};

KELD_TEST(TestTrackerPages);
#include "tst_tracker_pages.moc"
