#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "services/platform/notification_service.h"
#include "state/updates/notification_rules.h"
#include "state/updates/notifications_controller.h"
#include "state/updates/update_detail_controllers.h"
#include "state/updates/update_rules.h"
#include "state/updates/updates_feed_controller.h"
#include "utils/async_errors.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace UpdatesControllersTest {

ordered_json item(const QString& id, const QString& title = u"Story"_s)
{
    return {{"id", id.toStdString()},
            {"title", title.toStdString()},
            {"story", "Text"},
            {"contentType", "tweet"},
            {"publishedAt", "2026-03-04T08:00:00Z"}};
}

ordered_json page(int count, std::optional<bool> hasNext = std::nullopt, const char* prefix = "u")
{
    ordered_json items = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back(item(QString::fromLatin1(prefix) + QString::number(i)));
    }
    ordered_json body = {{"items", items}};
    if (hasNext) {
        body["hasNextPage"] = *hasNext;
    }
    return body;
}

ordered_json siblings(int count)
{
    ordered_json list = ordered_json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", "s" + std::to_string(i)},
                        {"title", "Step " + std::to_string(i)},
                        {"contentType", "news"},
                        {"publishedAt", "2026-03-0" + std::to_string(1 + i % 8) + "T08:00:00Z"}});
    }
    return list;
}

ordered_json notification(const char* id, bool read, ordered_json data)
{
    ordered_json n = {{"id", id},
                      {"title", "T"},
                      {"body", "B"},
                      {"timestamp", "2026-03-04T08:00:00Z"},
                      {"read", read}};
    if (!data.is_null()) {
        n["data"] = std::move(data);
    }
    return n;
}

QStringList ids(const QList<StoryDevelopment>& rows)
{
    QStringList out;
    for (const StoryDevelopment& row : rows) {
        out.append(row.id);
    }
    return out;
}

} // namespace UpdatesControllersTest

// The updates feed, the update detail, its story timeline and the notifications inbox against
// the fake service, and the rules behind their texts.
class TestUpdatesControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // Platforms in the order chosen; the query sorts the types, the content type is the first.
    void feedQuery()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/content/all"_qs,
                FakeService::Reply::json(UpdatesControllersTest::page(3)));
        UpdatesFeedController feed;
        TestAwait::awaitTask(feed.choosePlatform(2));
        TestAwait::awaitTask(feed.choosePlatform(1));
        const auto sent = fake.requestsTo("GET", u"/content/all"_qs);
        QCOMPARE(sent.size(), 2);
        const QUrlQuery& query = sent.last().query;
        QCOMPARE(query.queryItemValue(u"page"_qs), u"0"_qs);
        QCOMPARE(query.queryItemValue(u"limit"_qs), u"30"_qs);
        QCOMPARE(query.queryItemValue(u"types"_qs, QUrl::FullyDecoded), u"news,tweet"_qs);
        QVERIFY(!query.hasQueryItem(u"date"_qs));
        QCOMPARE(feed.selectedPlatforms(), (QList<int>{2, 1}));

        TestAwait::awaitTask(feed.setDay(QDate(2026, 3, 7)));
        QCOMPARE(fake.requestsTo("GET", u"/content/all"_qs).last().query.queryItemValue(u"date"_qs),
                 u"2026-03-07"_qs);
        QCOMPARE(UpdateRules::dayText(feed.day()), u"07/03/2026"_qs);
        // "All" clears the platforms.
        TestAwait::awaitTask(feed.choosePlatform(0));
        QVERIFY(feed.selectedPlatforms().isEmpty());
        QVERIFY(!fake.requestsTo("GET", u"/content/all"_qs).last().query.hasQueryItem(u"types"_qs));
    }

    void feedEnd_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("flag"); // -1 absent, 0 false, 1 true
        QTest::addColumn<bool>("ended");
        QTest::newRow("29 without flag") << 29 << -1 << true;
        QTest::newRow("30 without flag") << 30 << -1 << false;
        QTest::newRow("30 with false") << 30 << 0 << true;
        QTest::newRow("5 with true") << 5 << 1 << false;
    }
    void feedEnd()
    {
        QFETCH(int, count);
        QFETCH(int, flag);
        QFETCH(bool, ended);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/content/all"_qs,
                FakeService::Reply::json(UpdatesControllersTest::page(
                    count, flag < 0 ? std::nullopt : std::optional<bool>(flag == 1))));
        UpdatesFeedController feed;
        TestAwait::awaitTask(feed.freshLoad());
        QCOMPARE(feed.updates().size(), count);
        QCOMPARE(feed.reachedEnd(), ended);
        QCOMPARE(feed.phase(), UpdatesFeedController::Phase::content);
        // A further page: asked for only while the feed is open, appended, and an empty one
        // ends it while keeping the items.
        fake.on("GET", u"/content/all"_qs,
                FakeService::Reply::json(UpdatesControllersTest::page(0)));
        TestAwait::awaitTask(feed.loadMore());
        QCOMPARE(fake.count("GET", u"/content/all"_qs), ended ? 1 : 2);
        QCOMPARE(feed.updates().size(), count);
        QVERIFY(feed.reachedEnd());
        if (!ended) {
            QCOMPARE(
                fake.requestsTo("GET", u"/content/all"_qs).last().query.queryItemValue(u"page"_qs),
                u"1"_qs);
        }
    }

    // A further page still on its way when a filter changes is dropped: only the new fresh
    // load's items show.
    void feedDropsOlderReplies()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/content/all"_qs,
                FakeService::Reply::json(UpdatesControllersTest::page(30)));
        UpdatesFeedController feed;
        TestAwait::awaitTask(feed.freshLoad());
        fake.clearRequests();
        fake.on("GET", u"/content/all"_qs,
                QList<FakeService::Reply>{
                    FakeService::Reply::json(UpdatesControllersTest::page(30, true, "late"))
                        .withDelay(300ms),
                    FakeService::Reply::json(UpdatesControllersTest::page(2, false, "new"))});
        auto more = feed.loadMore();
        QTRY_COMPARE(fake.count("GET", u"/content/all"_qs), 1);
        TestAwait::awaitTask(feed.choosePlatform(3));
        TestAwait::awaitTask(std::move(more));
        QTest::qWait(400);
        QCOMPARE(feed.updates().size(), 2);
        QCOMPARE(feed.updates().first().id(), u"new0"_qs);
        QVERIFY(feed.reachedEnd());
        QVERIFY(!feed.isLoadingMore());
    }

    // A fresh load that fails is an error with Retry, not an empty feed; the retry recovers.
    void feedFailure()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/content/all"_qs, FakeService::Reply::json({{"message", "down"}}, 500));
        UpdatesFeedController feed;
        TestAwait::awaitTask(feed.freshLoad());
        QCOMPARE(feed.phase(), UpdatesFeedController::Phase::error);
        QCOMPARE(feed.errorMessage(), std::optional<QString>(u"Failed to load updates"_qs));
        fake.on("GET", u"/content/all"_qs,
                FakeService::Reply::json(UpdatesControllersTest::page(0)));
        TestAwait::awaitTask(feed.freshLoad());
        QCOMPARE(feed.phase(), UpdatesFeedController::Phase::empty);
    }

    void emptyStates_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("withDay");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("summary");
        QTest::newRow("all") << QList<int>{} << false << u"No updates available"_qs << u"updates"_qs
                             << u"5 All updates"_qs;
        QTest::newRow("news") << QList<int>{1} << false << u"No News updates available"_qs
                              << u"newspaper"_qs << u"5 News updates"_qs;
        QTest::newRow("two") << QList<int>{4, 2} << false << u"No Selected updates available"_qs
                             << u"updates"_qs << u"5 2 platform updates"_qs;
        QTest::newRow("day") << QList<int>{} << true << u"No updates for 03/11/2025"_qs
                             << u"updates"_qs << u"5 All updates"_qs;
    }
    void emptyStates()
    {
        QFETCH(QList<int>, selected);
        QFETCH(bool, withDay);
        QFETCH(QString, title);
        QFETCH(QString, slug);
        QFETCH(QString, summary);
        const std::optional<QDate> day = withDay ? std::optional(QDate(2025, 11, 3)) : std::nullopt;
        const UpdateRules::EmptyState state = UpdateRules::emptyState(selected, day);
        QCOMPARE(state.title, title);
        QCOMPARE(state.iconSlug, slug);
        QCOMPARE(state.clearDate, withDay);
        QCOMPARE(UpdateRules::feedSummary(5, selected), summary);
        QCOMPARE(UpdateRules::feedSummary(1, {}), u"1 All update"_qs);
    }

    void storyLead_data()
    {
        QTest::addColumn<QString>("story");
        QTest::addColumn<QString>("lead");
        const QString words = QString(u"word "_qs).repeated(130); // 650 characters
        QTest::newRow("600 whole") << QString(600, u'a') << QString(600, u'a');
        QTest::newRow("line feed after 300")
            << QString(400, u'a') + u"\n"_qs + QString(300, u'b') << QString(400, u'a') + u"…"_qs;
        QTest::newRow("blank after 300") << words << words.left(599).trimmed() + u"…"_qs;
        QTest::newRow("no break: cut at 600") << QString(601, u'a') << QString(600, u'a') + u"…"_qs;
        // An emoji whose halves stand at 599 and 600 is kept whole, outside the lead.
        QTest::newRow("surrogate pair")
            << QString(599, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + u"bb"_qs
            << QString(599, u'a') + u"…"_qs;
    }
    void storyLead()
    {
        QFETCH(QString, story);
        QFETCH(QString, lead);
        QCOMPARE(UpdateRules::storyLead(story), lead);
        QCOMPARE(UpdateRules::isLongStory(story), story.size() > 600);
    }

    // "/updates/:id": an unknown id and a failed load read the same; a known one loads.
    void updateById_data()
    {
        QTest::addColumn<FakeService::Reply>("reply");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("known") << FakeService::Reply::json(
                                      {{"data", UpdatesControllersTest::item(u"u1"_qs)}})
                               << true;
        QTest::newRow("unknown") << FakeService::Reply::json({{"message", "nope"}}, 404) << false;
        QTest::newRow("500") << FakeService::Reply::json({{"message", "down"}}, 500) << false;
    }
    void updateById()
    {
        QFETCH(FakeService::Reply, reply);
        QFETCH(bool, loaded);
        m_fixture.fake().on("GET", u"/content/item/u1"_qs, reply);
        UpdateByIdController controller(u"u1"_qs);
        QVERIFY(controller.isLoading());
        TestAwait::awaitTask(controller.load());
        QVERIFY(!controller.isLoading());
        QCOMPARE(controller.update().has_value(), loaded);
        QCOMPARE(controller.errorMessage(),
                 loaded ? std::nullopt
                        : std::optional<QString>(u"This update is no longer available."_qs));
    }

    // The off-target form's request; a failed send is told apart so the sheet can stay open.
    void offTargetFeedback()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", u"/notes/feedback"_qs, FakeService::Reply::json({{"status", "success"}}));
        OffTargetFeedbackController controller(NoteService(),
                                               [] { return std::optional<QString>(u"me"_qs); });
        using Result = OffTargetFeedbackController::Result;
        QCOMPARE(TestAwait::awaitTask(controller.send(u"Rally"_qs, u"  "_qs)), Result::ignored);
        QCOMPARE(TestAwait::awaitTask(controller.send(u"Rally \"9\""_qs, u" Wrong angle "_qs)),
                 Result::sent);
        QVERIFY(controller.isSent());
        const auto posts = fake.requestsTo("POST", u"/notes/feedback"_qs);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json().dump(),
                 ordered_json({{"userId", "me"},
                               {"feedbackType", "relevance"},
                               {"feedback", "Off-target development: \"Rally \"9\"\". "
                                            "Operator said: Wrong angle"}})
                     .dump());
        fake.on("POST", u"/notes/feedback"_qs, FakeService::Reply::json({{"message", "x"}}, 500));
        OffTargetFeedbackController failing(NoteService(),
                                            [] { return std::optional<QString>(u"me"_qs); });
        QCOMPARE(TestAwait::awaitTask(failing.send(u"T"_qs, u"x"_qs)), Result::failed);
        QVERIFY(!failing.isSent());
        OffTargetFeedbackController signedOut(NoteService(),
                                              [] { return std::optional<QString>(); });
        QCOMPARE(TestAwait::awaitTask(signedOut.send(u"T"_qs, u"x"_qs)), Result::signedOut);
        QCOMPARE(fake.count("POST", u"/notes/feedback"_qs), 2);
    }

    void timelineRows_data()
    {
        QTest::addColumn<int>("siblings");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<qint64>("notShown");
        QTest::newRow("eleven") << 11 << 11 << 10 << true << qint64(0);
        QTest::newRow("ten") << 10 << 10 << 10 << false << qint64(0);
        QTest::newRow("14 counted, 11 sent") << 11 << 14 << 10 << true << qint64(3);
        QTest::newRow("14 counted, 13 sent") << 13 << 14 << 10 << true << qint64(1);
    }
    void timelineRows()
    {
        QFETCH(int, siblings);
        QFETCH(int, count);
        QFETCH(int, rows);
        QFETCH(bool, showAll);
        QFETCH(qint64, notShown);
        QList<StoryDevelopment> given;
        for (const auto& s : UpdatesControllersTest::siblings(siblings)) {
            given.append(StoryDevelopment::fromJson(s));
        }
        const UpdateRules::Timeline view =
            UpdateRules::timeline(given, count, std::nullopt, std::nullopt, true, false);
        QCOMPARE(view.rows.size(), rows);
        QCOMPARE(view.offerShowAll, showAll);
        QCOMPARE(view.notShown, notShown);
        QCOMPARE(UpdateRules::notShownLine(3), u"3 earlier items not shown"_qs);
        QCOMPARE(UpdateRules::notShownLine(1), u"1 earlier item not shown"_qs);
        QCOMPARE(UpdateRules::timelineHeader(1), u"1 earlier item on this story"_qs);
        // Oldest first reverses before the limit applies.
        const UpdateRules::Timeline oldest =
            UpdateRules::timeline(given, count, std::nullopt, std::nullopt, false, false);
        QCOMPARE(oldest.rows.first().id, given.last().id);
        QCOMPARE(
            UpdateRules::timeline(given, count, std::nullopt, std::nullopt, true, true).rows.size(),
            siblings);
    }

    // The order is read from and written to the preference, so "Oldest" holds for the next
    // update; siblings are fetched only when none came and there are others; a development is
    // fetched when opened, once, and again after a failure.
    void timelineController()
    {
        FakeService& fake = m_fixture.fake();
        std::optional<bool> stored;
        auto inputs = [&stored](QList<StoryDevelopment> siblings, qint64 developments) {
            StoryTimelineController::Inputs in;
            in.updateId = u"u1"_qs;
            in.siblings = std::move(siblings);
            in.siblingCount = in.siblings.size();
            in.developmentCount = developments;
            in.publishedAt = *Timestamp::parseIso8601(u"2026-03-05T00:00:00Z"_qs);
            in.readNewestFirst = [&stored] { return stored; };
            in.writeNewestFirst = [&stored](bool value) { stored = value; };
            return in;
        };
        ordered_json withSiblings = UpdatesControllersTest::item(u"u1"_qs);
        withSiblings["siblings"] = UpdatesControllersTest::siblings(3);
        withSiblings["siblingCount"] = 4;
        fake.on("GET", u"/content/item/u1"_qs, FakeService::Reply::json({{"data", withSiblings}}));
        {
            StoryTimelineController first(inputs({}, 4));
            TestAwait::awaitTask(first.start());
            QCOMPARE(fake.count("GET", u"/content/item/u1"_qs), 1);
            QCOMPARE(UpdatesControllersTest::ids(first.view().rows),
                     (QStringList{u"s0"_qs, u"s1"_qs, u"s2"_qs}));
            QCOMPARE(first.view().notShown, 1);
            first.setNewestFirst(false);
            QCOMPARE(stored, std::optional<bool>(false));
        }
        StoryTimelineController second(inputs({}, 1));
        TestAwait::awaitTask(second.start());
        QVERIFY(!second.isNewestFirst());
        QCOMPARE(fake.count("GET", u"/content/item/u1"_qs), 1);
        QVERIFY(second.view().rows.isEmpty());

        fake.on("GET", u"/content/item/s0"_qs,
                QList<FakeService::Reply>{
                    FakeService::Reply::json({{"m", 1}}, 500),
                    FakeService::Reply::json({{"data", UpdatesControllersTest::item(u"s0"_qs)}})});
        StoryTimelineController rows(
            inputs({StoryDevelopment::fromJson(UpdatesControllersTest::siblings(1)[0])}, 2));
        TestAwait::awaitTask(rows.start());
        TestAwait::awaitTask(rows.open(u"s0"_qs));
        QVERIFY(rows.row(u"s0"_qs).failed);
        TestAwait::awaitTask(rows.open(u"s0"_qs));
        QVERIFY(rows.row(u"s0"_qs).update.has_value());
        TestAwait::awaitTask(rows.open(u"s0"_qs));
        QCOMPARE(fake.count("GET", u"/content/item/s0"_qs), 2);
        QCOMPARE(fake.count("GET", u"/content/item/u1"_qs), 1);
    }

    void notificationTypes_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << QStringList() << QString() << u"All types"_qs;
        QTest::newRow("messages") << QStringList{u"messages"_qs}
                                  << u"INCOMING_DM,NEW_CONVERSATION"_qs << u"Messages"_qs;
        QTest::newRow("messages then system")
            << QStringList{u"messages"_qs, u"system"_qs}
            << u"INCOMING_DM,NEW_CONVERSATION,ONBOARDING,ACCOUNT,CONTACT_SPECIAL_DAY"_qs
            << u"2 types"_qs;
    }
    void notificationTypes()
    {
        QFETCH(QStringList, groups);
        QFETCH(QString, types);
        QFETCH(QString, label);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", u"/push-notification"_qs, FakeService::Reply::json(ordered_json::array()));
        NotificationService service;
        NotificationsController controller({&service, [] { return true; }});
        for (const QString& group : groups) {
            TestAwait::awaitTask(controller.toggleGroup(group));
        }
        if (groups.isEmpty()) {
            TestAwait::awaitTask(controller.fetch());
        }
        const auto sent = fake.requestsTo("GET", u"/push-notification"_qs);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.last().query.queryItemValue(u"types"_qs, QUrl::FullyDecoded), types);
        QCOMPARE(sent.last().query.hasQueryItem(u"types"_qs), !types.isEmpty());
        QCOMPARE(NotificationRules::filterLabel(controller.selectedGroups()), label);
    }

    // Types compared upper-cased; an approval shows only without a group.
    void notificationFilter()
    {
        QList<NotificationModel> all{
            NotificationModel::fromJson(
                UpdatesControllersTest::notification("1", false, {{"type", "new_tweet"}})),
            NotificationModel::fromJson(UpdatesControllersTest::notification(
                "2", false, {{"notificationType", "PENDING_APPROVAL"}})),
            NotificationModel::fromJson(UpdatesControllersTest::notification("3", true, nullptr)),
        };
        QCOMPARE(NotificationRules::filtered(all, {}).size(), 3);
        const auto content = NotificationRules::filtered(all, {u"content"_qs});
        QCOMPARE(content.size(), 1);
        QCOMPARE(content.first().id(), u"1"_qs);
        QVERIFY(NotificationRules::filtered(all, {u"system"_qs}).isEmpty());
    }

    // An unread tap marks it at once, PUTs, then routes; a refused PUT puts the mark back; a read
    // tap routes without a request; "Mark all as read" marks only what the service took.
    void notificationTaps()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", u"/push-notification"_qs,
            FakeService::Reply::json(ordered_json::array(
                {UpdatesControllersTest::notification(
                     "n1", false, {{"type", "NEW_NEWS"}, {"contentRecordId", "c9"}}),
                 UpdatesControllersTest::notification("n2", true, {{"type", "INCOMING_DM"}})})));
        fake.on("PUT", u"/push-notification/n1/read"_qs,
                QList<FakeService::Reply>{FakeService::Reply::json({{"m", "x"}}, 500),
                                          FakeService::Reply::json({{"status", "success"}})});
        NotificationService service;
        service.setSignedIn([] { return true; });
        QStringList visited;
        service.setNavigator([&visited](const QString& location) { visited.append(location); });
        NotificationsController controller({&service, [] { return true; }});
        TestAwait::awaitTask(controller.fetch());
        QCOMPARE(controller.notifications().size(), 2);

        auto readOf = [&controller](const QString& id) {
            for (const auto& n : controller.notifications()) {
                if (n.id() == id) {
                    return n.isRead();
                }
            }
            return false;
        };
        auto tap = controller.open(u"n1"_qs);
        QVERIFY(readOf(u"n1"_qs));
        TestAwait::awaitTask(std::move(tap));
        QVERIFY(!readOf(u"n1"_qs));
        QCOMPARE(visited, (QStringList{u"/updates/c9"_qs}));
        TestAwait::awaitTask(controller.open(u"n1"_qs));
        QVERIFY(readOf(u"n1"_qs));
        QCOMPARE(fake.count("PUT", u"/push-notification/n1/read"_qs), 2);

        const qsizetype before = fake.requests().size();
        TestAwait::awaitTask(controller.open(u"n2"_qs));
        QCOMPARE(fake.requests().size(), before);
        QCOMPARE(visited.last(), u"/messaging"_qs);

        TestAwait::awaitTask(controller.fetch());
        QVERIFY(controller.hasUnread());
        QSignalSpy failed(&controller, &NotificationsController::failed);
        fake.on("PUT", u"/push-notification/read-all"_qs,
                FakeService::Reply::json({{"m", 1}}, 500));
        TestAwait::awaitTask(controller.markAllRead());
        QVERIFY(controller.hasUnread());
        QCOMPARE(failed.count(), 1);
        fake.on("PUT", u"/push-notification/read-all"_qs, FakeService::Reply::json({{"ok", true}}));
        TestAwait::awaitTask(controller.markAllRead());
        QVERIFY(!controller.hasUnread());
    }

    void notificationLocations_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("location");
        QTest::newRow("tweet record")
            << uR"({"type":"NEW_TWEET","contentRecordId":"c1"})"_qs << u"/updates/c1"_qs;
        QTest::newRow("reel feed") << uR"({"type":"NEW_REEL"})"_qs << u"/feed/instagram"_qs;
        QTest::newRow("digest") << uR"({"notificationType":"CONTENT_READY"})"_qs
                                << u"/digest/latest"_qs;
        QTest::newRow("approval") << uR"({"type":"PENDING_APPROVAL","pendingActionId":"p1"})"_qs
                                  << u"/pending-action/p1"_qs;
        QTest::newRow("account chat") << uR"({"type":"ACCOUNT","conversationId":"k1"})"_qs
                                      << u"/conversation/k1?from=notifications"_qs;
        QTest::newRow("alert post")
            << uR"({"type":"ENGAGEMENT_ALERT","platform":"x","platformUserId":"9","postId":"p"})"_qs
            << u"/your-activity/x/9?post=p"_qs;
        QTest::newRow("saga") << uR"({"type":"BROADCAST_COMPLETE","sagaId":"s1"})"_qs
                              << u"/broadcast/saga/s1"_qs;
    }
    void notificationLocations()
    {
        QFETCH(QString, data);
        QFETCH(QString, location);
        QCOMPARE(
            NotificationService::locationFor(JsonObject(ordered_json::parse(data.toStdString()))),
            location);
    }

    void closedMidRequest_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("feed") << 0;
        QTest::newRow("by id") << 1;
        QTest::newRow("inbox") << 2;
    }
    void closedMidRequest()
    {
        QFETCH(int, which);
        using ControllerCloseCheck::closesMidRequest;
        FakeService& fake = m_fixture.fake();
        NotificationService service;
        switch (which) {
        case 0:
            closesMidRequest<UpdatesFeedController>(
                fake, "GET", u"/content/all"_qs, std::make_unique<UpdatesFeedController>(),
                [](UpdatesFeedController& c) { AsyncErrors::detach(c.freshLoad()); });
            break;
        case 1:
            closesMidRequest<UpdateByIdController>(
                fake, "GET", u"/content/item/u1"_qs,
                std::make_unique<UpdateByIdController>(u"u1"_qs),
                [](UpdateByIdController& c) { AsyncErrors::detach(c.load()); });
            break;
        default:
            closesMidRequest<NotificationsController>(
                fake, "GET", u"/push-notification"_qs,
                std::make_unique<NotificationsController>(
                    NotificationsController::Inputs{&service, [] { return true; }}),
                [](NotificationsController& c) { AsyncErrors::detach(c.fetch()); });
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestUpdatesControllers);
#include "tst_updates_controllers.moc"
