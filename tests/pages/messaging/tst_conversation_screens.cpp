#include "support/conversation_pages.h"
#include "support/freed_memory_scribble.h"
#include "support/overlay_window.h"
#include "support/replies_read.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"
#include "services/net/dio_client.h"
#include "services/rest/chat/conversation_service.h"
#include "services/rest/knowledge/mentions_dossier_service.h"

#include "models/conversation_message.h"
#include "models/message.h"
#include "pages/conversations/content_page.h"
#include "utils/timestamp.h"
#include "pages/conversations/conversation_detail_page.h"
#include "pages/inbox/approvals_pages.h"
#include "pages/inbox/email_pages.h"
#include "pages/mentions/mentions_pages.h"
#include "pages/messaging/conversation_messages_page.h"
#include "pages/messaging/messaging_page.h"
#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "state/composer_capabilities.h"
#include "state/email_inbox_controller.h"
#include "state/inbox/email_thread_controller.h"
#include "state/floating_composer_session.h"
#include "state/literal_dispatcher.h"
#include "state/messaging_inbox_controller.h"
#include "state/messaging_thread_conversation_data_source.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_chat_list_item.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/conversation_files_icon.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/conversations/conversation_card.h"
#include "widgets/conversations/conversation_view.h"
#include "widgets/conversations/dm_reply_hitl_card.h"
#include "widgets/pagination/paginated_list_view.h"
#include "widgets/pending_action/pending_queue_view.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <vector>

using nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace ConversationScreensTest {

// Whether one of the page's labels (plain or line-clamped) shows the text.
bool showsText(QWidget* root, const QString& text)
{
    for (auto* label : root->findChildren<StyledTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    for (auto* label : root->findChildren<ClampedTextLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return true;
        }
    }
    return false;
}

ordered_json threadMessages()
{
    return {{"data", ordered_json::array({{{"id", "m2"},
                                           {"message", "Are you open on Sunday?"},
                                           {"created_time", "2026-12-17T08:02:00Z"},
                                           {"from", {{"id", "15550001"}, {"name", "Ana"}}}},
                                          {{"id", "m1"},
                                           {"message", "Hello"},
                                           {"created_time", "2026-12-17T08:01:00Z"},
                                           {"from", {{"id", "self"}, {"name", "Shop"}}}}})}};
}

ordered_json pendingDraft(const std::string& status)
{
    return {{"status", "success"},
            {"data",
             {{"items", ordered_json::array({{{"id", "pa-1"},
                                              {"status", status},
                                              {"createdAt", "2026-12-17T08:03:00Z"},
                                              {"payload",
                                               {{"draftText", "Yes, 10 to 4."},
                                                {"contactDisplay", "Ana"},
                                                {"platform", "WHATSAPP"}}}}})}}}};
}

} // namespace ConversationScreensTest

class TestConversationScreens final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_pushed.clear();
    }
    void cleanup()
    {
        m_host.reset();
        m_fixture.tearDown();
    }

    void contentAsksTwentyAPageAndTheNextPastEightyPercent();
    void noConversationsShowTheEmptyState();
    void conversationCardsOpenTheirPage();
    void detailTitleAndDetails_data();
    void detailTitleAndDetails();
    void creationTexts_data();
    void creationTexts();
    void approvalsLensChoosesTheScope();
    void approvalRowsWithoutATimeShowNoClock();
    void amplifyAsksForBroadcastPosts();
    void threadBindsTheComposerAndShowsALocalReply();
    void ownReplyOverADraftDimsItAfterTheWait();
    void closingDetachesOnlyItsOwnCapabilities();
    void readOnlyThreadLeavesTheComposerAlone();
    void messagingPageShowsComingSoon();
    void messagingAccountsFailureRetries();
    void emailThreadGoneSaysSo();
    void emailRowsOpenThePendingActionOrTheThread();
    void emailRowsLineUpWithTheControls_data();
    void emailRowsLineUpWithTheControls();
    void bubbleTimesShowHourAndMinute_data();
    void bubbleTimesShowHourAndMinute();
    void bubbleTimesAreInTheLocalZone();
    void pagesClosedWhileTheirFetchIsOut_data();
    void pagesClosedWhileTheirFetchIsOut();

private:
    template <class Page> Page* show(Page* page, QSize size = {900, 900})
    {
        m_host.reset(openOverlayWindow(page, size));
        return page;
    }
    std::function<void(const QString&)> recorder()
    {
        return [this](const QString& location) { m_pushed.append(location); };
    }
    // The page as its route builds it, its pushes recorded.
    ContentPage::Environment contentEnvironment()
    {
        return {
            [](PaginationParams params) { return ConversationService::getConversations(params); },
            recorder()};
    }

    DioTestSupport::Fixture m_fixture;
    std::unique_ptr<OverlayHost> m_host;
    QStringList m_pushed;
};

void TestConversationScreens::contentAsksTwentyAPageAndTheNextPastEightyPercent()
{
    QStringList first;
    for (int i = 0; i < 20; ++i) {
        first << QString::number(i);
    }
    m_fixture.fake().on("GET", QStringLiteral("/conversations"),
                        [first](const FakeService::RecordedRequest& request) {
                            const int page =
                                request.query.queryItemValue(QStringLiteral("page")).toInt();
                            return page == 1 ? ConversationPages::reply(first, 1, true)
                                             : ConversationPages::reply({"x"}, 2, false);
                        });
    auto* page = show(new ContentPage(contentEnvironment()), QSize(900, 700));
    QTRY_COMPARE(page->list()->items().size(), 20);
    const auto firstRequest =
        m_fixture.fake().requestsTo("GET", QStringLiteral("/conversations")).first();
    QCOMPARE(firstRequest.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("20"));
    QCOMPARE(firstRequest.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/conversations")), 1);
    QScrollBar* bar = page->list()->list()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(int(bar->maximum() * 0.7));
    QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/conversations")), 1);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(page->list()->items().size(), 21);
    QCOMPARE(m_fixture.fake()
                 .requestsTo("GET", QStringLiteral("/conversations"))
                 .last()
                 .query.queryItemValue(QStringLiteral("page")),
             QStringLiteral("2"));
    // The last page reports no next: the end asks for nothing more.
    bar->setValue(bar->maximum());
    QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/conversations")), 2);
}

void TestConversationScreens::noConversationsShowTheEmptyState()
{
    using namespace ConversationScreensTest;
    m_fixture.fake().on("GET", QStringLiteral("/conversations"), ConversationPages::reply({}));
    auto* page = show(new ContentPage(contentEnvironment()));
    QTRY_VERIFY(page->list()->currentView() == page->list()->emptyState());
    QVERIFY(showsText(page, QStringLiteral("No conversations yet")));
    QVERIFY(showsText(page, QStringLiteral("Start a new conversation to see it here.")));
}

void TestConversationScreens::conversationCardsOpenTheirPage()
{
    ordered_json list = ordered_json::array(
        {ConversationPages::conversation("a/b c"),
         ConversationPages::conversation("plain", "2024-01-01T00:00:00Z", "Last words")});
    list[0]["source"] = "SETUP_SESSION";
    m_fixture.fake().on("GET", QStringLiteral("/conversations"),
                        FakeService::Reply::json(ConversationPages::page(list)));
    auto* page = show(new ContentPage(contentEnvironment()));
    QTRY_COMPARE(page->findChildren<ConversationCard*>().size(), 2);
    const QList<ConversationCard*> cards = page->findChildren<ConversationCard*>();
    ConversationCard* odd = cards.first()->item()->titleText() == QStringLiteral("Title a/b c")
                                ? cards.first()
                                : cards.last();
    ConversationCard* plain = odd == cards.first() ? cards.last() : cards.first();
    QVERIFY(!odd->item()->previewLabel());
    QVERIFY(plain->item()->previewLabel());
    QTest::mouseClick(odd->item(), Qt::LeftButton);
    // The id travels as one encoded path segment.
    QCOMPARE(m_pushed, QStringList{QStringLiteral("/conversation/a%2Fb%20c")});
}

void TestConversationScreens::detailTitleAndDetails_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shortTitle");
    QTest::newRow("25 whole") << QString(25, u'a') << QString(25, u'a');
    QTest::newRow("26 cut") << QString(26, u'a') << QString(25, u'a') + QStringLiteral("...");
}

void TestConversationScreens::detailTitleAndDetails()
{
    QFETCH(QString, title);
    QFETCH(QString, shortTitle);
    QCOMPARE(ConversationDetailPage::shortTitle(title), shortTitle);

    // A new conversation: "New Chat", no chevron, no files control; the title does nothing.
    ConversationDetailPage::Options options;
    QString wentTo;
    options.back = [&wentTo](const QString& fallback) { wentTo = fallback; };
    auto* fresh = show(new ConversationDetailPage(options));
    QCOMPARE(fresh->title(), QStringLiteral("New Chat"));
    QVERIFY(!fresh->filesIcon());
    fresh->toggleDetails();
    QVERIFY(!fresh->isDetailsExpanded());
    fresh->goBack();
    QCOMPARE(wentTo, QStringLiteral("/content"));

    options.conversationId = QStringLiteral("c-9");
    options.from = QStringLiteral("notifications");
    auto* known = show(new ConversationDetailPage(options));
    QCOMPARE(known->title(), QStringLiteral("Chat"));
    QVERIFY(known->filesIcon());
    QCOMPARE(known->filesIcon()->objectName(), QStringLiteral("mobile-files-icon-c-9"));
    QCOMPARE(known->sourceLine(), QStringLiteral("Source: Direct message"));
    QCOMPARE(known->createdLine(), QStringLiteral("Created: Unknown"));
    known->toggleDetails();
    QVERIFY(known->isDetailsExpanded());
    known->goBack();
    QCOMPARE(wentTo, QStringLiteral("/notifications"));
}

void TestConversationScreens::creationTexts_data()
{
    QTest::addColumn<qint64>("hoursAgo");
    QTest::addColumn<QString>("prefix");
    // From 12:00 local time, by calendar days.
    QTest::newRow("an hour ago is today") << qint64(1) << QStringLiteral("Today at 11:00");
    QTest::newRow("13 hours, last evening, is yesterday")
        << qint64(13) << QStringLiteral("Yesterday at 23:00");
    QTest::newRow("a day") << qint64(30) << QStringLiteral("Yesterday at 6:00");
    QTest::newRow("37 hours is two days") << qint64(37) << QStringLiteral("2 days ago");
    QTest::newRow("three days") << qint64(75) << QStringLiteral("3 days ago");
    QTest::newRow("a week") << qint64(24 * 8) << QString();
}

void TestConversationScreens::creationTexts()
{
    QFETCH(qint64, hoursAgo);
    QFETCH(QString, prefix);
    const Timestamp now =
        Timestamp::fromQDateTime(QDateTime(QDate(2025, 1, 15), QTime(12, 0), Qt::LocalTime));
    const Timestamp then = Timestamp::fromMicrosSinceEpoch(
        now.toMicrosSinceEpoch() - hoursAgo * 3600 * 1000000, false);
    const QString text = ConversationDetailPage::creationText(then, now);
    if (prefix.isEmpty()) {
        const QDate date = then.toQDateTime().toLocalTime().date();
        QCOMPARE(text,
                 QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year()));
    } else {
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
    }
    QCOMPARE(ConversationDetailPage::creationText(std::nullopt, now), QStringLiteral("Unknown"));
}

void TestConversationScreens::approvalsLensChoosesTheScope()
{
    m_fixture.fake().on("GET", QStringLiteral("/pending-actions"),
                        FakeService::Reply::json(
                            {{"status", "success"}, {"data", {{"items", ordered_json::array()}}}}));
    auto* page = show(new ApprovalsPage(QStringLiteral("ENGAGEMENT"), {recorder(), {}}));
    QCOMPARE(page->currentLens().id, QStringLiteral("comments"));
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/pending-actions")), 1);
    auto query =
        m_fixture.fake().requestsTo("GET", QStringLiteral("/pending-actions")).first().query;
    QCOMPARE(query.queryItemValue(QStringLiteral("actionType")), QStringLiteral("COMMENT_REPLY"));
    QCOMPARE(query.queryItemValue(QStringLiteral("excludeActionType")),
             QStringLiteral("BROADCAST_POST"));
    QCOMPARE(query.queryItemValue(QStringLiteral("status")), QStringLiteral("PENDING"));
    QCOMPARE(page->listControls()->filterPills().first()->label(),
             QStringLiteral("Comment replies"));

    // Another view is a fresh queue from its first page; the same view does nothing.
    PendingQueueView* before = page->queueView();
    page->selectLens(QStringLiteral("comments"));
    QCOMPARE(page->queueView(), before);
    page->selectLens(QStringLiteral("done"));
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/pending-actions")), 2);
    query = m_fixture.fake().requestsTo("GET", QStringLiteral("/pending-actions")).last().query;
    QVERIFY(!query.hasQueryItem(QStringLiteral("actionType")));
    QCOMPARE(query.queryItemValue(QStringLiteral("status")),
             QStringLiteral("APPROVED,REJECTED,EXPIRED"));
    QCOMPARE(query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    // Searching filters what is loaded and asks for nothing.
    page->searchController()->setText(QStringLiteral("  "));
    QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/pending-actions")), 2);
    QVERIFY(ConversationScreensTest::showsText(page,
                                               QStringLiteral("You haven't handled anything yet")));
}

void TestConversationScreens::approvalRowsWithoutATimeShowNoClock()
{
    const auto item = [](const char* id, const char* type, std::optional<const char*> createdAt) {
        ordered_json row{{"id", id},
                         {"actionType", type},
                         {"status", "PENDING"},
                         {"payload", {{"body", "Thanks, see you then."}}}};
        if (createdAt) {
            row["createdAt"] = *createdAt;
        }
        return row;
    };
    m_fixture.fake().on(
        "GET", QStringLiteral("/pending-actions"),
        FakeService::Reply::json(
            {{"status", "success"},
             {"data",
              {{"items", ordered_json::array({item("pa-1", "EMAIL_REPLY", "2026-12-17T08:00:00Z"),
                                              item("pa-2", "EMAIL_REPLY", std::nullopt)})}}}}));
    auto* page = show(new ApprovalsPage(QStringLiteral("all"), {recorder(), {}}));
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/pending-actions")), 1);
    QTRY_COMPARE(page->findChildren<QWidget*>(QStringLiteral("reviewCardAge")).size(), 1);
}

void TestConversationScreens::amplifyAsksForBroadcastPosts()
{
    m_fixture.fake().on("GET", QStringLiteral("/pending-actions"),
                        FakeService::Reply::json(
                            {{"status", "success"}, {"data", {{"items", ordered_json::array()}}}}));
    auto* page = show(new AmplifyPage({recorder(), {}}));
    QTRY_COMPARE(m_fixture.fake().count("GET", QStringLiteral("/pending-actions")), 1);
    const auto query =
        m_fixture.fake().requestsTo("GET", QStringLiteral("/pending-actions")).first().query;
    QCOMPARE(query.queryItemValue(QStringLiteral("actionType")), QStringLiteral("BROADCAST_POST"));
    QVERIFY(!query.hasQueryItem(QStringLiteral("excludeActionType")));
    QTRY_VERIFY(ConversationScreensTest::showsText(
        page, QStringLiteral("No one has asked you to amplify anything")));
}

void TestConversationScreens::threadBindsTheComposerAndShowsALocalReply()
{
    using namespace ConversationScreensTest;
    m_fixture.fake().on("GET",
                        QStringLiteral("/whatsapp/messaging/conversations/15550001/messages"),
                        FakeService::Reply::json(threadMessages()));
    m_fixture.fake().on("GET", QStringLiteral("/pending-actions"),
                        FakeService::Reply::json(
                            {{"status", "success"}, {"data", {{"items", ordered_json::array()}}}}));
    m_fixture.fake().on("POST", QStringLiteral("/whatsapp/messaging/conversations/15550001/reply"),
                        FakeService::Reply::json({{"success", true}}).withDelay(100ms));
    FloatingComposerSession session;
    ConversationMessagesPage::Args args;
    args.conversationId = QStringLiteral("15550001");
    args.platform = QStringLiteral("whatsapp");
    args.pageId = QStringLiteral("self");
    args.name = QStringLiteral("Ana");
    auto* page = show(new ConversationMessagesPage(args, {&session, true, {}}));
    QTRY_VERIFY(page->capabilities());
    QCOMPARE(session.capabilities(), page->capabilities());
    QCOMPARE(session.mode(), ComposerMode::you);
    const LiteralSendBinding binding = *page->capabilities()->literalBinding();
    QCOMPARE(binding.kind, QStringLiteral("whatsapp_dm"));
    QCOMPARE(binding.target.value(QStringLiteral("contactPhone")), QStringLiteral("15550001"));
    QCOMPARE(page->pendingActions()->platform(), QStringLiteral("WHATSAPP"));
    QTRY_COMPARE(page->dataSource()->messages().size(), 2);

    AsyncErrors::detach(LiteralDispatcher::send(binding, QStringLiteral("See you then"), {}));
    QTRY_COMPARE(page->dataSource()->messages().size(), 3);
    const ConversationMessage local = page->dataSource()->messages().last();
    QVERIFY(local.id.startsWith(QStringLiteral("local_")));
    QCOMPARE(local.metadata.json().value("outgoing", false), true);
    page->conversationView()->syncNow();
    QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("outgoingBubble")));
    const auto sent = m_fixture.fake().requestsTo(
        "POST", QStringLiteral("/whatsapp/messaging/conversations/15550001/reply"));
    QCOMPARE(sent.size(), 1);
    QVERIFY(!sent.first().body.contains("local_"));
}

void TestConversationScreens::ownReplyOverADraftDimsItAfterTheWait()
{
    using namespace ConversationScreensTest;
    m_fixture.fake().on("GET",
                        QStringLiteral("/whatsapp/messaging/conversations/15550001/messages"),
                        FakeService::Reply::json(threadMessages()));
    m_fixture.fake().on("GET", QStringLiteral("/pending-actions"),
                        FakeService::Reply::json(pendingDraft("PENDING")));
    FloatingComposerSession session;
    ConversationMessagesPage::Args args;
    args.conversationId = QStringLiteral("15550001");
    args.platform = QStringLiteral("whatsapp");
    args.pageId = QStringLiteral("self");
    auto* page = show(new ConversationMessagesPage(args, {&session, true, {}}));
    QTRY_COMPARE(session.activePaId(), std::optional<QString>(QStringLiteral("pa-1")));
    page->conversationView()->syncNow();
    QTRY_VERIFY(page->findChild<DmReplyHitlCard*>());
    session.setDraft(QStringLiteral("I'll write it myself"));
    QTRY_VERIFY(page->takeoverTimer()->isActive());
    QCOMPARE(page->takeoverTimer()->interval(), 600);
    QVERIFY(!page->dataSource()->dimPendingDrafts());
    // Stand-in for the 600 ms: the page's own timer, shortened.
    page->takeoverTimer()->start(1);
    QTRY_VERIFY(page->dataSource()->dimPendingDrafts());
    page->conversationView()->syncNow();
    QTRY_VERIFY(page->findChild<DmReplyHitlCard*>() &&
                page->findChild<DmReplyHitlCard*>()->isDimmed());
    session.clearDraft();
    page->takeoverTimer()->start(1);
    QTRY_VERIFY(!page->dataSource()->dimPendingDrafts());
}

void TestConversationScreens::closingDetachesOnlyItsOwnCapabilities()
{
    using namespace ConversationScreensTest;
    m_fixture.fake().on(
        "GET", QStringLiteral("/social-messaging/conversations/t1/messages"),
        FakeService::Reply::json({{"success", true}, {"data", {{"data", ordered_json::array()}}}}));
    m_fixture.fake().on("GET", QStringLiteral("/pending-actions"),
                        FakeService::Reply::json(
                            {{"status", "success"}, {"data", {{"items", ordered_json::array()}}}}));
    FloatingComposerSession session;
    ConversationMessagesPage::Args args;
    args.conversationId = QStringLiteral("t1");
    args.pageId = QStringLiteral("page-1");
    args.recipientId = QStringLiteral("r-1");
    auto* page = show(new ConversationMessagesPage(args, {&session, true, {}}));
    QTRY_VERIFY(page->capabilities());
    QCOMPARE(page->capabilities()->literalBinding()->kind, QStringLiteral("fb_dm"));
    QTRY_VERIFY(ConversationScreensTest::showsText(
        page, QStringLiteral("No messages in this conversation")));
    // Still declared: closing returns the composer to its plain mode.
    m_host.reset();
    QCOMPARE(session.capabilities(), ComposerCapabilities::aiOnly());
    QCOMPARE(session.mode(), ComposerMode::youPlusAiRefine);

    // Another page declared its own meanwhile: closing leaves those.
    auto* second = show(new ConversationMessagesPage(args, {&session, true, {}}));
    QTRY_VERIFY(second->capabilities());
    const auto other = ComposerCapabilities::make({});
    session.declareCapabilities(other);
    second->hide();
    m_host.reset();
    QCOMPARE(session.capabilities(), other);
}

void TestConversationScreens::readOnlyThreadLeavesTheComposerAlone()
{
    m_fixture.fake().on(
        "GET", QStringLiteral("/social-messaging/conversations/t1/messages"),
        FakeService::Reply::json({{"success", true}, {"data", {{"data", ordered_json::array()}}}}));
    FloatingComposerSession session;
    const auto before = session.capabilities();
    ConversationMessagesPage::Args args;
    args.conversationId = QStringLiteral("t1");
    args.platform = QStringLiteral("instagram");
    args.pageId = QStringLiteral("page-1");
    args.recipientId = QStringLiteral("r-1");
    auto* page = show(new ConversationMessagesPage(args, {&session, true, {}}));
    // Once the thread's messages have been read.
    QTRY_COMPARE(m_fixture.fake().count(
                     "GET", QStringLiteral("/social-messaging/conversations/t1/messages")),
                 1);
    QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
    QVERIFY(!page->capabilities());
    QCOMPARE(session.capabilities(), before);
    QCOMPARE(page->channelLabel(), QStringLiteral("Instagram DM"));
    QCOMPARE(page->displayName(), QStringLiteral("Conversation"));
    QCOMPARE(ConversationMessagesPage::canonicalPlatformForFilter(QStringLiteral("Messenger")),
             QStringLiteral("FACEBOOK-MESSENGER"));
    QCOMPARE(ConversationMessagesPage::bottomPaddingFor(false, 0), 144);
    QCOMPARE(ConversationMessagesPage::bottomPaddingFor(false, 100), 140);
}

void TestConversationScreens::messagingPageShowsComingSoon()
{
    m_fixture.fake().on(
        "GET", QStringLiteral("/sm-accounts/*"),
        FakeService::Reply::json({{"data", {{"accounts", ordered_json::array()}}}}));
    m_fixture.fake().on("GET", QStringLiteral("/whatsapp/messaging/conversations"),
                        FakeService::Reply::json({{"data", ordered_json::array()}}));
    auto* page = show(new MessagingPage({recorder(), {}}));
    QTRY_COMPARE(page->shownState(), QStringLiteral("empty"));
    // Without any account the WhatsApp conversations are still asked for.
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/whatsapp/messaging/conversations")), 1);
    page->controller().togglePlatform(QStringLiteral("TWITTER"));
    QTRY_COMPARE(page->shownState(), QStringLiteral("comingSoon"));
    // New rows show once the event loop has run.
    QTRY_VERIFY(
        ConversationScreensTest::showsText(page, QStringLiteral("Twitter messaging coming soon")));
    QCOMPARE(m_fixture.fake().count("GET", QStringLiteral("/whatsapp/messaging/conversations")), 1);
}

void TestConversationScreens::messagingAccountsFailureRetries()
{
    m_fixture.fake().on("GET", QStringLiteral("/sm-accounts/*"),
                        FakeService::Reply::json({{"message", "down"}}, 500));
    m_fixture.fake().on("GET", QStringLiteral("/whatsapp/messaging/conversations"),
                        FakeService::Reply::json({{"data", ordered_json::array()}}));
    auto* page = show(new MessagingPage({recorder(), {}}));
    QTRY_COMPARE(page->shownState(), QStringLiteral("error"));
    QTRY_VERIFY(
        ConversationScreensTest::showsText(page, QStringLiteral("Failed to load accounts")));
    // The pills belong to the list: none over the failure.
    QVERIFY(!page->listControls() || !page->listControls()->isVisible());
    int asked = 0;
    m_fixture.fake().on(
        "GET", QStringLiteral("/sm-accounts/*"), [&asked](const FakeService::RecordedRequest&) {
            ++asked;
            return FakeService::Reply::json({{"data", {{"accounts", ordered_json::array()}}}});
        });
    QWidget* retry = nullptr;
    for (auto* button : page->findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == QStringLiteral("Retry") && button->isVisible()) {
            retry = button;
        }
    }
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(page->shownState(), QStringLiteral("empty"));
    QVERIFY(asked > 0);
    QTRY_VERIFY(page->listControls() && page->listControls()->isVisible());
}

void TestConversationScreens::emailThreadGoneSaysSo()
{
    m_fixture.fake().on("GET", QStringLiteral("/inbox/threads/*"),
                        FakeService::Reply::json({{"message", "not found"}}, 404));
    auto* page = show(new EmailThreadPage(
        {recorder(), std::make_unique<EmailThreadController>(QStringLiteral("k1"))}));
    QTRY_VERIFY(!page->isLoading());
    QTRY_VERIFY(ConversationScreensTest::showsText(
        page, QStringLiteral("This conversation is no longer here")));
    QVERIFY(ConversationScreensTest::showsText(
        page, QStringLiteral("It is still in your email account — older mail just is not kept "
                             "on this page.")));
    QCOMPARE(page->title(), QStringLiteral("Email"));
    QVERIFY(!page->content());
}

void TestConversationScreens::emailRowsOpenThePendingActionOrTheThread()
{
    EmailThread drafted;
    drafted.threadKey = QStringLiteral("k/1");
    drafted.pendingActionId = QStringLiteral("pa 7");
    QCOMPARE(EmailsPage::locationFor(drafted), QStringLiteral("/pending-action/pa%207"));
    drafted.pendingActionId.reset();
    QCOMPARE(EmailsPage::locationFor(drafted), QStringLiteral("/emails/k%2F1"));

    m_fixture.fake().on(
        "GET", QStringLiteral("/inbox/threads"),
        FakeService::Reply::json({{"data",
                                   {{"items", ordered_json::array({{{"threadKey", "t1"},
                                                                    {"subject", ""},
                                                                    {"fromAddress", "a@b.example"},
                                                                    {"messageCount", 3},
                                                                    {"pendingActionId", "pa-1"}}})},
                                    {"nextCursor", "c2"}}}}));
    auto* page = show(new EmailsPage({recorder(), {}, std::make_unique<EmailInboxController>()}));
    QTRY_VERIFY(!page->controller().isLoading());
    // New rows show once the event loop has run.
    QTRY_VERIFY(ConversationScreensTest::showsText(page, QStringLiteral("(no subject)")));
    QVERIFY(ConversationScreensTest::showsText(page, QStringLiteral("Reply ready for you")));
    QVERIFY(ConversationScreensTest::showsText(page, QStringLiteral("3 messages")));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("show-older")));
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("email-row")), Qt::LeftButton);
    QCOMPARE(m_pushed, QStringList{QStringLiteral("/pending-action/pa-1")});
}

void TestConversationScreens::emailRowsLineUpWithTheControls_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide window, controls in a card") << 1400;
    QTest::newRow("narrow window") << 560;
}

void TestConversationScreens::emailRowsLineUpWithTheControls()
{
    QFETCH(int, width);
    m_fixture.fake().on(
        "GET", QStringLiteral("/inbox/threads"),
        FakeService::Reply::json({{"data",
                                   {{"items", ordered_json::array({{{"threadKey", "t1"},
                                                                    {"subject", "Quote"},
                                                                    {"fromAddress", "a@b.example"},
                                                                    {"messageCount", 1}}})}}}}));
    auto* page = show(new EmailsPage({recorder(), {}, std::make_unique<EmailInboxController>()}),
                      QSize(width, 800));
    QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("email-row")));
    auto* row = page->findChild<QWidget*>(QStringLiteral("email-row"));
    auto* card = page->listControls()->findChild<QWidget*>(QStringLiteral("controlsCard"));
    // The controls draw a card only on a wide window; the rows keep to the card's edges, or to
    // the controls' own edges when there is no card.
    QCOMPARE(card != nullptr, width > 1000);
    QWidget* edge = card ? card : page->listControls();
    QTRY_COMPARE(row->mapTo(page, QPoint(0, 0)).x(), edge->mapTo(page, QPoint(0, 0)).x());
    QCOMPARE(row->mapTo(page, QPoint(row->width(), 0)).x(),
             edge->mapTo(page, QPoint(edge->width(), 0)).x());
}

void TestConversationScreens::bubbleTimesShowHourAndMinute_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    // The C locale's short pattern carries seconds; the bubble leaves them out.
    QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("08:05");
    QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("08:05");
    QTest::newRow("US English") << QStringLiteral("en_US") << QStringLiteral("8:05 AM");
}

void TestConversationScreens::bubbleTimesShowHourAndMinute()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    const QDateTime local(QDate(2026, 12, 17), QTime(8, 5, 42));
    QString got = ConversationMessagesPage::bubbleTime(local, QLocale(locale));
    // Some data sets put a narrow space before the day period, others a plain one.
    got.replace(QChar(0x202F), u' ');
    QCOMPARE(got, shown);
}

void TestConversationScreens::bubbleTimesAreInTheLocalZone()
{
    // A message's time is kept as an instant; its bubble shows it in the zone of the computer.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata");
    Message::Fields fields;
    fields.id = QStringLiteral("m1");
    fields.content = QStringLiteral("Hi");
    fields.createdAt = *Timestamp::parseIso8601(QStringLiteral("2026-12-17T08:00:00Z"));
    const ConversationMessage item = ConversationMessage::fromMessage(Message(std::move(fields)));
    const QString shown = ConversationMessagesPage::bubbleTime(item.createdAt, QLocale::c());
    if (zone.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
    QCOMPARE(item.createdAt.toMSecsSinceEpoch(),
             QDateTime(QDate(2026, 12, 17), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch());
    QCOMPARE(shown, QStringLiteral("13:30"));
}

void TestConversationScreens::pagesClosedWhileTheirFetchIsOut_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("status");
    for (const char* page : {"approvals", "amplify", "messaging", "thread", "emails", "email",
                             "mentions", "dossier", "conversation", "content"}) {
        for (const int status : {200, 500}) {
            QTest::addRow("%s %d", page, status) << QString::fromLatin1(page) << status;
        }
    }
}

void TestConversationScreens::pagesClosedWhileTheirFetchIsOut()
{
    QFETCH(QString, page);
    QFETCH(int, status);
    // Every request is answered late, after the page has gone.
    m_fixture.fake().on([](const FakeService::RecordedRequest&) { return true; },
                        [status](const FakeService::RecordedRequest&) {
                            return FakeService::Reply::json(
                                       {{"success", status == 200},
                                        {"status", status == 200 ? "success" : "error"},
                                        {"data", ordered_json::object()}},
                                       status)
                                .withDelay(150ms);
                        });
    QWidget* shown = nullptr;
    if (page == u"approvals") {
        shown = new ApprovalsPage(QStringLiteral("calendar"), {recorder(), {}});
    } else if (page == u"amplify") {
        shown = new AmplifyPage({recorder(), {}});
    } else if (page == u"messaging") {
        shown = new MessagingPage({recorder(), {}});
    } else if (page == u"thread") {
        ConversationMessagesPage::Args args;
        args.conversationId = QStringLiteral("t1");
        args.pageId = QStringLiteral("page-1");
        shown = new ConversationMessagesPage(args, {nullptr, true, {}});
    } else if (page == u"emails") {
        shown = new EmailsPage({recorder(), {}, std::make_unique<EmailInboxController>()});
    } else if (page == u"email") {
        shown = new EmailThreadPage(
            {.controller = std::make_unique<EmailThreadController>(QStringLiteral("t-1"))});
    } else if (page == u"mentions") {
        shown = new MentionsCurrentPage(
            {.controller = std::make_unique<MentionsCurrentController>(
                 std::make_shared<MentionsDossierService>(DioClient::instance()))});
    } else if (page == u"dossier") {
        shown = new MentionsDossierReportPage(
            {.controller = std::make_unique<MentionsReportController>(
                 QStringLiteral("r-1"),
                 std::make_shared<MentionsDossierService>(DioClient::instance()))});
    } else if (page == u"conversation") {
        ConversationDetailPage::Options options;
        options.conversationId = QStringLiteral("c-9");
        shown = new ConversationDetailPage(options);
    } else {
        shown = new ContentPage(contentEnvironment());
    }
    show(shown);
    QTRY_VERIFY(!m_fixture.fake().requests().isEmpty());
    // What the page asked for as it opened has arrived once a request sent after it has (all
    // before the first answer is due).
    auto sentAfter = TestAwait::markerRequest();
    QTRY_COMPARE(m_fixture.fake().count("GET", TestAwait::kRepliesReadPath), 1);
    const qsizetype asked = m_fixture.fake().requests().size();
    m_host.reset();
    // The page's memory is taken over and scribbled on, so a reply that resumes on the freed
    // page reads garbage rather than the page's old values.
    const TestSupport::FreedMemoryScribble scribble;
    // The replies arrive on a closed page and change nothing: once the client has read them,
    // nothing more was asked for than the request that follows them.
    QVERIFY(TestAwait::repliesRead(m_fixture.fake()));
    QCOMPARE(m_fixture.fake().requests().size(), asked + 1);
    TestAwait::awaitTask(std::move(sentAfter));
}

KELD_TEST(TestConversationScreens);
#include "tst_conversation_screens.moc"
