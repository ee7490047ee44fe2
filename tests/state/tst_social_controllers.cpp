#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "state/scope_context_view_model.h"
#include "state/social/review_controllers.h"
#include "state/social/social_controllers.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace SocialControllersTest {

QList<SocialRules::NormalizedPost> socialPosts(const QStringList& ids)
{
    QList<SocialRules::NormalizedPost> posts;
    for (const QString& id : ids) {
        posts.append({.id = id});
    }
    return posts;
}

ordered_json socialComments(std::initializer_list<const char*> ids)
{
    ordered_json list = ordered_json::array();
    int minute = 10;
    for (const char* id : ids) {
        list.push_back({{"id", id},
                        {"message", std::string("text ") + id},
                        {"created_time", "2023-05-01T10:" + std::to_string(minute++) + ":00Z"}});
    }
    return {{"data", list}};
}

ordered_json socialReview(const char* id, const char* draft)
{
    ordered_json review = {{"reviewId", id},
                           {"provider", "google_business_profile"},
                           {"subjectName", "Branch"},
                           {"rating", 2},
                           {"body", "Slow"}};
    if (draft) {
        review["draft"] = {{"pendingActionId", "pa-1"}, {"draftReplyText", draft}};
    }
    return review;
}

ordered_json socialReviewPage(std::initializer_list<const char*> ids, const char* cursor)
{
    ordered_json items = ordered_json::array();
    for (const char* id : ids) {
        items.push_back(socialReview(id, nullptr));
    }
    ordered_json page = {{"items", items}};
    page["nextCursor"] = cursor ? ordered_json(cursor) : ordered_json(nullptr);
    return page;
}

QStringList reviewIds(const QList<Review>& reviews)
{
    QStringList ids;
    for (const Review& review : reviews) {
        ids.append(review.reviewId);
    }
    return ids;
}

QString queryValue(const FakeService::RecordedRequest& request, const QString& key)
{
    return request.query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace SocialControllersTest

// The controllers of the channel activity and reviews screens against the fake service.
class TestSocialControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void accountsLoad_data()
    {
        using Phase = YourActivityController::Phase;
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("count");
        QTest::newRow("accounts") << FakeService::Reply::json(
                                         {{"data",
                                           {{"accounts",
                                             {{{"id", "a1"}, {"platform", "FACEBOOK"}},
                                              {{"id", "a2"}, {"platform", "tiktok"}}}}}}})
                                  << int(Phase::content) << 2;
        QTest::newRow("none") << FakeService::Reply::json(
                                     {{"data", {{"accounts", ordered_json::array()}}}})
                              << int(Phase::empty) << 0;
        QTest::newRow("server error")
            << FakeService::Reply::json({{"error", "x"}}, 500) << int(Phase::error) << 0;
        QTest::newRow("data no object")
            << FakeService::Reply::json({{"data", "x"}}) << int(Phase::error) << 0;
    }
    void accountsLoad()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(int, phase);
        QFETCH(int, count);
        m_fixture.fake().on("GET", u"/sm-accounts/*"_s, reply);
        YourActivityController controller;
        QCOMPARE(controller.phase(), YourActivityController::Phase::loading);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(int(controller.phase()), phase);
        QCOMPARE(controller.accounts().size(), count);
        if (controller.phase() == YourActivityController::Phase::error) {
            QCOMPARE(controller.error(), std::optional<QString>(u"Failed to load accounts"_s));
        }
        const auto requests = m_fixture.fake().requestsTo("GET", u"/sm-accounts/"_s);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(SocialControllersTest::queryValue(requests.first(), u"category"_s), u"SOCIAL"_s);
        if (count == 2) {
            controller.togglePlatform(u"FACEBOOK"_s);
            QCOMPARE(controller.shownAccounts().size(), 1);
            controller.togglePlatform(u"FACEBOOK"_s);
            QCOMPARE(controller.shownAccounts().size(), 2);
        }
    }

    // An unsupported platform loads nothing; a profile that fails leaves the posts shown.
    void accountDetail()
    {
        FakeService& fake = m_fixture.fake();
        AccountDetailController tiktok(u"tiktok"_s, u"9"_s, std::nullopt);
        const qsizetype before = fake.requests().size();
        tiktok.open();
        QTest::qWait(50);
        QCOMPARE(fake.requests().size(), before);
        QVERIFY(!tiktok.isSupported());

        fake.on("GET", u"/facebook/get-user-profile"_s,
                FakeService::Reply::json({{"message", "Page gone"}}, 404));
        fake.on("GET", u"/facebook/get-user-posts"_s,
                FakeService::Reply::json({{"data", {{{"id", "1_2"}, {"message", "hi"}}}}}));
        AccountDetailController page(u"FaceBook"_s, u"p1"_s, u""_s);
        QVERIFY(!page.focusPostId());
        page.open();
        QTRY_VERIFY(!page.isProfileLoading() && !page.arePostsLoading());
        QVERIFY(page.profileError().has_value());
        QVERIFY(page.profileError()->startsWith(u"Could not load profile"_s));
        QCOMPARE(page.posts().size(), 1);
        QCOMPARE(page.postsRevision(), quint64(1));
        QCOMPARE(SocialControllersTest::queryValue(
                     fake.requestsTo("GET", u"/facebook/get-user-posts"_s).first(), u"pageId"_s),
                 u"p1"_s);
        TestAwait::awaitTask(page.refresh());
        QCOMPARE(page.postsRevision(), quint64(2));
    }

    // Expanding a Facebook post reads its comments; hiding one reloads them and says so; a reply
    // shows as "You" on top; a failed reply keeps the draft.
    void commentsAndModeration()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/facebook/get-comments"_s,
                FakeService::Reply::json(SocialControllersTest::socialComments({"c1", "c2"})));
        fake.on("POST", u"/facebook/hide-comment"_s, FakeService::Reply::json({{"ok", true}}));
        fake.on("POST", u"/facebook/reply-to-comment"_s,
                QList<FakeService::Reply>{FakeService::Reply::json({{"ok", true}}),
                                          FakeService::Reply::json({{"message", "no"}}, 500)});
        PostCommentsController controller(u"FACEBOOK"_s, u"page-1"_s);
        QSignalSpy notices(&controller, &PostCommentsController::notice);
        controller.togglePost(u"post-9"_s);
        QCOMPARE(controller.expandedId(), std::optional<QString>(u"post-9"_s));
        QTRY_VERIFY(!controller.areCommentsLoading());
        QCOMPARE(controller.comments().size(), 2);
        const auto get = fake.requestsTo("GET", u"/facebook/get-comments"_s).first();
        QCOMPARE(SocialControllersTest::queryValue(get, u"pageId"_s), u"page-1"_s);
        QCOMPARE(SocialControllersTest::queryValue(get, u"postId"_s), u"post-9"_s);
        QVERIFY(get.query.hasQueryItem(u"userId"_s));
        QCOMPARE(controller.sortedComments().first().id, u"c2"_s);

        TestAwait::awaitTask(controller.setHidden(u"c1"_s, true));
        QCOMPARE(fake.count("POST", u"/facebook/hide-comment"_s), 1);
        QCOMPARE(fake.requestsTo("POST", u"/facebook/hide-comment"_s)
                     .first()
                     .json()
                     .value("hidden", false),
                 true);
        QTRY_COMPARE(fake.count("GET", u"/facebook/get-comments"_s), 2);
        QCOMPARE(notices.takeFirst(), QVariantList({u"Comment hidden"_s, false}));

        QTRY_VERIFY(!controller.areCommentsLoading());
        QVERIFY(TestAwait::awaitTask(controller.reply(u"c1"_s, u"Thanks!"_s)));
        QCOMPARE(fake.requestsTo("POST", u"/facebook/reply-to-comment"_s)
                     .first()
                     .json()
                     .value("message", ""),
                 std::string("Thanks!"));
        const SocialRules::CommentView top = controller.sortedComments().first();
        QCOMPARE(top.author, std::optional<QString>(u"You"_s));
        QVERIFY(top.isLocal());
        QCOMPARE(notices.takeFirst(), QVariantList({u"Reply sent"_s, false}));
        // A local reply has no platform id: moderation of it sends nothing.
        TestAwait::awaitTask(controller.setHidden(top.id, true));
        QCOMPARE(fake.count("POST", u"/facebook/hide-comment"_s), 1);

        QVERIFY(!TestAwait::awaitTask(controller.reply(u"c1"_s, u"Again"_s)));
        QCOMPARE(notices.takeFirst().first().toString().left(22), u"Failed to send reply: "_s);

        fake.on("POST", u"/facebook/delete-comment"_s,
                QList<FakeService::Reply>{FakeService::Reply::json({{"error", "x"}}, 500),
                                          FakeService::Reply::json({{"ok", true}})});
        TestAwait::awaitTask(controller.remove(u"c2"_s));
        QCOMPARE(notices.takeFirst(), QVariantList({u"Failed to delete comment"_s, true}));
        QCOMPARE(controller.comments().size(), 3);
        TestAwait::awaitTask(controller.remove(u"c2"_s));
        QVERIFY(std::none_of(controller.comments().cbegin(), controller.comments().cend(),
                             [](const auto& c) { return c.id == u"c2"; }));
        QCOMPARE(notices.takeFirst(), QVariantList({u"Comment deleted"_s, false}));
    }

    // Comments arriving for a post that is no longer expanded are never shown.
    void staleCommentsDropped()
    {
        FakeService& fake = m_fixture.fake();
        fake.onWhen(
            "POST", u"/instagram/get-comments"_s,
            [](const FakeService::RecordedRequest& r) {
                return r.json().value("mediaId", "") == "slow";
            },
            [](const FakeService::RecordedRequest&) {
                return FakeService::Reply::json({{"data", {{{"id", "slow-c"}}}}})
                    .withDelay(std::chrono::milliseconds(300));
            });
        fake.on("POST", u"/instagram/get-comments"_s,
                FakeService::Reply::json({{"data", {{{"id", "fast-c"}}}}}));
        PostCommentsController controller(u"instagram"_s, u"ig-1"_s);
        controller.togglePost(u"slow"_s);
        QTRY_COMPARE(fake.count("POST", u"/instagram/get-comments"_s), 1);
        controller.togglePost(u"fast"_s);
        QTRY_VERIFY(!controller.areCommentsLoading());
        QTest::qWait(400);
        QCOMPARE(controller.comments().size(), 1);
        QCOMPARE(controller.comments().first().id, u"fast-c"_s);
        // Collapsing while a load runs shows nothing afterwards either.
        controller.togglePost(u"slow"_s);
        controller.togglePost(u"slow"_s);
        QTest::qWait(400);
        QVERIFY(controller.comments().isEmpty());
        QVERIFY(!controller.expandedId());
    }

    // A deep link's focus expands the matching post once the posts are there; a new posts
    // revision collapses it and does not apply the same focus again.
    void focus()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/facebook/get-comments"_s,
                FakeService::Reply::json(SocialControllersTest::socialComments({"c1"})));
        PostCommentsController controller(u"facebook"_s, u"p"_s);
        const std::optional<QString> focus = u"123_456"_s;
        QVERIFY(!controller.update({}, 0, true, focus));
        QVERIFY(!controller.update(SocialControllersTest::socialPosts({u"1"_s}), 1, false, focus));
        QCOMPARE(controller.update(SocialControllersTest::socialPosts({u"1"_s, u"999_456"_s}), 2,
                                   false, focus),
                 std::optional<int>(1));
        QCOMPARE(controller.expandedId(), std::optional<QString>(u"999_456"_s));
        QTRY_COMPARE(controller.comments().size(), 1);
        QCOMPARE(SocialControllersTest::queryValue(
                     fake.requestsTo("GET", u"/facebook/get-comments"_s).first(), u"postId"_s),
                 u"999_456"_s);
        QVERIFY(!controller.update(SocialControllersTest::socialPosts({u"999_456"_s}), 3, false,
                                   focus));
        QVERIFY(!controller.expandedId());
        // Without an account (a tracked page) nothing opens.
        PostCommentsController readOnly(u"facebook"_s, std::nullopt);
        QVERIFY(!readOnly.update(SocialControllersTest::socialPosts({u"456"_s}), 1, false, focus));
        readOnly.togglePost(u"456"_s);
        QVERIFY(!readOnly.expandedId());
    }

    // The first page asks for the drafted reviews; scrolling asks one cursor page at a time and
    // stops at a null cursor.
    void reviewsPaging()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/reviews"_s, [](const FakeService::RecordedRequest& r) {
            const QString cursor = r.query.queryItemValue(u"cursor"_s);
            if (cursor.isEmpty()) {
                return FakeService::Reply::json(
                    SocialControllersTest::socialReviewPage({"r1", "r2"}, "c2"));
            }
            return FakeService::Reply::json(
                       SocialControllersTest::socialReviewPage({"r3"}, nullptr))
                .withDelay(std::chrono::milliseconds(100));
        });
        ReviewsListController controller(nullptr);
        QVERIFY(controller.isLoading());
        controller.open();
        QTRY_VERIFY(!controller.isLoading());
        const auto first = fake.requestsTo("GET", u"/reviews"_s).first();
        QCOMPARE(first.query.toString(), u"state=drafted&limit=20"_s);
        controller.scrolled(900, 1000);
        QVERIFY(controller.isLoadingMore());
        controller.scrolled(950, 1000);
        QTRY_VERIFY(!controller.isLoadingMore());
        QCOMPARE(fake.count("GET", u"/reviews"_s), 2);
        QCOMPARE(SocialControllersTest::reviewIds(controller.reviews()),
                 QStringList({u"r1"_s, u"r2"_s, u"r3"_s}));
        controller.scrolled(1000, 1000);
        QTest::qWait(50);
        QCOMPARE(fake.count("GET", u"/reviews"_s), 2);
        controller.scrolled(0, 1000);
        QCOMPARE(fake.count("GET", u"/reviews"_s), 2);
    }

    // A filter change overtakes a running load; a scope change loads again with its subject.
    void reviewsFiltersAndScope()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/reviews"_s, [](const FakeService::RecordedRequest& r) {
            if (r.query.queryItemValue(u"state"_s) == u"drafted") {
                return FakeService::Reply::json(
                           SocialControllersTest::socialReviewPage({"old"}, nullptr))
                    .withDelay(std::chrono::milliseconds(300));
            }
            return FakeService::Reply::json(
                SocialControllersTest::socialReviewPage({"new"}, nullptr));
        });
        ScopeContextViewModel scope;
        ReviewsListController controller(&scope);
        controller.open();
        controller.setStateFilter(u"all"_s);
        QTRY_VERIFY(!controller.isLoading());
        QTest::qWait(400);
        QCOMPARE(SocialControllersTest::reviewIds(controller.reviews()), QStringList({u"new"_s}));
        const int sent = fake.count("GET", u"/reviews"_s);
        controller.setStateFilter(u"all"_s);
        QCOMPARE(fake.count("GET", u"/reviews"_s), sent);

        TestAwait::awaitTask(scope.setCurrent(u"subj-2"_s));
        QTRY_COMPARE(fake.count("GET", u"/reviews"_s), sent + 1);
        const auto last = fake.requestsTo("GET", u"/reviews"_s).last();
        QCOMPARE(SocialControllersTest::queryValue(last, u"subjectId"_s), u"subj-2"_s);
        QCOMPARE(SocialControllersTest::queryValue(last, u"state"_s), u"all"_s);
        QTRY_VERIFY(!controller.isLoading());
        controller.setRatingFilter(3);
        QTRY_COMPARE(fake.count("GET", u"/reviews"_s), sent + 2);
        QCOMPARE(SocialControllersTest::queryValue(fake.requestsTo("GET", u"/reviews"_s).last(),
                                                   u"rating"_s),
                 u"3"_s);
    }

    void reviewActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("approve") << u"approve"_s << u"/pending-actions/pa-1/approve"_s
                                 << QByteArray(R"({"draftText":"  Thanks, Ada!\n"})")
                                 << u"Could not post the reply"_s;
        QTest::newRow("skip") << u"skip"_s << u"/pending-actions/pa-1/reject"_s
                              << QByteArray(R"({"rejectionReason":"operator_skip"})")
                              << u"Could not skip"_s;
        QTest::newRow("regenerate")
            << u"regenerate"_s << u"/pending-actions/pa-1/regenerate-draft"_s << QByteArray("{}")
            << u"Could not regenerate"_s;
    }
    // Each draft action sends its body; success closes (or, for regenerate, reads the review
    // again and replaces the field); a 500 keeps the page and says so.
    void reviewActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        FakeService& fake = m_fixture.fake();
        const QString reviewPath = u"/reviews/google_business_profile/r%201"_s;
        fake.on(
            "GET", reviewPath,
            QList<FakeService::Reply>{
                FakeService::Reply::json(SocialControllersTest::socialReview("r 1", "Draft one")),
                FakeService::Reply::json(SocialControllersTest::socialReview("r 1", "Draft two"))});
        fake.on("POST", path,
                QList<FakeService::Reply>{FakeService::Reply::json({{"error", "x"}}, 500),
                                          FakeService::Reply::json({{"success", true}})});
        ReviewDetailController controller(u"google_business_profile"_s, u"r 1"_s,
                                          [] { return true; });
        QSignalSpy drafts(&controller, &ReviewDetailController::draftReplaced);
        QSignalSpy notices(&controller, &ReviewDetailController::notice);
        QSignalSpy finished(&controller, &ReviewDetailController::finished);
        TestAwait::awaitTask(controller.load());
        QCOMPARE(controller.phase(), ReviewDetailController::Phase::content);
        QCOMPARE(drafts.takeFirst().first().toString(), u"Draft one"_s);
        const auto run = [&] {
            if (action == u"approve") {
                return controller.approve(u"  Thanks, Ada!\n"_s);
            }
            return action == u"skip" ? controller.skip() : controller.regenerate();
        };
        TestAwait::awaitTask(run());
        QCOMPARE(notices.takeFirst().first().toString(), failure);
        QVERIFY(!controller.isBusy());
        QVERIFY(drafts.isEmpty());
        auto second = run();
        QVERIFY(controller.isBusy());
        TestAwait::awaitTask(std::move(second));
        const auto sent = fake.requestsTo("POST", path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().body, body);
        if (action == u"regenerate") {
            QCOMPARE(fake.count("GET", reviewPath), 2);
            QCOMPARE(drafts.takeFirst().first().toString(), u"Draft two"_s);
            QVERIFY(!controller.isBusy());
            QCOMPARE(finished.count(), 0);
        } else {
            QCOMPARE(finished.count(), 1);
            QVERIFY(controller.isBusy());
        }
    }

    // Nothing is posted blank or without the right to manage; an unknown review is not found.
    void reviewRefusals()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/reviews/p/r1"_s,
                FakeService::Reply::json(SocialControllersTest::socialReview("r1", "Draft")));
        fake.on("GET", u"/reviews/p/none"_s, FakeService::Reply::json({{"error", "x"}}, 404));
        ReviewDetailController viewer(u"p"_s, u"r1"_s, [] { return false; });
        TestAwait::awaitTask(viewer.load());
        TestAwait::awaitTask(viewer.approve(u"Fine"_s));
        ReviewDetailController manager(u"p"_s, u"r1"_s, [] { return true; });
        TestAwait::awaitTask(manager.load());
        TestAwait::awaitTask(manager.approve(u"  \n "_s));
        QCOMPARE(fake.count("POST", u"/pending-actions/pa-1/approve"_s), 0);
        ReviewDetailController missing(u"p"_s, u"none"_s, {});
        TestAwait::awaitTask(missing.load());
        QCOMPARE(missing.phase(), ReviewDetailController::Phase::unavailable);
        QCOMPARE(missing.error(), std::optional<QString>(u"Review not found."_s));
    }

    // A page closed mid-request aborts it and changes nothing after.
    void closedMidRequest_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("accounts") << 0;
        QTest::newRow("comments") << 1;
        QTest::newRow("reviews") << 2;
        QTest::newRow("review") << 3;
    }
    void closedMidRequest()
    {
        QFETCH(int, which);
        FakeService& fake = m_fixture.fake();
        switch (which) {
        case 0:
            ControllerCloseCheck::closesMidRequest<YourActivityController>(
                fake, "GET", u"/sm-accounts/"_s, std::make_unique<YourActivityController>(),
                [](YourActivityController& c) { AsyncErrors::detach(c.load()); });
            break;
        case 1:
            ControllerCloseCheck::closesMidRequest<PostCommentsController>(
                fake, "GET", u"/facebook/get-comments"_s,
                std::make_unique<PostCommentsController>(u"facebook"_s, u"p"_s),
                [](PostCommentsController& c) { c.togglePost(u"x"_s); });
            break;
        case 2:
            ControllerCloseCheck::closesMidRequest<ReviewsListController>(
                fake, "GET", u"/reviews"_s, std::make_unique<ReviewsListController>(nullptr),
                [](ReviewsListController& c) { c.open(); });
            break;
        case 3:
            ControllerCloseCheck::closesMidRequest<ReviewDetailController>(
                fake, "GET", u"/reviews/p/r"_s,
                std::make_unique<ReviewDetailController>(u"p"_s, u"r"_s, std::function<bool()>()),
                [](ReviewDetailController& c) { AsyncErrors::detach(c.load()); });
            break;
        default:
            QFAIL("no such request");
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestSocialControllers);
#include "tst_social_controllers.moc"
