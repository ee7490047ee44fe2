#include "state/chat_test_support.h"
#include "support/await_task.h"
#include "support/gallery_support.h"
#include "support/hostile_media_addresses.h"
#include "support/test_clock.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "models/message.h"
#include "services/streams/speech_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/floating_composer_session.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/hitl_interrupt_card.h"
#include "widgets/chat/pending_approval_group.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/artifact_panel/artifact_panel_view.h"
#include "widgets/artifact_panel/formats/media_edit_views.h"
#include "widgets/chat_warning_banner.h"
#include "widgets/composer/composer.h"
#include "widgets/conversations/conversation_view.h"

#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace ChatTestSupport;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kRespond = u"/conversation/respond"_s;

Json token(const char* text)
{
    return Json{{"text", text}, {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}};
}

Json userMessages(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(messageJson(u"m%1"_s.arg(i), i % 2 ? u"assistant"_s : u"user"_s,
                                   u"Message number %1 with some words to fill a line"_s.arg(i),
                                   Timestamp::now()));
    }
    return list;
}

Attachment uploaded()
{
    return Attachment({.id = u"a1"_s,
                       .url = u"https://files.example/plan.pdf"_s,
                       .fileName = u"plan.pdf"_s,
                       .mimeType = u"application/pdf"_s,
                       .size = 10,
                       .uploadStatus = UploadStatus::Success});
}

} // namespace

class TestChatWidget final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup()
    {
        m_page.reset();
        m_host.reset();
        m_env.tearDown();
    }

    void seedTextOnlyFillsTheDraft()
    {
        FloatingComposerSession session;
        ChatWidget::Options options;
        options.seedText = u"draft me"_s;
        options.presets = InteractionPreset::quickPresets();
        options.composerSession = &session;
        open(std::move(options));
        QTRY_COMPARE(session.draft(), u"draft me"_s);
        // Nothing to wait on for a send that must not come: it would follow the initial-send
        // delay, so the window is that delay and a round trip to the local service.
        QTest::qWait(ChatWidget::kInitialSendDelayMs + 150);
        QCOMPARE(m_env.fake().count("POST", kRespond), 0);
        QVERIFY(m_page->hasText());
        QVERIFY(!m_page->suggestionAreaShown());
        QCOMPARE(session.attachedChat(), m_page->chat());
    }

    void initialSend_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("attachment");
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("sends");
        QTest::newRow("uploaded attachment alone sends once") << QString() << true << -1 << 1;
        QTest::newRow("query into a new chat") << u"hello"_s << false << -1 << 1;
        QTest::newRow("query into an empty conversation") << u"hello"_s << false << 0 << 1;
        QTest::newRow("query never into a conversation with messages")
            << u"hello"_s << false << 2 << 0;
    }
    void initialSend()
    {
        QFETCH(QString, query);
        QFETCH(bool, attachment);
        QFETCH(int, existing);
        QFETCH(int, sends);
        m_env.fake().on("POST", kRespond, streamOf({token("ok")}));
        ChatWidget::Options options;
        if (!query.isEmpty()) {
            options.initialQuery = query;
        }
        if (attachment) {
            options.initialAttachments = QList<Attachment>{uploaded()};
        }
        if (existing >= 0) {
            m_env.serveConversation(userMessages(existing));
            options.conversationId = u"c-1"_s;
        }
        open(std::move(options));
        // The send waits for the initial-send delay: well inside it, nothing has gone out.
        QTest::qWait(ChatWidget::kInitialSendDelayMs * 6 / 10);
        QCOMPARE(m_env.fake().count("POST", kRespond), 0);
        if (sends) {
            QTRY_COMPARE(m_env.fake().count("POST", kRespond), sends);
            // Once the turn has ended, still only the one send.
            QTRY_VERIFY(!m_page->chat()->isSending() && !m_page->chat()->isStreaming());
        } else {
            // Nothing to wait on for a send that must not come: the conversation has loaded, and
            // a send would follow it after the initial-send delay and a round trip.
            QTRY_COMPARE(m_page->chat()->messages().size(), qsizetype(existing));
            QTest::qWait(ChatWidget::kInitialSendDelayMs + 150);
        }
        QCOMPARE(m_env.fake().count("POST", kRespond), sends);
        if (sends) {
            QCOMPARE(QString::fromStdString(m_env.turnBody().value("command", std::string())),
                     query);
        }
    }

    void refreshRules()
    {
        TestClock clock;
        m_env.serveConversation(userMessages(2));
        ChatWidget::Options options;
        options.conversationId = u"c-1"_s;
        open(std::move(options));
        QTRY_COMPARE(m_env.fake().count("GET", u"/conversations/c-1"_s), 1);
        QTRY_COMPARE(m_page->refreshGeneration(), 1);
        // The window's own activation must not decide the ticks below.
        m_page->handleAppLifecycle(AppLifecycleState::resumed);
        const auto loads = [this] { return m_env.fake().count("GET", u"/conversations/c-1"_s); };
        // A reload that must not come has nothing to wait on: the short windows below are long
        // enough for a reload the page started to reach the local service.

        // Within 10 s of opening: the tick does nothing.
        clock.advance(9000);
        QVERIFY(m_page->fireRefreshTick());
        QTest::qWait(50);
        QCOMPARE(loads(), 1);

        // Two triggers within 10 s reload once.
        clock.advance(2000);
        QVERIFY(m_page->fireRefreshTick());
        clock.advance(5000);
        QVERIFY(m_page->fireRefreshTick());
        QTRY_COMPARE(loads(), 2);
        QTest::qWait(100);
        QCOMPARE(loads(), 2);

        // Resuming after 30 s away does not refresh; after 31 s it does.
        clock.advance(20000);
        m_page->handleAppLifecycle(AppLifecycleState::paused);
        clock.advance(30999);
        m_page->handleAppLifecycle(AppLifecycleState::resumed);
        QTest::qWait(100);
        QCOMPARE(loads(), 2);
        m_page->handleAppLifecycle(AppLifecycleState::hidden);
        clock.advance(31000);
        m_page->handleAppLifecycle(AppLifecycleState::resumed);
        QTRY_COMPARE(loads(), 3);

        // In the background the chain ticks on but does not reload.
        clock.advance(20000);
        m_page->handleAppLifecycle(AppLifecycleState::paused);
        QVERIFY(m_page->fireRefreshTick());
        QTest::qWait(100);
        QCOMPARE(loads(), 3);
        QVERIFY(m_page->fireRefreshTick());
    }

    void errorStateSaysWhatFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("gone conversation")
            << 404 << u"This conversation isn't there any more. It may have been deleted."_s;
        QTest::newRow("server failure")
            << 500 << u"I couldn't load this conversation. Please try again."_s;
    }

    void errorStateSaysWhatFailed()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        m_env.fake().on("GET", u"/conversations/c-1"_s,
                        FakeService::Reply::bytes("{}", status, "application/json"));
        ChatWidget::Options options;
        options.conversationId = u"c-1"_s;
        open(std::move(options));
        QTRY_VERIFY(m_page->findChild<QWidget*>(u"chat-error-text"_s));
        auto* label = m_page->findChild<StyledTextLabel*>(u"chat-error-text"_s);
        QVERIFY(label);
        QTRY_COMPARE(label->text(), text);
    }

    // While the conversation loads the transcript shows three bubbles 60 high and 16 apart, the
    // user's (first and third) in by 60 on the left and 16 on the right, the assistant's in by 60
    // on the right; painted, in both themes.
    void loadingShowsThreeDialogueBubbles_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void loadingShowsThreeDialogueBubbles()
    {
        QFETCH(bool, dark);
        m_env.fake().on("GET", u"/conversations/c-1"_s,
                        FakeService::Reply::json(conversationJson("c-1", userMessages(2)))
                            .withDelay(std::chrono::seconds(5)));
        ChatWidget::Options options;
        options.conversationId = u"c-1"_s;
        open(std::move(options));
        Gallery::applyLook(m_page.get(), dark, 1.0);
        ConversationView* view = m_page->conversationView();
        QVERIFY(view);
        QTRY_COMPARE(view->state(), ConversationView::State::skeleton);
        QWidget* skeleton = view->stateWidget();
        auto* block = SkeletonReading::blocks(skeleton).value(0);
        QVERIFY(block);
        const double w = block->width();
        QVERIFY(w > 200);
        const QList<QRectF> expected{
            {60, 0, w - 76, 60}, {0, 76, w - 60, 60}, {60, 152, w - 76, 60}};
        QList<QRectF> placed;
        for (const SkeletonShape& shape : block->shapes()) {
            QCOMPARE(shape.kind, SkeletonShape::Kind::bar);
            placed.append(shape.placed(w));
        }
        QCOMPARE(placed, expected);
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(),
                                                 SkeletonReading::shapes(skeleton)),
                 -1);
    }

    void olderPageKeepsTheTopMessageInPlace()
    {
        m_env.fake().on(
            "GET", u"/conversations/c-1"_s, [](const FakeService::RecordedRequest& request) {
                const int page = request.query.queryItemValue("page").toInt();
                Json messages = Json::array();
                const int first = (qMax(page, 1) - 1) * 50;
                for (int i = first; i < qMin(first + 50, 120); ++i) {
                    messages.push_back(
                        messageJson(u"m%1"_s.arg(119 - i), i % 2 ? u"assistant"_s : u"user"_s,
                                    u"Message %1 with enough words to wrap onto a line"_s.arg(i),
                                    Timestamp::now()));
                }
                return FakeService::Reply::json(conversationJson(u"c-1"_s, messages, 120));
            });
        ChatWidget::Options options;
        options.conversationId = u"c-1"_s;
        open(std::move(options));
        QTRY_COMPARE(m_page->chat()->messages().size(), 50);
        ConversationView* view = m_page->conversationView();
        QVERIFY(view);
        view->syncNow();
        TranscriptView* transcript = view->transcript();
        QScrollBar* bar = view->scrollBar();
        QTRY_VERIFY(bar->maximum() > 400);
        // The opening scroll lands on the end and settles.
        QTRY_COMPARE(bar->value(), bar->maximum());
        view->syncNow();
        QVERIFY(SettleWait::settled(m_page.get()));

        // Near the top (but not within reach of the next page) the reader looks at one message.
        bar->setValue(ChatWidget::kLoadOlderThreshold + 40);
        int top = 0;
        while (top + 1 < transcript->rowCount() && transcript->rowTop(top) < bar->value()) {
            ++top;
        }
        const QString topId = m_page->chat()->messages().at(top).id();

        // Scrolling into reach loads the older page; the same message stays where it was.
        bar->setValue(bar->value() - 60);
        const int offsetAfterScroll = transcript->rowTop(top) - bar->value();
        QTRY_VERIFY(m_page->chat()->messages().size() >= 100);
        QTRY_VERIFY(!m_page->chat()->isLoadingOlder());
        // The older rows are laid out and placed.
        view->syncNow();
        QVERIFY(SettleWait::settled(m_page.get()));
        const QList<Message> messages = m_page->chat()->messages();
        const auto moved = std::find_if(messages.begin(), messages.end(),
                                        [&](const Message& m) { return m.id() == topId; });
        QVERIFY(moved != messages.end());
        const int index = int(moved - messages.begin());
        QVERIFY2(qAbs(transcript->rowTop(index) - bar->value() - offsetAfterScroll) <= 2,
                 qPrintable(u"%1 vs %2"_s.arg(transcript->rowTop(index) - bar->value())
                                .arg(offsetAfterScroll)));
    }

    void streamedReplyAtTheEndNeverScrollsBack()
    {
        m_env.serveConversation(userMessages(30));
        QList<FakeService::Chunk> chunks;
        for (int i = 0; i < 60; ++i) {
            chunks.append({sse(Json{{"text", "More of the plan, line after line.\n\n"},
                                    {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}}),
                           std::chrono::milliseconds(8)});
        }
        chunks.append({QByteArray("data: [DONE]\n")});
        m_env.fake().on("POST", kRespond,
                        FakeService::Reply::stream(chunks, 200, "text/event-stream"));
        ChatWidget::Options options;
        options.conversationId = u"c-1"_s;
        open(std::move(options));
        QTRY_COMPARE(m_page->chat()->messages().size(), 30);
        ConversationView* view = m_page->conversationView();
        QVERIFY(view);
        QScrollBar* bar = view->scrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // The opening scroll lands on the end and settles.
        QTRY_COMPARE(bar->value(), bar->maximum());
        view->syncNow();
        QVERIFY(SettleWait::settled(m_page.get()));
        QCOMPARE(bar->value(), bar->maximum());

        // While the reply grows at the end, the reader is carried down and never back up.
        int last = bar->value();
        QList<int> backwards;
        connect(bar, &QScrollBar::valueChanged, this, [&](int value) {
            if (value < last) {
                backwards.append(last - value);
            }
            last = value;
        });
        QVERIFY(TestAwait::awaitTask(m_page->chat()->sendMessage(u"Go on"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->chat()->isStreaming(), 10000);
        // What is checked is that nothing scrolls back over the tail of the reply: the window
        // holds the view's own last sync a frame later and the glide to the end after it.
        QTest::qWait(400);
        QVERIFY2(backwards.isEmpty(),
                 qPrintable(u"scrolled back %1 times, first by %2 px"_s.arg(backwards.size())
                                .arg(backwards.value(0))));
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(view->transcript()->isPinnedToEnd());
    }

    void composerFollowsTheNewestPage()
    {
        FloatingComposerSession session;
        const auto pageWith = [&session] {
            ChatWidget::Options options;
            options.composerSession = &session;
            options.controller = std::make_unique<ChatController>();
            auto page = std::make_unique<ChatWidget>(std::move(options));
            page->resize(600, 500);
            page->show();
            return page;
        };
        auto older = pageWith();
        QTRY_COMPARE(session.attachedChat(), older->chat());
        auto newer = pageWith();
        QTRY_COMPARE(session.attachedChat(), newer->chat());

        // Out of view and back while the newer page holds the composer: it stays there.
        older->hide();
        QVERIFY(older->isDeactivated());
        QCOMPARE(session.attachedChat(), newer->chat());
        older->show();
        QTRY_VERIFY(!older->isDeactivated());
        SettleWait::handlePending(older.get());
        QCOMPARE(session.attachedChat(), newer->chat());

        // The newer page leaves: the older one takes the composer when it comes back.
        newer->hide();
        QVERIFY(session.attachedChat() != newer->chat());
        older->hide();
        older->show();
        QTRY_COMPARE(session.attachedChat(), older->chat());
        newer.reset();
        QCOMPARE(session.attachedChat(), older->chat());
    }

    void newVersionOfADirtyOpenDocumentDoesNotOpen_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("edited buffer: snack bar, stays") << true;
        QTest::newRow("clean buffer: opens the new version") << false;
    }
    void newVersionOfADirtyOpenDocumentDoesNotOpen()
    {
        QFETCH(bool, edited);
        ToastLog::clear();
        ArtifactPanelController panel;
        auto* host = new OverlayHost;
        m_host.reset(host);
        ChatWidget::Options options;
        options.panel = &panel;
        options.conversationId = u"c-1"_s;
        m_env.serveConversation(userMessages(2));
        options.controller = std::make_unique<ChatController>();
        auto* page = new ChatWidget(std::move(options));
        host->setPage(page);
        host->resize(900, 700);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host));
        QTRY_COMPARE(page->chat()->messages().size(), 2);

        m_env.fake().on("GET", u"/files/plan.md"_s, FakeService::Reply::bytes("# Plan"));
        m_env.fake().on("GET", u"/files/plan-v2.md"_s, FakeService::Reply::bytes("# Plan v2"));
        TestAwait::awaitTask(panel.openFromUrl(
            m_env.fake().url(u"/files/plan.md"_s).toString(), u"Plan"_s, DocumentFormat::markdown,
            {.backendArtifactId = u"art-1"_s, .openedFromConversationId = u"c-1"_s}));
        auto buffer = std::make_shared<MarkdownBuffer>(u"# Plan"_s);
        if (edited) {
            buffer->setText(u"# Plan, edited"_s);
        }
        panel.setOpenBuffer(buffer);

        const BoundArtifact next(
            {.artifactId = u"art-2"_s,
             .kind = u"markdown"_s,
             .fileName = u"plan-v2.md"_s,
             .downloadUrl = m_env.fake().url(u"/files/plan-v2.md"_s).toString(),
             .parentArtifactId = u"art-1"_s});
        Q_EMIT page->chat()->artifactsArrived({next});
        const auto shownId = [&panel] {
            return panel.openRecord() ? panel.openRecord()->backendArtifactId.value_or(QString())
                                      : QString();
        };
        if (edited) {
            // Nothing to wait on for a fetch that must not start: a fetch of the new version
            // would reach the local service well within the window.
            QTest::qWait(50);
            QCOMPARE(shownId(), u"art-1"_s);
            QCOMPARE(m_env.fake().count("GET", u"/files/plan-v2.md"_s), 0);
        } else {
            QTRY_COMPARE(shownId(), u"art-2"_s);
            QVERIFY(!panel.openRecord()->buffer->isDirty());
        }
        QStringList said;
        for (const ToastRecord& record : ToastLog::entries()) {
            said.append(record.title);
        }
        QCOMPARE(said.size(), edited ? 1 : 0);
        if (edited) {
            QVERIFY2(said.first().startsWith(u"Keld made a new version"_s),
                     qPrintable(said.first()));
            QCOMPARE(panel.openRecord()->buffer,
                     std::static_pointer_cast<EditableArtifact>(buffer));
        }
    }

    // Three proposals of one turn wait in one group. The reader picks the second; approving it
    // moves the group on to the one after it (not back to the first), although the page builds
    // the group anew for the change.
    void approvalGroupMovesOnFromThePickedMember()
    {
        const auto interrupt = [](const char* id) {
            Json metadata{{"type", "interrupt"},
                          {"interruptStatus", "PENDING"},
                          {"interruptId", id},
                          {"payloadKind", "goal-proposal-v1"},
                          {"headline", std::string("Goal ") + id},
                          {"payload", Json::array({Json{{"spec",
                                                         {{"name", std::string("Goal ") + id},
                                                          {"anchorSubjectId", "s-1"},
                                                          {"metricName", "Visits"}}}}})}};
            return Json{{"id", std::string("m-") + id},    {"conversationId", "c-1"},
                        {"content", "Please decide"},      {"direction", "INBOUND"},
                        {"messageType", "interrupt"},      {"interruptId", id},
                        {"metadata", std::move(metadata)}, {"createdAt", "2024-01-01T00:00:00Z"}};
        };
        Json messages = userMessages(1);
        messages.push_back(interrupt("i1"));
        messages.push_back(interrupt("i2"));
        messages.push_back(interrupt("i3"));
        m_env.serveConversation(messages);
        m_env.fake().on("GET", u"/conversation/c-1/run-status"_s,
                        FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
        m_env.fake().on("POST", kRespond, streamOf({token("Saved.")}));
        ChatWidget::Options options;
        options.conversationId = u"c-1"_s;
        open(std::move(options));
        const auto group = [this] { return m_page->findChild<PendingApprovalGroup*>(); };
        QTRY_VERIFY(group());
        QCOMPARE(group()->activeIndex(), 0);
        QCOMPARE(group()->header(), u"3 things waiting for you"_s);
        ElegantSegmentedControl* segments = group()->segments();
        QVERIFY(segments);
        QTRY_VERIFY(segments->isVisible() && segments->width() > 0);
        QTest::mouseClick(segments, Qt::LeftButton, {},
                          segments->segmentRect(1).center().toPoint());
        QCOMPARE(group()->activeIndex(), 1);
        QWidget* shown = group()->memberWidgets().at(1);
        auto* second = qobject_cast<HITLInterruptCard*>(shown);
        if (!second) {
            second = shown->findChild<HITLInterruptCard*>();
        }
        QVERIFY(second);
        QCOMPARE(second->proposalId(), u"i2"_s);
        QVERIFY(TestAwait::awaitTask(second->handleApprove()));
        QTRY_VERIFY(group() && group()->activeIndex() == 2);
        QCOMPARE(group()->header(), u"2 of 3 still waiting"_s);
    }

    void groupsAdjacentInterrupts_data()
    {
        QTest::addColumn<QString>("firstStatus");
        QTest::addColumn<QString>("secondStatus");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("one pending of two") << u"PENDING"_s << u"RESOLVED"_s << true;
        QTest::newRow("two resolved") << u"RESOLVED"_s << u"RESOLVED"_s << false;
    }
    void groupsAdjacentInterrupts()
    {
        QFETCH(QString, firstStatus);
        QFETCH(QString, secondStatus);
        QFETCH(bool, grouped);
        const auto interrupt = [](const QString& id, const QString& status) {
            Message::Fields f;
            f.id = id;
            f.content = u"Approve?"_s;
            f.messageType = u"interrupt"_s;
            f.metadata =
                JsonObject(Json{{"interruptStatus", status.toStdString()}, {"role", "assistant"}});
            return Message(std::move(f));
        };
        Message::Fields plain;
        plain.id = u"u1"_s;
        plain.content = u"hi"_s;
        const QList<Message> messages{Message(plain), interrupt(u"i1"_s, firstStatus),
                                      interrupt(u"i2"_s, secondStatus)};
        const auto run = ChatWidget::pendingApprovalRunAt(messages, 2, u"i2"_s);
        QCOMPARE(run.has_value(), grouped);
        if (grouped) {
            QCOMPARE(run->first, 1);
            QCOMPARE(run->second, 2);
        }
        QVERIFY(!ChatWidget::pendingApprovalRunAt(messages, 0, u"u1"_s));
        QVERIFY(!ChatWidget::pendingApprovalRunAt(messages, 1, u"other"_s));
        QVERIFY(!ChatWidget::pendingApprovalRunAt(messages.mid(0, 2), 1, u"i1"_s));
    }

    void speechLines()
    {
        const auto lines =
            ChatWidget::speechLines(u"User: hi there\n  AI:  hello \nplain line\nUser:\n\n  "_s);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), std::make_pair(u"hi there"_s, true));
        QCOMPARE(lines.at(1), std::make_pair(u"hello"_s, false));
        QCOMPARE(lines.at(2), std::make_pair(u"plain line"_s, false));
    }

    // Speech mode shows the voice conversation its host hands it, and each later change.
    void speechModeFollowsItsHost()
    {
        ChatWidget::Options options;
        options.chatContext = ChatContext::speech;
        options.speech = {u"User: Move the tasting\nAI: Done"_s, SpeechState::listening};
        open(std::move(options));
        // What the speech area shows (a new part shows once the event loop has run; a replaced
        // one hides at once and is deleted later).
        const auto shown = [this](const QString& name) -> QWidget* {
            for (QWidget* part : m_page->speechArea()->findChildren<QWidget*>(name)) {
                if (part->isVisibleTo(m_page.get())) {
                    return part;
                }
            }
            return nullptr;
        };
        const auto lines = [&shown] {
            QStringList texts;
            if (QWidget* list = shown(u"speech-transcript"_s)) {
                for (const StyledTextLabel* label : list->findChildren<StyledTextLabel*>()) {
                    texts.append(label->text());
                }
            }
            return texts;
        };
        QTRY_COMPARE(lines(), (QStringList{u"Move the tasting"_s, u"Done"_s}));
        QVERIFY(m_page->pageComposer()->inputs().enabled);
        QVERIFY(!m_page->pageComposer()->inputs().loading);

        m_page->setSpeech(
            {u"User: Move the tasting\nAI: Done\nUser: Thanks"_s, SpeechState::processing});
        QVERIFY(m_page->pageComposer()->inputs().loading);
        QTRY_COMPARE(lines(), (QStringList{u"Move the tasting"_s, u"Done"_s, u"Thanks"_s}));

        m_page->setSpeech({QString(), SpeechState::error});
        QVERIFY(!m_page->pageComposer()->inputs().enabled);
        QTRY_VERIFY(shown(u"speech-error"_s));
        QVERIFY(lines().isEmpty());
    }

    // A reply binds an audio artifact whose address is no web address; the chat opens it in
    // the panel by itself. The panel shows its error, no player is made (the media module's
    // own would run the address), and nothing is written.
    void aBoundAudioArtifactOutsideTheWebWritesNothing_data() { HostileMediaAddresses::addRows(); }
    void aBoundAudioArtifactOutsideTheWebWritesNothing()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString target = dir.filePath(u"written.txt"_s);
        const HostileMediaAddresses::CountedModulePlayers players;
        ArtifactPanelController panel;
        ArtifactPanelView view(&panel);
        view.resize(520, 600);
        view.show();
        const Json artifact{
            {"artifactId", "art-audio"},
            {"kind", "audio"},
            {"fileName", "briefing.mp3"},
            {"role", "created"},
            {"downloadUrl", HostileMediaAddresses::address(kind, target).toStdString()}};
        m_env.fake().on(
            "POST", kRespond,
            streamOf({token("Here is your briefing."),
                      Json{{"text", ""},
                           {"metadata", {{"type", "artifacts"}, {"artifacts", {artifact}}}}}}));
        ChatWidget::Options options;
        options.panel = &panel;
        options.initialQuery = u"brief me"_s;
        open(std::move(options));
        QTRY_COMPARE(panel.errorText(), u"This file's address can't be opened here."_s);
        QVERIFY(!panel.openRecord());
        QTRY_VERIFY(!m_page->chat()->isSending() && !m_page->chat()->isStreaming());
        const auto shown = [&view, &panel] {
            const QList<QLabel*> labels = view.findChildren<QLabel*>();
            return std::any_of(labels.begin(), labels.end(), [&panel](const QLabel* label) {
                return label->isVisible() && label->text() == panel.errorText();
            });
        };
        QTRY_VERIFY(shown());
        QVERIFY(!view.findChild<AudioArtifactView*>());
        QCOMPARE(players.made, 0);
        QVERIFY(!QFile::exists(target));
    }

private:
    void open(ChatWidget::Options options)
    {
        options.controller = std::make_unique<ChatController>();
        m_page = std::make_unique<ChatWidget>(std::move(options));
        m_page->resize(900, 700);
        m_page->show();
    }

    Env m_env;
    std::unique_ptr<ChatWidget> m_page;
    std::unique_ptr<OverlayHost> m_host;
};

KELD_TEST(TestChatWidget);
#include "tst_chat_widget.moc"
