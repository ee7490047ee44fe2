#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/pagination/shimmer_loader.h"

#include "services/tst_dio_client_support.h"

#include "pages/social/review_detail_page.h"
#include "pages/social/reviews_page.h"
#include "pages/social/social_analytics_page.h"
#include "models/screen_snapshot_module.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace ReviewPagesTest {

ordered_json reviewsOne(const std::string& id, int rating, const std::string& body, bool draft,
                        bool replied)
{
    ordered_json review = {{"reviewId", id},
                           {"provider", "google_business_profile"},
                           {"subjectName", "Rozazuroda Branch"},
                           {"rating", rating},
                           {"title", rating > 3 ? "Lovely staff" : "Slow on Sunday"},
                           {"body", body},
                           {"authorName", "Priya"},
                           {"vendorCreatedAt", "2023-12-28T10:00:00Z"},
                           {"vendorUrl", "https://maps.example/review/" + id},
                           {"surface", "Maps"}};
    if (draft) {
        review["draft"] = {{"pendingActionId", "pa-" + id},
                           {"draftReplyText", "Thank you for telling us, Priya. We are sorry."}};
    }
    if (replied) {
        review["responseText"] = "Thanks for visiting!";
        review["vendorUpdatedAt"] = "2023-12-29T10:00:00Z";
    }
    return review;
}

ordered_json reviewsPageBody()
{
    return {{"items",
             {reviewsOne("r1", 2, std::string(81, 'a'), true, false),
              reviewsOne("r2", 5, "Great bread and quick service.", false, true),
              reviewsOne("r3", 3, "", false, false)}},
            {"nextCursor", nullptr}};
}

ordered_json analyticsRecords(int accounts, int points)
{
    ordered_json list = ordered_json::array();
    for (int a = 0; a < accounts; ++a) {
        for (int p = 0; p < points; ++p) {
            char day[16];
            std::snprintf(day, sizeof day, "2023-%02d-%02d", 1 + p / 28, 1 + p % 28);
            list.push_back({{"platform", a % 2 ? "instagram" : "facebook"},
                            {"accountId", "acc" + std::to_string(a)},
                            {"capturedAt", day},
                            {"metrics",
                             {{"followers_count", 1000 * (a + 1) + p * 10},
                              {"posts", 3},
                              {"impressions", 500},
                              {"engagementRate", 12}}}});
        }
    }
    return {{"data", list}};
}

bool reviewsShows(QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    return false;
}

} // namespace ReviewPagesTest

// The reviews list, the review page and the social analytics page against the fake service.
class TestReviewPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/reviews"_s, FakeService::Reply::json(ReviewPagesTest::reviewsPageBody()));
        fake.on("GET", u"/reviews/google_business_profile/r1"_s,
                FakeService::Reply::json(ReviewPagesTest::reviewsOne(
                    "r1", 2, "Waited forty minutes for a coffee on Sunday.", true, false)));
        fake.on("GET", u"/analytics"_s,
                FakeService::Reply::json(ReviewPagesTest::analyticsRecords(9, 12)));
        fake.on("GET", u"/user/social-media-accounts"_s,
                FakeService::Reply::json(
                    {{"status", "success"}, {"data", {{"accounts", ordered_json::array()}}}}));
    }
    void cleanup()
    {
        m_host.reset();
        m_fixture.tearDown();
    }

    // The first page asks for the drafts; rows show the cut excerpt; the snapshot counts states.
    void reviewsList()
    {
        auto* page = show(reviewsPage());
        QTRY_VERIFY(!page->controller().isLoading());
        const auto request = m_fixture.fake().requestsTo("GET", u"/reviews"_s).first();
        QCOMPARE(request.query.toString(), u"state=drafted&limit=20"_s);
        QTRY_VERIFY(ReviewPagesTest::reviewsShows(page, QString(80, u'a') + u"\u2026"_s));
        QCOMPARE(page->snapshotView()->inputs().summary,
                 u"3 reviews \u00B7 1 drafted, 1 replied"_s);
        QCOMPARE(ReviewsPage::locationOf(page->controller().reviews().first()),
                 u"/reviews/google_business_profile/r1"_s);
        page->openReview(page->controller().reviews().first());
        QCOMPARE(m_opened, QStringList({u"/reviews/google_business_profile/r1"_s}));
    }

    // The draft goes out exactly as typed; a 500 keeps the text; a blank field cannot post.
    // While the first page loads the list shows three shimmering list rows, each the shared
    // row of 120 with padding 16: the 48 disc and the title bar over three text bars; painted.
    void reviewsLoadingShowsThreeShimmerRows()
    {
        m_fixture.fake().on("GET", u"/reviews"_s,
                            FakeService::Reply::json(ReviewPagesTest::reviewsPageBody())
                                .withDelay(std::chrono::seconds(5)));
        auto* page = show(reviewsPage());
        QTRY_COMPARE(page->findChildren<ShimmerListItem*>().size(), 3);
        for (ShimmerListItem* row : page->findChildren<ShimmerListItem*>()) {
            QCOMPARE(row->itemHeight(), 120.0);
            QVERIFY(row->avatar());
            QCOMPARE(row->avatar()->shape(), ShimmerLoader::Shape::circle);
            QCOMPARE(row->avatar()->blockRect().size(), QSizeF(48, 48));
            QCOMPARE(row->bars().size(), 4);
            QCOMPARE(row->bars().first()->blockRect().height(), 20.0);
            for (int i = 1; i < 4; ++i) {
                QCOMPARE(row->bars().at(i)->blockRect().height(), 14.0);
            }
            const QImage painted = row->grab().toImage();
            const QPoint disc =
                row->avatar()->mapTo(row, row->avatar()->blockRect().center().toPoint());
            QVERIFY(painted.pixel(disc) != painted.pixel(row->card()->mapTo(row, QPoint(4, 4))));
        }
    }

    // While a review loads the page shows the header card (a 36 disc beside bars of 120 x 14
    // and 180 x 12, a bar 18 high at 60 % of the window's width, a 160 x 12 bar), a 120 x 12
    // label, the body card of four 14-high bars at 85, 78, 82 and 50 % of the window's width, a
    // 140 x 12 label and the draft card (a 96-high block across it, then bars of 140 x 36,
    // 110 x 28 and 70 x 28); a share wider than its card stops at the card's edge. Painted.
    void reviewLoadingShowsTheDetailShapes_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow window") << 600;
        QTest::newRow("wide window") << 1200;
    }
    void reviewLoadingShowsTheDetailShapes()
    {
        QFETCH(int, width);
        m_fixture.fake().on(
            "GET", u"/reviews/google_business_profile/r1"_s,
            FakeService::Reply::json(ReviewPagesTest::reviewsOne("r1", 2, "Slow.", true, false))
                .withDelay(std::chrono::seconds(5)));
        auto* page = detailPage(true);
        m_host.reset(openOverlayWindow(page, QSize(width, 1000)));
        QWidget* skeleton = nullptr;
        QTRY_VERIFY((skeleton = page->findChild<QWidget*>(u"reviewSkeleton"_s)) &&
                    skeleton->isVisible());
        auto* body = page->findChild<QWidget*>(u"skeletonBody"_s);
        auto* draft = page->findChild<QWidget*>(u"skeletonDraft"_s);
        QVERIFY(body && draft);
        QTRY_VERIFY(draft->y() > body->y() + body->height()); // laid out
        const QList<SkeletonBlock*> inBody = SkeletonReading::blocks(body);
        QVERIFY(!inBody.isEmpty());
        const double across = inBody.first()->width();
        const auto share = [&](double fraction) { return qMin(across, width * fraction); };
        using Kind = SkeletonShape::Kind;
        struct Expected {
            Kind kind;
            double width;
            double height;
        };
        const QList<Expected> table{
            {Kind::circle, 36, 36},       {Kind::bar, 120, 14},
            {Kind::bar, 180, 12},         {Kind::bar, share(0.6), 18},
            {Kind::bar, 160, 12},         {Kind::bar, 120, 12},
            {Kind::bar, share(0.85), 14}, {Kind::bar, share(0.78), 14},
            {Kind::bar, share(0.82), 14}, {Kind::bar, share(0.5), 14},
            {Kind::bar, 140, 12},         {Kind::block, across, 96},
            {Kind::bar, 140, 36},         {Kind::bar, 110, 28},
            {Kind::bar, 70, 28},
        };
        const QList<SkeletonReading::Placed> shapes = SkeletonReading::shapes(skeleton);
        QCOMPARE(shapes.size(), table.size());
        for (int i = 0; i < table.size(); ++i) {
            const SkeletonReading::Placed& shape = shapes.at(i);
            QVERIFY2(shape.kind == table.at(i).kind &&
                         std::abs(shape.rect.width() - table.at(i).width) < 0.5 &&
                         shape.rect.height() == table.at(i).height,
                     qPrintable(u"shape %1: %2 x %3"_s.arg(i)
                                    .arg(shape.rect.width())
                                    .arg(shape.rect.height())));
        }
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(), shapes), -1);
    }

    void reviewApprove()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/pending-actions/pa-r1/approve"_s,
                QList<FakeService::Reply>{FakeService::Reply::json({{"e", 1}}, 500),
                                          FakeService::Reply::json({{"success", true}})});
        auto* page = show(detailPage(true));
        QTRY_VERIFY(page->draftField());
        QCOMPARE(page->draftField()->text(), u"Thank you for telling us, Priya. We are sorry."_s);
        QVERIFY(ReviewPagesTest::reviewsShows(page, u"Rozazuroda Branch"_s) ||
                page->findChild<QWidget*>(u"reviewHeader"_s));
        page->draftField()->setText(u"  Sorry, Priya!\n"_s);
        page->approve();
        QTRY_COMPARE(fake.count("POST", u"/pending-actions/pa-r1/approve"_s), 1);
        QTRY_VERIFY(!page->controller().isBusy());
        QCOMPARE(page->draftField()->text(), u"  Sorry, Priya!\n"_s);
        QCOMPARE(fake.requestsTo("POST", u"/pending-actions/pa-r1/approve"_s).first().body,
                 QByteArray(R"({"draftText":"  Sorry, Priya!\n"})"));
        page->draftField()->setText(u"   "_s);
        page->approve();
        QTest::qWait(50);
        QCOMPARE(fake.count("POST", u"/pending-actions/pa-r1/approve"_s), 1);
    }

    void reviewViewOnly()
    {
        auto* page = show(detailPage(false));
        QTRY_VERIFY(page->draftField());
        QTRY_VERIFY(ReviewPagesTest::reviewsShows(
            page, u"View only \u2014 ask the owner to approve or edit this draft."_s));
        QVERIFY(!page->approveButton());
    }

    // A range chip loads again with its start; nine accounts chart eight; the engagement reads
    // "12.0%"; a failure shows its text.
    void analytics()
    {
        FakeService& fake = m_fixture.fake();
        auto* page = show(analyticsPage());
        QTRY_VERIFY(!page->model().isLoading() && page->model().summary().has_value());
        QTRY_VERIFY(ReviewPagesTest::reviewsShows(page, u"12.0%"_s));
        auto* chart = page->findChild<QWidget*>(u"followerChart"_s);
        QVERIFY(chart);
        QCOMPARE(chart->accessibleName().count(u", "_s), 7);
        QVERIFY(!chart->accessibleName().contains(u"acc0"_s));
        // The first chart stands at once; a later one moves on from it over 150 ms, linear.
        QVERIFY(!chart->findChild<QVariantAnimation*>(u"followerChartChange"_s));
        const int before = fake.count("GET", u"/analytics"_s);
        const QString firstStart =
            fake.requestsTo("GET", u"/analytics"_s).last().query.queryItemValue(u"startDate"_s);
        page->chooseRange(TimeRange::week);
        QTRY_COMPARE(fake.count("GET", u"/analytics"_s), before + 1);
        QVERIFY(
            fake.requestsTo("GET", u"/analytics"_s).last().query.queryItemValue(u"startDate"_s) !=
            firstStart);
        QWidget* next = nullptr;
        QTRY_VERIFY((next = page->findChild<QWidget*>(u"followerChart"_s)) && next != chart);
        auto* change = next->findChild<QVariantAnimation*>(u"followerChartChange"_s);
        QVERIFY(change);
        QCOMPARE(change->duration(), 150);
        QCOMPARE(change->easingCurve().type(), QEasingCurve::Linear);
        QCOMPARE(change->startValue().toDouble(), 0.0);
        QCOMPARE(change->endValue().toDouble(), 1.0);
        const std::optional<ScreenSnapshot> snapshot = page->snapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->source(), u"analytics.social"_s);

        fake.on("GET", u"/analytics"_s, FakeService::Reply::json({{"e", 1}}, 500));
        page->chooseRange(TimeRange::year);
        QTRY_VERIFY(ReviewPagesTest::reviewsShows(page, u"Failed to load social analytics"_s));
    }

    void gallery_data() { Gallery::addLookRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const QString tag = Gallery::tag(dark, zoom);
        m_fixture.fake().on("GET", u"/reviews/google_business_profile/r2"_s,
                            FakeService::Reply::json(ReviewPagesTest::reviewsOne(
                                "r2", 5, "Great bread and quick service.", false, true)));
        m_fixture.fake().on("GET", u"/reviews/google_business_profile/missing"_s,
                            FakeService::Reply::json({{"e", 1}}, 404));
        m_fixture.fake().on(
            "GET", u"/reviews/google_business_profile/slow"_s,
            FakeService::Reply::json({{"e", 1}}, 404).withDelay(std::chrono::seconds(30)));
        const QList<std::pair<QString, std::function<QWidget*()>>> pages{
            {u"social_reviews"_s, [this] { return reviewsPage(); }},
            {u"social_review_draft"_s, [this] { return detailPage(true); }},
            {u"social_review_view_only"_s, [this] { return detailPage(false); }},
            {u"social_review_replied"_s, [this] { return detailPage(true, u"r2"_s); }},
            {u"social_review_missing"_s, [this] { return detailPage(true, u"missing"_s); }},
            {u"social_review_loading"_s, [this] { return detailPage(true, u"slow"_s); }},
            {u"social_analytics"_s, [this] { return analyticsPage(); }},
        };
        for (const auto& [name, make] : pages) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(make());
            root.resize(kPage);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTest::qWait(500);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root, name + QLatin1Char('_') + tag, kPage).isEmpty());
        }
    }

private:
    static constexpr QSize kPage{1200, 1000};

    template <class Page> Page* show(Page* page)
    {
        m_host.reset(openOverlayWindow(page, kPage));
        return page;
    }
    ReviewsPage* reviewsPage()
    {
        ReviewsPage::Environment environment;
        environment.controller = std::make_unique<ReviewsListController>(nullptr);
        environment.open = [this](const QString& location) { m_opened.append(location); };
        return new ReviewsPage(std::move(environment));
    }
    ReviewDetailPage* detailPage(bool canManage, const QString& id = u"r1"_s)
    {
        ReviewDetailPage::Environment environment;
        environment.controller = std::make_unique<ReviewDetailController>(
            u"google_business_profile"_s, id, [canManage] { return canManage; });
        environment.path = u"/reviews/google_business_profile/"_s + id;
        return new ReviewDetailPage(std::move(environment));
    }
    AnalyticsPage* analyticsPage()
    {
        AnalyticsPage::Environment environment;
        environment.model = std::make_unique<AnalyticsViewModel>();
        environment.path = u"/analytics"_s;
        return new AnalyticsPage(std::move(environment));
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    QStringList m_opened;
};

KELD_TEST(TestReviewPages);
#include "tst_review_pages.moc"
