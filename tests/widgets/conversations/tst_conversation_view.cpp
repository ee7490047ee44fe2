#include "support/skeleton_reading.h"
#include "support/test_registry.h"

#include "state/chat_test_support.h"

#include "state/chat/chat_conversation_data_source.h"
#include "widgets/chat/screen_snapshot_accordion.h"
#include "widgets/chat/setup_session_context_accordion.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/conversations/conversation_view.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ChatTestSupport;

namespace {

Json messages(int count, int offset = 0)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const int n = offset + i;
        list.push_back(messageJson(
            QStringLiteral("m%1").arg(n),
            n % 2 == 0 ? QStringLiteral("user") : QStringLiteral("assistant"),
            QStringLiteral("Message %1").arg(n),
            Timestamp::fromQDateTime(QDateTime::currentDateTimeUtc().addSecs(-600 + 10 * n))));
    }
    return list;
}

Json snapshotJson()
{
    return Json{{"source", "dashboard"},
                {"capturedAt", "2026-03-07T09:30:00Z"},
                {"modules", Json::array({{{"id", "tasks"},
                                          {"title", "Open tasks"},
                                          {"itemCount", 3},
                                          {"summary", "Three tasks due this week"},
                                          {"envelope", Json::object()}}})}};
}

// A label with this text below `root`, or null.
QWidget* labelWith(QWidget* root, const QString& text)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->accessibleName() == text) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

class TestConversationView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup()
    {
        m_view.reset();
        m_source.reset();
        m_env.tearDown();
    }

    void statesFollowTheService_data();
    void statesFollowTheService();
    void errorStateShowsTheCurrentError();
    void defaultSkeletonIsADialogueOfThreeBubbles();
    void headRowsAndAccordions();
    void pollingRowAndWorkflowStatus();
    void customBuilderBlankRowsAndRowKeys();
    void bottomPaddingAndScrolled();
    void sourceMapsMessagesAndStopsOnDispose();

private:
    ConversationView* open(ConversationViewOptions options = {})
    {
        m_source = std::make_unique<ChatConversationDataSource>(m_env.chat.get());
        options.dataSource = m_source.get();
        m_view = std::make_unique<ConversationView>(std::move(options));
        m_view->resize(800, 600);
        m_view->show();
        m_view->syncNow();
        return m_view.get();
    }

    Env m_env;
    std::unique_ptr<ChatConversationDataSource> m_source;
    std::unique_ptr<ConversationView> m_view;
};

void TestConversationView::statesFollowTheService_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("expected");
    QTest::newRow("messages") << 200 << 4 << true << int(ConversationView::State::transcript);
    QTest::newRow("no messages, host's empty state")
        << 200 << 0 << true << int(ConversationView::State::empty);
    QTest::newRow("no messages, default empty state")
        << 200 << 0 << false << int(ConversationView::State::empty);
    QTest::newRow("server error, host's error state")
        << 500 << 0 << true << int(ConversationView::State::error);
    QTest::newRow("server error, default error state")
        << 500 << 0 << false << int(ConversationView::State::error);
}

void TestConversationView::statesFollowTheService()
{
    QFETCH(int, status);
    QFETCH(int, count);
    QFETCH(bool, custom);
    QFETCH(int, expected);
    FakeService::Reply reply =
        status == 200
            ? FakeService::Reply::json(conversationJson("c-1", messages(count)))
            : FakeService::Reply::bytes("{\"message\":\"down\"}", status, "application/json");
    reply.delay = std::chrono::milliseconds(300);
    m_env.fake().on("GET", QStringLiteral("/conversations/c-1"), reply);

    ConversationViewOptions options;
    QStringList built;
    if (custom) {
        options.skeleton = [&built](QWidget*) {
            built << QStringLiteral("skeleton");
            return new QLabel(QStringLiteral("host skeleton"));
        };
        options.emptyState = [&built](QWidget*) {
            built << QStringLiteral("empty");
            return new QLabel(QStringLiteral("host empty"));
        };
        options.errorState = [&built](QWidget*) {
            built << QStringLiteral("error");
            return new QLabel(QStringLiteral("host error"));
        };
    }
    ConversationView* view = open(std::move(options));
    // Nothing loaded, nothing loading: the empty state.
    QCOMPARE(view->state(), ConversationView::State::empty);

    auto load = m_env.chat->initializeConversation(QStringLiteral("c-1"));
    view->syncNow();
    QCOMPARE(view->state(), ConversationView::State::skeleton);
    QVERIFY(view->stateWidget()->isVisible());
    if (custom) {
        QVERIFY(view->stateWidget()->findChild<QLabel*>());
    } else {
        QVERIFY(labelWith(view->stateWidget(), QStringLiteral("Loading conversation")));
    }
    TestAwait::awaitTask(std::move(load));
    view->syncNow();
    QCOMPARE(int(view->state()), expected);
    QVERIFY(view->stateWidget()->isVisible());
    if (expected == int(ConversationView::State::transcript)) {
        QCOMPARE(view->stateWidget(), view->transcript());
        QCOMPARE(view->transcript()->rowCount(), count);
    } else {
        QVERIFY(view->stateWidget() != view->transcript());
    }
    if (expected == int(ConversationView::State::error) && !custom) {
        QVERIFY(labelWith(view->stateWidget(), *m_env.chat->error()));
    }
    if (custom) {
        // Each state is built once, when first needed.
        QStringList states{QStringLiteral("empty"), QStringLiteral("skeleton")};
        if (expected == int(ConversationView::State::error)) {
            states << QStringLiteral("error");
        }
        QCOMPARE(built, states);
    }
}

void TestConversationView::errorStateShowsTheCurrentError()
{
    m_env.openConversation(messages(2));
    ConversationView* view = open();
    QCOMPARE(view->state(), ConversationView::State::transcript);
    // The error wins over the messages still held, and a new text builds the state again.
    m_env.chat->setError(QStringLiteral("Failed to send message: refused"));
    view->syncNow();
    QCOMPARE(view->state(), ConversationView::State::error);
    QVERIFY(labelWith(view->stateWidget(), QStringLiteral("Failed to send message: refused")));
    m_env.chat->setError(QStringLiteral("Error receiving response: cut"));
    view->syncNow();
    QVERIFY(labelWith(view->stateWidget(), QStringLiteral("Error receiving response: cut")));
    QVERIFY(!labelWith(view->stateWidget(), QStringLiteral("Failed to send message: refused")));
    m_env.chat->setError(std::nullopt);
    view->syncNow();
    QCOMPARE(view->state(), ConversationView::State::transcript);
}

void TestConversationView::headRowsAndAccordions()
{
    Json first = conversationJson("c-1", messages(50, 50), 120);
    first["draftEntityType"] = "strategy";
    first["draftEntityId"] = "s-1";
    first["metadata"] = Json{{"screenSnapshot", snapshotJson()},
                             {"kind", "strategy"},
                             {"originHint", "new"},
                             {"context", {{"goalName", "Grow weekday covers"}}}};
    FakeService::Reply older = FakeService::Reply::json(conversationJson("c-1", messages(50), 120));
    older.delay = std::chrono::milliseconds(300);
    m_env.fake().on("GET", QStringLiteral("/conversations/c-1"),
                    QList<FakeService::Reply>{FakeService::Reply::json(first), older});
    TestAwait::awaitTask(m_env.chat->initializeConversation(QStringLiteral("c-1")));
    QVERIFY(m_env.chat->hasMoreMessages());
    ConversationView* view = open();
    TranscriptView* transcript = view->transcript();
    transcript->verticalScrollBar()->setValue(0);
    transcript->syncNow();

    // Older messages remain, none loading: a small gap, no spinner.
    QWidget* olderRow = view->olderRow();
    QVERIFY(olderRow);
    auto* snapshot = qobject_cast<ScreenSnapshotAccordion*>(view->snapshotAccordion());
    auto* setup = qobject_cast<SetupSessionContextAccordion*>(view->setupAccordion());
    QVERIFY(snapshot && setup);
    QVERIFY(!labelWith(olderRow, QStringLiteral("Loading older messages"))->isVisible());
    QVERIFY(olderRow->height() < 16);
    // In the scrolled content, in this order: older row, snapshot, setup, then the messages.
    const auto top = [&](QWidget* w) { return w->mapTo(transcript->viewport(), QPoint()).y(); };
    QVERIFY(top(olderRow) < top(snapshot));
    QVERIFY(top(snapshot) < top(setup));
    QVERIFY(top(setup) + setup->height() <=
            transcript->rowTop(0) - transcript->verticalScrollBar()->value());
    QVERIFY(setup->headerText().contains(QStringLiteral("Grow weekday covers")));

    // The accordions keep their state through changes that leave them in place.
    snapshot->setExpanded(true);
    m_env.chat->notifyListeners();
    view->syncNow();
    QCOMPARE(view->snapshotAccordion(), snapshot);
    QVERIFY(snapshot->isExpanded());

    auto load = m_env.chat->loadOlderMessages();
    view->syncNow();
    QVERIFY(labelWith(olderRow, QStringLiteral("Loading older messages"))->isVisible());
    QTRY_VERIFY(view->olderRow()->height() >= 30);
    // A reader at the head sees the spinner.
    QCOMPARE(transcript->verticalScrollBar()->value(), 0);
    QVERIFY(top(olderRow) >= 0);
    const auto screenTop = [&](int row) {
        return transcript->rowTop(row) - transcript->verticalScrollBar()->value();
    };
    const int firstBefore = screenTop(0);
    QVERIFY(TestAwait::awaitTask(std::move(load)));
    view->syncNow();
    QCOMPARE(transcript->rowCount(), 100);
    // The message that was at the top keeps its place on screen.
    QCOMPARE(m_env.chat->messages().at(50).id(), QStringLiteral("m50"));
    QCOMPARE(screenTop(50), firstBefore);
    QVERIFY(!labelWith(olderRow, QStringLiteral("Loading older messages"))->isVisible());
    QVERIFY(view->olderRow());

    // No more pages, no snapshot, no setup: the messages come first.
    m_env.fake().on("GET", QStringLiteral("/conversations/c-1"),
                    FakeService::Reply::json(conversationJson("c-1", messages(3))));
    TestAwait::awaitTask(m_env.chat->loadMessages());
    view->syncNow();
    QVERIFY(!view->olderRow());
    QVERIFY(!view->snapshotAccordion());
    QVERIFY(!view->setupAccordion());
    QCOMPARE(transcript->rowTop(0), 8);
}

void TestConversationView::pollingRowAndWorkflowStatus()
{
    m_env.openConversation(messages(3));
    QList<std::optional<QString>> statuses(3);
    ConversationViewOptions options;
    options.bubbleBuilder = [&statuses](QWidget* parent, const ConversationMessage& message,
                                        int index, int total,
                                        const std::optional<QString>& status) -> QWidget* {
        Q_UNUSED(total);
        statuses[index] = status;
        auto* label = new QLabel(message.text, parent);
        label->setMinimumHeight(40);
        return label;
    };
    ConversationView* view = open(std::move(options));
    QVERIFY(!view->pollingRow());

    m_env.chat->setWorkflowStatus(QStringLiteral("Thinking..."));
    m_env.chat->setPollingStatus(QStringLiteral("Waiting for results..."));
    view->syncNow();
    QCOMPARE(view->pollingText(), QStringLiteral("Waiting for results..."));
    QWidget* row = view->pollingRow();
    QVERIFY(row && row->isVisible() && row->height() > 0);
    TranscriptView* transcript = view->transcript();
    // At the end of the content, after the last message.
    const int scroll = transcript->verticalScrollBar()->value();
    QVERIFY(row->y() + scroll >= transcript->rowTop(2) + transcript->rowView(2)->height());
    QCOMPARE(statuses.at(0), std::nullopt);
    QCOMPARE(statuses.at(1), std::nullopt);
    QCOMPARE(statuses.at(2), std::optional(QStringLiteral("Thinking...")));

    m_env.chat->setPollingStatus(std::nullopt);
    view->syncNow();
    QVERIFY(!view->pollingRow());
    QCOMPARE(view->pollingText(), QString());
}

void TestConversationView::customBuilderBlankRowsAndRowKeys()
{
    Json list = messages(4);
    list[1]["metadata"]["tone"] = "quiet";
    m_env.openConversation(list);
    QString keyOfTwo = QStringLiteral("a");
    QList<ConversationMessage> seen;
    ConversationViewOptions options;
    options.bubbleBuilder = [&seen](QWidget* parent, const ConversationMessage& message, int index,
                                    int, const std::optional<QString>&) -> QWidget* {
        seen.append(message);
        if (index == 1) {
            return nullptr;
        }
        auto* label = new QLabel(message.text, parent);
        label->setMinimumHeight(50);
        return label;
    };
    options.rowKey = [&keyOfTwo](int index) { return index == 2 ? keyOfTwo : QString(); };
    ConversationView* view = open(std::move(options));
    TranscriptView* transcript = view->transcript();

    // The builder sees the transcript message with its chat message.
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen.at(1).id, QStringLiteral("m1"));
    QCOMPARE(seen.at(1).text, QStringLiteral("Message 1"));
    QCOMPARE(seen.at(1).metadata.json().value("tone", ""), "quiet");
    QVERIFY(seen.at(1).chatMessage && seen.at(1).chatMessage->id() == QStringLiteral("m1"));
    QVERIFY(seen.at(1).createdAt.isValid());

    // Nothing to show: a row of no height, not built again on every layout.
    QVERIFY(!transcript->rowView(1));
    QCOMPARE(transcript->rowTop(2), transcript->rowTop(1));
    QVERIFY(transcript->rowTop(1) > transcript->rowTop(0));
    const int builds = transcript->rowBuilds();
    transcript->resize(transcript->width(), transcript->height() + 20);
    m_env.chat->notifyListeners();
    view->syncNow();
    QCOMPARE(transcript->rowBuilds(), builds);

    // A new key builds that row again, and only that one.
    QWidget* before = transcript->rowView(2);
    QWidget* other = transcript->rowView(3);
    QPointer<QWidget> watch(before);
    keyOfTwo = QStringLiteral("b");
    m_env.chat->notifyListeners();
    view->syncNow();
    QCOMPARE(transcript->rowBuilds(), builds + 1);
    QVERIFY(!watch);
    QVERIFY(transcript->rowView(2));
    QCOMPARE(transcript->rowView(3), other);
}

void TestConversationView::bottomPaddingAndScrolled()
{
    m_env.openConversation(messages(30));
    ConversationView* view = open();
    TranscriptView* transcript = view->transcript();
    QCOMPARE(transcript->bottomPadding(), ConversationView::kDefaultBottomPadding);
    QCOMPARE(ConversationView::kDefaultBottomPadding, 96);
    const int height = transcript->contentHeight();
    QSignalSpy scrolled(view, &ConversationView::scrolled);
    view->setBottomPadding(144);
    QCOMPARE(transcript->contentHeight(), height + 48);
    QVERIFY(!scrolled.isEmpty());
    // Still at the end: the extra space shows below the last message.
    QCOMPARE(view->scrollBar()->value(), view->scrollBar()->maximum());
    view->setBottomPadding(std::nullopt);
    QCOMPARE(transcript->contentHeight(), height);
    scrolled.clear();
    view->scrollBar()->setValue(0);
    QVERIFY(!scrolled.isEmpty());
    QVERIFY(!transcript->isPinnedToEnd());

    ConversationViewOptions small;
    small.bottomPadding = 8;
    m_view.reset();
    QCOMPARE(open(std::move(small))->transcript()->bottomPadding(), 8);
}

void TestConversationView::sourceMapsMessagesAndStopsOnDispose()
{
    Json list = messages(2);
    list[0].erase("metadata");
    m_env.openConversation(list);
    ChatConversationDataSource source(m_env.chat.get());
    QCOMPARE(source.chat(), m_env.chat.get());
    const QList<ConversationMessage> items = source.messages();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).id, QStringLiteral("m0"));
    QCOMPARE(items.at(0).createdAt, m_env.chat->messages().at(0).createdAt().toQDateTime());
    QVERIFY(items.at(0).metadata.isEmpty());
    QVERIFY(items.at(1).metadata.find("role"));
    QSignalSpy changed(&source, &ChatConversationDataSource::changed);
    m_env.chat->notifyListeners();
    QCOMPARE(changed.size(), 1);
    source.dispose();
    m_env.chat->notifyListeners();
    QCOMPARE(changed.size(), 1);
    // The service stays with its owner.
    QVERIFY(!m_env.chat->isDisposed());
}

// Without a host's skeleton the first load shows three bubbles 60 high, 16 apart, on alternating
// sides like a dialogue (in by 60 on the far side, 16 on the near one), painted.
void TestConversationView::defaultSkeletonIsADialogueOfThreeBubbles()
{
    FakeService::Reply reply = FakeService::Reply::json(conversationJson("c-1", messages(2)));
    reply.delay = std::chrono::milliseconds(1500);
    m_env.fake().on("GET", QStringLiteral("/conversations/c-1"), reply);
    ConversationView* view = open();
    auto load = m_env.chat->initializeConversation(QStringLiteral("c-1"));
    view->syncNow();
    QCOMPARE(view->state(), ConversationView::State::skeleton);
    QWidget* skeleton = view->stateWidget();
    auto* block = SkeletonReading::blocks(skeleton).value(0);
    QVERIFY(block);
    const double w = block->width();
    QVERIFY(w > 400);
    const QList<QRectF> expected{{60, 0, w - 76, 60}, {16, 76, w - 76, 60}, {60, 152, w - 76, 60}};
    QList<QRectF> placed;
    for (const SkeletonShape& shape : block->shapes()) {
        placed.append(shape.placed(w));
    }
    QCOMPARE(placed, expected);
    QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(),
                                             SkeletonReading::shapes(skeleton)),
             -1);
    TestAwait::awaitTask(std::move(load));
}

KELD_TEST(TestConversationView);
#include "tst_conversation_view.moc"
