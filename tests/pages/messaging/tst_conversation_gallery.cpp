#include "support/finish_animations.h"
#include "support/conversation_pages.h"
#include "support/fixtures.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"
#include "services/net/dio_client.h"
#include "services/rest/chat/conversation_service.h"
#include "services/rest/knowledge/mentions_dossier_service.h"

#include "pages/conversations/content_page.h"
#include "pages/conversations/conversation_detail_page.h"
#include "pages/inbox/approvals_pages.h"
#include "pages/inbox/email_pages.h"
#include "pages/mentions/mentions_pages.h"
#include "pages/messaging/conversation_messages_page.h"
#include "pages/messaging/messaging_page.h"
#include "state/email_inbox_controller.h"
#include "state/floating_composer_session.h"
#include "state/messaging_inbox_controller.h"
#include "theme/ui/shell/conversation_files_icon.h"
#include "widgets/conversations/conversation_view.h"
#include "widgets/pagination/paginated_list_view.h"
#include "widgets/conversations/dm_reply_hitl_card.h"
#include "widgets/pending_action/pending_queue_view.h"

#include <QDateTime>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace ConversationGalleryTest {

QString iso(qint64 secondsAgo)
{
    return QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODate);
}

ordered_json threadMessages()
{
    return {
        {"data", ordered_json::array(
                     {{{"id", "m3"},
                       {"message", "Are you open on Sunday? We'd like to come by with the kids."},
                       {"created_time", iso(600).toStdString()},
                       {"from", {{"id", "15550001"}, {"name", "Ana"}}}},
                      {{"id", "m2"},
                       {"message", "Thanks, see you soon!"},
                       {"created_time", iso(3600).toStdString()},
                       {"from", {{"id", "self"}, {"name", "Shop"}}}},
                      {{"id", "m1"},
                       {"message", "Hello, do you deliver to Boavista?"},
                       {"created_time", iso(4000).toStdString()},
                       {"from", {{"id", "15550001"}, {"name", "Ana"}}}}})}};
}

ordered_json drafts()
{
    return {
        {"status", "success"},
        {"data",
         {{"items", ordered_json::array({{{"id", "pa-1"},
                                          {"status", "PENDING"},
                                          {"createdAt", iso(300).toStdString()},
                                          {"payload",
                                           {{"draftText", "Yes, we're open 10 to 4 on Sundays."},
                                            {"contactDisplay", "Ana"},
                                            {"platform", "WHATSAPP"}}}},
                                         {{"id", "pa-0"},
                                          {"status", "APPROVED"},
                                          {"createdAt", iso(3700).toStdString()},
                                          {"payload",
                                           {{"draftText", "Yes, we deliver there on Tuesdays."},
                                            {"contactDisplay", "Ana"},
                                            {"platform", "WHATSAPP"}}}}})}}}};
}

} // namespace ConversationGalleryTest

class TestConversationGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery();

private:
    DioTestSupport::Fixture m_fixture;
};

void TestConversationGallery::gallery()
{
    using namespace ConversationGalleryTest;
    QFETCH(bool, dark);
    m_fixture.clock().setSeconds(QDateTime::currentSecsSinceEpoch());
    const auto shoot = [&](QWidget* page, const QString& name, QSize size, auto ready) {
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, size));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 5000);
        finishAnimations(host.get());
        QVERIFY(!Gallery::save(host.get(), name + Gallery::tag(dark, 1.0), size).isEmpty());
    };
    m_fixture.fake().on("GET",
                        QStringLiteral("/whatsapp/messaging/conversations/15550001/messages"),
                        FakeService::Reply::json(threadMessages()));
    m_fixture.fake().on("GET", QStringLiteral("/pending-actions"),
                        FakeService::Reply::json(drafts()));
    {
        FloatingComposerSession session;
        ConversationMessagesPage::Args args;
        args.conversationId = QStringLiteral("15550001");
        args.platform = QStringLiteral("whatsapp");
        args.pageId = QStringLiteral("self");
        args.name = QStringLiteral("Ana Ribeiro");
        auto* thread = new ConversationMessagesPage(args, {&session, true, {}});
        shoot(thread, QStringLiteral("conversation_thread_"), QSize(900, 800), [thread] {
            thread->conversationView()->syncNow();
            return thread->findChild<DmReplyHitlCard*>() != nullptr;
        });
    }
    ordered_json list = ordered_json::array(
        {ConversationPages::conversation("c1", iso(120), "Here is the draft of the newsletter."),
         ConversationPages::conversation("c2", iso(86400 * 2), "Booked for Thursday at 3."),
         ConversationPages::conversation("c3", iso(86400 * 9))});
    list[2]["source"] = "SETUP_SESSION";
    m_fixture.fake().on("GET", QStringLiteral("/conversations"),
                        FakeService::Reply::json(ConversationPages::page(list)));
    ContentPage::Environment contentEnvironment;
    contentEnvironment.fetchPage = [](PaginationParams params) {
        return ConversationService::getConversations(params);
    };
    auto* content = new ContentPage(std::move(contentEnvironment));
    shoot(content, QStringLiteral("conversation_content_"), QSize(1000, 700),
          [content] { return content->list()->items().size() == 3; });

    const ordered_json artifacts = {
        {"artifacts", ordered_json::array({{{"artifactId", "d1"},
                                            {"kind", "document"},
                                            {"fileName", "Newsletter draft.md"},
                                            {"summary", "December newsletter"},
                                            {"boundAt", iso(600).toStdString()}},
                                           {{"artifactId", "d2"},
                                            {"kind", "document"},
                                            {"fileName", "Prices.csv"},
                                            {"boundAt", iso(7200).toStdString()}}})}};
    for (const char* id : {"c1", "c-203"}) {
        m_fixture.fake().on("GET",
                            QStringLiteral("/conversations/%1/artifacts").arg(QLatin1String(id)),
                            FakeService::Reply::json(artifacts));
    }
    {
        // The local service's conversation, so that the chat shows its transcript.
        m_fixture.fake().on("GET", QStringLiteral("/conversations/c-203"),
                            FakeService::Reply::json(Fixtures::json(
                                QStringLiteral("local-service/conversation_203.json"))));
        ConversationDetailPage::Options options;
        options.conversationId = QStringLiteral("c-203");
        auto* detail = new ConversationDetailPage(options);
        shoot(detail, QStringLiteral("conversation_detail_narrow_"), QSize(420, 760), [detail] {
            if (!detail->isDetailsExpanded()) {
                detail->toggleDetails();
            }
            return detail->filesIcon() != nullptr && detail->title() != QStringLiteral("Chat");
        });
    }
    {
        auto* holder = new QWidget;
        auto* icon = new ConversationFilesIcon(QStringLiteral("c1"), 320, nullptr, holder);
        icon->move(300, 12);
        shoot(holder, QStringLiteral("conversation_files_popup_"), QSize(700, 420), [icon] {
            if (!icon->isLoading() && icon->popup().isDismissed()) {
                icon->openPopup();
            }
            return !icon->popup().isDismissed();
        });
    }
    m_fixture.fake().on(
        "GET", QStringLiteral("/inbox/threads"),
        FakeService::Reply::json(
            {{"data",
              {{"items",
                ordered_json::array({{{"threadKey", "t1"},
                                      {"subject", "Delivery next week"},
                                      {"fromName", "Northwind Supplies"},
                                      {"fromAddress", "orders@northwind.example"},
                                      {"snippet", "Could we move Tuesday's delivery to Wednesday?"},
                                      {"platform", "GMAIL"},
                                      {"needsAttention", true},
                                      {"messageCount", 3},
                                      {"receivedAt", iso(1800).toStdString()},
                                      {"pendingActionId", "pa-1"}},
                                     {{"threadKey", "t2"},
                                      {"subject", "Your invoice"},
                                      {"fromAddress", "billing@tools.example"},
                                      {"platform", "OUTLOOK"},
                                      {"receivedAt", iso(86400).toStdString()}}})}}}}));
    auto* emails = new EmailsPage({.controller = std::make_unique<EmailInboxController>()});
    shoot(emails, QStringLiteral("conversation_emails_"), QSize(1000, 700),
          [emails] { return !emails->controller().isLoading(); });

    // The queue of the local service's walk: an e-mail reply and a calendar event.
    ordered_json queue = ordered_json::array();
    for (const char* name : {"local-service/pending_action_email.json",
                             "local-service/pending_action_calendar.json"}) {
        ordered_json item = Fixtures::json(QString::fromLatin1(name)).at("data");
        item["createdAt"] = iso(900).toStdString();
        queue.push_back(item);
    }
    m_fixture.fake().on(
        "GET", QStringLiteral("/pending-actions"),
        FakeService::Reply::json({{"status", "success"}, {"data", {{"items", queue}}}}));
    auto* approvals = new ApprovalsPage(QStringLiteral("all"), ApprovalsPage::Environment{});
    shoot(approvals, QStringLiteral("conversation_approvals_"), QSize(1000, 700), [approvals] {
        return approvals->queueView()->findChild<QWidget*>(QStringLiteral("pendingQueueLoading")) &&
               !approvals->queueView()
                    ->findChild<QWidget*>(QStringLiteral("pendingQueueLoading"))
                    ->isVisible();
    });

    // A Facebook Page and a WhatsApp number, one thread each, as the service sends them.
    m_fixture.fake().on(
        "GET", QStringLiteral("/sm-accounts/*"), [](const FakeService::RecordedRequest& request) {
            const bool whatsapp = request.query.queryItemValue(QStringLiteral("category")) ==
                                  QStringLiteral("WHATSAPP");
            ordered_json account =
                whatsapp
                    ? ordered_json{{"id", "a2"},
                                   {"platform", "WHATSAPP"},
                                   {"platformUserId", "wa-1"},
                                   {"metadata",
                                    {{"phoneNumbers", ordered_json::array({{{"displayPhoneNumber",
                                                                             "+1 555 0100"}}})}}}}
                    : ordered_json{{"id", "a1"},
                                   {"platform", "FACEBOOK"},
                                   {"platformUserId", "page-1"},
                                   {"displayName", "Northwind Coffee"}};
            return FakeService::Reply::json(
                {{"data", {{"accounts", ordered_json::array({account})}}}});
        });
    const auto thread = [](const char* id, const char* name, const char* snippet, qint64 ago,
                           int unread) {
        return ordered_json{
            {"id", id},
            {"snippet", snippet},
            {"updated_time", iso(ago).toStdString()},
            {"unread_count", unread},
            {"participants", {{"data", ordered_json::array({{{"id", id}, {"name", name}}})}}}};
    };
    m_fixture.fake().on(
        "GET", QStringLiteral("/whatsapp/messaging/conversations"),
        FakeService::Reply::json(
            {{"success", true},
             {"data",
              {{"data", ordered_json::array({thread("15550001", "Ana Ribeiro",
                                                    "Are you open on Sunday?", 600, 2)})}}}}));
    m_fixture.fake().on(
        "GET", QStringLiteral("/social-messaging/conversations"),
        FakeService::Reply::json(
            {{"success", true},
             {"data",
              {{"data", ordered_json::array({thread("psid-7", "Sam Patel", "Do you have oat milk?",
                                                    7200, 0)})}}}}));
    auto* messaging = new MessagingPage(MessagingPage::Environment{});
    shoot(messaging, QStringLiteral("conversation_messaging_"), QSize(1000, 700), [messaging] {
        return messaging->controller().conversations().size() == 2 &&
               !messaging->controller().isLoadingConversations();
    });

    m_fixture.fake().on(
        "GET", QStringLiteral("/dossier/mentions/current"),
        FakeService::Reply::json(
            {{"success", true},
             {"data",
              {{"totalMentions", 3},
               {"byPlatform", {{"news", 2}, {"twitter", 1}}},
               {"synthesis",
                {{"executiveSummary",
                  "Coverage is mostly positive after the opening of the second shop."},
                 {"aiAnalysis",
                  {{"counters",
                    {{"byType", {{"casual", 1}, {"featured", 2}}},
                     {"bySentiment", {{"positive", 2}, {"negative", 1}}},
                     {"urgent", 1}}}}}}},
               {"mentions",
                ordered_json::array(
                    {{{"id", "a"},
                      {"platform", "news"},
                      {"title", "Bakery opens second shop"},
                      {"snippet", "The owners said the Boavista site would open on Saturday."},
                      {"sentiment", "positive"},
                      {"createdAt", iso(3600).toStdString()},
                      {"sourceUrl", "https://news.example/a"}},
                     {{"id", "b"},
                      {"platform", "twitter"},
                      {"title", "Queue out the door"},
                      {"snippet", "Waited forty minutes, worth it."},
                      {"sentiment", "negative"},
                      {"createdAt", iso(7200).toStdString()}}})}}}}));
    auto* current = new MentionsCurrentPage(
        {.controller = std::make_unique<MentionsCurrentController>(
             std::make_shared<MentionsDossierService>(DioClient::instance()))});
    shoot(current, QStringLiteral("mentions_current_"), QSize(1000, 800),
          [current] { return !current->isLoading(); });

    m_fixture.fake().on(
        "GET", QStringLiteral("/dossier/mentions/reports/r1"),
        FakeService::Reply::json(
            {{"status", "success"},
             {"data",
              {{"status", "COMPLETED"},
               {"subjectName", "Ada Lovelace"},
               {"pdfFileName", "ada.pdf"},
               {"completedAt", "2025-03-03T23:30:00Z"},
               {"totalMentions", 2},
               {"byPlatform", {{"news", 2}}},
               {"aiAnalysis", {{"executiveSummary", "Two interviews, both favourable."}}},
               {"enrichedMentions",
                ordered_json::array({{{"author", "The Daily"},
                                      {"content", "Ada spoke about the new engine."},
                                      {"url", "https://daily.example/ada"},
                                      {"mentionCharacter",
                                       {{"sentiment", "positive"},
                                        {"type", "featured"},
                                        {"relevanceScore", 8},
                                        {"rationale", "Interview with the subject."}}}},
                                     {{"author", "Engines Weekly"},
                                      {"content", "A note on the engine's cost."},
                                      {"mentionCharacter",
                                       {{"sentiment", "negative"}, {"type", "quoted"}}}}})}}}}));
    auto* dossier = new MentionsDossierReportPage(
        {.controller = std::make_unique<MentionsReportController>(
             QStringLiteral("r1"),
             std::make_shared<MentionsDossierService>(DioClient::instance()))});
    shoot(dossier, QStringLiteral("mentions_dossier_report_"), QSize(1000, 800),
          [dossier] { return !dossier->isLoading(); });

    MentionsDossierPage::Environment admin;
    admin.role = [] { return std::optional<QString>(QStringLiteral("ADMIN")); };
    admin.controller = std::make_unique<MentionsRequestController>(
        std::make_shared<MentionsDossierService>(DioClient::instance()));
    auto* form = new MentionsDossierPage(std::move(admin));
    shoot(form, QStringLiteral("mentions_dossier_form_"), QSize(1000, 1000), [] { return true; });
}

KELD_TEST(TestConversationGallery);
#include "tst_conversation_gallery.moc"
