#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/inbox/pending_action_detail_page.h"
#include "state/pending_action_detail_controller.h"
#include "state/pending_review_list_controller.h"
#include "state/theme_provider.h"
#include "theme/app_fonts.h"
#include "utils/clock.h"
#include "utils/timestamp.h"
#include "widgets/pending_action/call_outcome_card.h"
#include "widgets/pending_action/pending_action_review_list.h"
#include "widgets/pending_action/pending_queue_view.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

const char* kQueuesGalleryNow = "2026-12-17T08:00:00Z";

ordered_json queuesGalleryQueueItems()
{
    ordered_json items = ordered_json::array();
    const char* comments[][4] = {
        {"c1", "Love this! When does it ship?", "Mia", "2026-12-17T07:40:00Z"},
        {"c2", "Is there a discount for students?", "Raj", "2026-12-17T07:10:00Z"},
        {"c3", "Great work, team.", "Lee", "2026-12-17T06:00:00Z"}};
    for (const auto& c : comments) {
        items.push_back(
            {{"id", c[0]},
             {"actionType", "COMMENT_REPLY"},
             {"platform", "instagram"},
             {"status", "PENDING"},
             {"createdAt", c[3]},
             {"payload",
              {{"parentPostId", "post-9"},
               {"parentPostText", "Our winter collection is live — tell us your favourite piece."},
               {"commentText", c[1]},
               {"commentAuthorName", c[2]},
               {"commentAuthorHandle", std::string(c[2]) + "_shop"},
               {"draftText", "Thank you! Early January — we'll post the date soon."}}}});
    }
    items.push_back({{"id", "d1"},
                     {"actionType", "DM_REPLY"},
                     {"platform", "whatsapp"},
                     {"status", "PENDING"},
                     {"createdAt", "2026-12-17T05:00:00Z"},
                     {"strategyId", "s-1"},
                     {"payload",
                      {{"contactDisplay", "Ana Ruiz"},
                       {"inboundPreview", "Are you open on Sunday?"},
                       {"draftText", "Yes, from 10 to 4. See you then!"},
                       {"criticality", "CRITICAL"}}}});
    items.push_back({{"id", "b1"},
                     {"actionType", "BROADCAST_POST"},
                     {"platform", "linkedin"},
                     {"status", "PENDING"},
                     {"createdAt", "2026-12-16T08:00:00Z"},
                     {"content", {{"text", "We are hiring two engineers in Lisbon."}}}});
    items.push_back(
        {{"id", "dd1"},
         {"actionType", "DECISION_DRAFT"},
         {"status", "PENDING"},
         {"createdAt", "2026-12-15T08:00:00Z"},
         {"payload",
          {{"phase", "options"}, {"situation", "Invoice 14 from Brightwater is 30 days late."}}}});
    return {{"status", "success"},
            {"data", {{"items", items}, {"pagination", {{"totalPages", 1}}}}}};
}

ordered_json queuesGalleryRecipients()
{
    ordered_json recipients = ordered_json::array();
    const char* people[][3] = {
        {"Ana Ruiz", "email", "Hi Ana, our winter sale starts Friday."},
        {"Raj Patel", "whatsapp", "Hi Raj, the winter sale starts Friday — 20 % off."},
        {"Mia Chen", "email", "Hi Mia, a heads-up: our winter sale starts Friday."}};
    int i = 0;
    for (const auto& p : people) {
        recipients.push_back({{"subjectId", "s" + std::to_string(i)},
                              {"name", p[0]},
                              {"channel", p[1]},
                              {"message", p[2]},
                              {"approved", i == 2}});
        ++i;
    }
    return {{"id", "r1"},
            {"actionType", "BROADCAST_POST"},
            {"status", "PENDING"},
            {"strategyId", "s-1"},
            {"payload", {{"recipients", recipients}}}};
}

ordered_json queuesGalleryDraft(bool options)
{
    if (options) {
        return {{"id", "dd1"},
                {"actionType", "DECISION_DRAFT"},
                {"status", "PENDING"},
                {"decisionLabels", {{"dec-1", "Chase invoices after 30 days"}}},
                {"payload",
                 {{"phase", "options"},
                  {"situation", "Invoice 14 from Brightwater ($2,400) is 30 days late."},
                  {"options",
                   {{{"channel", "email"}, {"label", "Email"}},
                    {{"channel", "whatsapp"}, {"label", "WhatsApp"}},
                    {{"channel", "voice"}, {"label", "Call"}}}},
                  {"decisionId", "dec-1"}}}};
    }
    return {
        {"id", "dd2"},
        {"actionType", "DECISION_DRAFT"},
        {"status", "PENDING"},
        {"decisionLabels", {{"dec-1", "Chase invoices after 30 days"}}},
        {"payload",
         {{"phase", "drafted"},
          {"channel", "voice"},
          {"artifactKind", "call_script"},
          {"draftBody", "Hi **Tom**, this is a quick call about invoice 14, due on 17 November."},
          {"recipient",
           {{"name", "Tom Brightwater"},
            {"contactId", "c-7"},
            {"suggestions",
             {{{"source", "google_workspace"},
               {"label", "Work"},
               {"phone", "+44 20 7946 0958"}}}}}},
          {"call",
           {{"status", "answered"},
            {"callOutcome", "completed"},
            {"talkMs", 65400},
            {"transcriptSnippet", "Tom: Yes, I'll pay it this week."}}},
          {"ambiguity", {{"question", "Mention the late fee?"}, {"options", {"Yes", "No"}}}},
          {"decisionId", "dec-1"},
          {"contributingDecisionIds", {"dec-20251104-b"}}}}};
}

} // namespace

class TestGalleryPendingQueues final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        AppFonts::ensureLoaded();
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        const qint64 now =
            Timestamp::parseIso8601(QString::fromLatin1(kQueuesGalleryNow))->toMicrosSinceEpoch();
        Clock::setOverride([now] { return now; });
    }

    void cleanup()
    {
        Clock::setOverride({});
        m_fixture.tearDown();
    }

    void reviewList_data() { Gallery::addLookRows(); }

    void reviewList()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough here");
        }
        ThemeProvider theme;
        theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        m_fixture.fake().on("GET", QStringLiteral("/pending-actions"),
                            FakeService::Reply::json(queuesGalleryQueueItems()));
        for (bool selecting : {false, true}) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(24, 16, 24, 0);
            PendingQueueView::Inputs inputs;
            inputs.scope = {{}, {}, QStringLiteral("PENDING")};
            inputs.emptyTitle = QStringLiteral("All caught up");
            auto* view = new PendingQueueView(std::move(inputs));
            layout->addWidget(view);
            root.resize(820, 1500);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTRY_VERIFY_WITH_TIMEOUT(!view->controller().isLoading(), 3000);
            if (selecting) {
                PendingReviewListController& list = view->reviewList()->controller();
                list.toggleSelectionMode();
                list.toggleSelected(QStringLiteral("c2"));
                list.toggleSelected(QStringLiteral("d1"));
            }
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root,
                                   QStringLiteral("pending_queue_") +
                                       (selecting ? QStringLiteral("selecting_") : QString()) +
                                       Gallery::tag(dark, zoom),
                                   QSize(820, 1500))
                         .isEmpty());
        }
    }

    void detailContents_data() { Gallery::addLookRows(); }

    void detailContents()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough here");
        }
        ThemeProvider theme;
        theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        const QList<std::pair<QString, ordered_json>> records = {
            {QStringLiteral("recipients"), queuesGalleryRecipients()},
            {QStringLiteral("decision_options"), queuesGalleryDraft(true)},
            {QStringLiteral("decision_drafted"), queuesGalleryDraft(false)}};
        for (const auto& [name, record] : records) {
            m_fixture.fake().on(
                "GET", QStringLiteral("/broadcast/pending-actions/") + name,
                FakeService::Reply::json({{"status", "success"}, {"data", record}}));
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(0, 0, 0, 0);
            PendingActionDetailPage::Environment env;
            env.session = [] {
                return std::optional<SessionContext>(
                    SessionContext::fromJson({{"userId", "u-1"}, {"hasOwnWorkspace", true}}));
            };
            auto* page = new PendingActionDetailPage(
                name, QStringLiteral("/pending-action/") + name, std::move(env));
            layout->addWidget(page);
            root.resize(900, 1400);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QTRY_VERIFY_WITH_TIMEOUT(!page->controller().isLoading(), 3000);
            finishAnimations(&root);
            QVERIFY(!Gallery::save(&root,
                                   QStringLiteral("pending_action_") + name + QLatin1Char('_') +
                                       Gallery::tag(dark, zoom),
                                   QSize(900, 1400))
                         .isEmpty());
        }
    }

    void callOutcomeCards_data() { Gallery::addLookRows(); }

    void callOutcomeCards()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough here");
        }
        ThemeProvider theme;
        theme.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, zoom);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(16);
        const QList<std::pair<ordered_json, bool>> calls = {
            {{{"status", "dialing"}, {"dispatchedAt", "2026-12-17T07:58:00Z"}}, false},
            {{{"status", "dialing"}, {"dispatchedAt", "2026-12-17T07:49:00Z"}}, false},
            {{{"status", "answered"},
              {"callOutcome", "completed"},
              {"talkMs", 65400},
              {"transcriptSnippet", "Tom: Yes, I'll pay it this week. Thanks for the reminder."}},
             true},
            {{{"status", "no_answer"}, {"callOutcome", "voicemail"}}, false},
            {{{"status", "failed"}, {"failureReason", "The number is not in service."}}, false},
        };
        for (const auto& [call, expanded] : calls) {
            layout->addWidget(buildCallOutcomeCard(call, expanded, [] {}));
        }
        layout->addStretch(1);
        root.resize(640, 900);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        finishAnimations(&root);
        QVERIFY(!Gallery::save(&root, QStringLiteral("call_outcome_") + Gallery::tag(dark, zoom),
                               QSize(640, 900))
                     .isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestGalleryPendingQueues);
#include "tst_gallery_pending_queues.moc"
