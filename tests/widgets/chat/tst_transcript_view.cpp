#include "support/test_registry.h"

#include "models/message.h"
#include "state/chat/chat_controller.h"
#include "widgets/chat/assistant_message_content.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/chat/user_message_bubble.h"
#include "widgets/unified_markdown_widget.h"

#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

Message messageAt(int i, const QString& content = {}, Status status = Status::Active)
{
    Message::Fields fields;
    fields.id = QStringLiteral("m%1").arg(i);
    fields.direction = i % 2 == 0 ? MessageDirection::Outbound : MessageDirection::Inbound;
    fields.content =
        content.isEmpty()
            ? (i % 2 == 0 ? QStringLiteral("Question %1: what changed this week?").arg(i)
                          : QStringLiteral("Answer %1.\n\nThree things changed: "
                                           "the launch moved, the budget grew and "
                                           "the team hired two people.")
                                .arg(i))
            : content;
    fields.status = status;
    return Message(std::move(fields));
}

// An earlier message of the same conversation, with an id of its own.
Message earlierAt(int i)
{
    Message::Fields fields;
    fields.id = QStringLiteral("e%1").arg(i);
    fields.direction = i % 2 == 0 ? MessageDirection::Outbound : MessageDirection::Inbound;
    fields.content = QStringLiteral("Earlier message %1, from the page before.").arg(i);
    return Message(std::move(fields));
}

// The text a built row shows: a reply's markdown or the user's own text.
QString shownText(QWidget* row)
{
    if (auto* reply = row->findChild<AssistantMessageContent*>()) {
        return reply->markdown() ? reply->markdown()->markdown() : QString();
    }
    if (auto* user = row->findChild<UserMessageBubble*>()) {
        return user->text();
    }
    return {};
}

QList<Message> conversation(int count)
{
    QList<Message> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        messages.append(messageAt(i));
    }
    return messages;
}

struct Fixture {
    ChatController service;
    std::unique_ptr<TranscriptView> view;

    explicit Fixture(int count)
    {
        service.setTranscript(conversation(count));
        view = std::make_unique<TranscriptView>(&service);
        view->resize(900, 700);
        view->show();
        view->syncNow();
    }
};

} // namespace

class TestTranscriptView final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensAtTheEndBuildingOnlyWhatShows();
    void streamedTokenTouchesOnlyItsBubble();
    void changesCoalescePerFrame();
    void scrollPositionStaysWhenReadingAbove();
    void followsTheEndWhilePinned();
    void scrollingReleasesFarRows();
    void removedAndReplacedMessages();
    void rowsBuiltLaterShowTheirOwnMessage_data();
    void rowsBuiltLaterShowTheirOwnMessage();
    void heightsFollowAGrowingMessage_data();
    void heightsFollowAGrowingMessage();
    void estimatesAfterTheFirstFrameKeepTheReadersPlace_data();
    void estimatesAfterTheFirstFrameKeepTheReadersPlace();
};

void TestTranscriptView::opensAtTheEndBuildingOnlyWhatShows()
{
    Fixture f(2000);
    QCOMPARE(f.view->rowCount(), 2000);
    QVERIFY(f.view->isPinnedToEnd());
    QCOMPARE(f.view->verticalScrollBar()->value(), f.view->verticalScrollBar()->maximum());
    QVERIFY(f.view->rowView(1999));
    QVERIFY(!f.view->rowView(0));
    QVERIFY2(f.view->builtRowCount() < 60, qPrintable(QString::number(f.view->builtRowCount())));
}

void TestTranscriptView::streamedTokenTouchesOnlyItsBubble()
{
    Fixture f(200);
    QList<Message> messages = conversation(200);
    // An odd number: an assistant reply.
    messages.append(messageAt(201, QStringLiteral("The"), Status::Pending));
    f.service.setTranscript(messages);
    f.view->syncNow();
    QWidget* last = f.view->rowView(200);
    QWidget* previous = f.view->rowView(199);
    QVERIFY(last && previous);
    auto* content = last->findChild<AssistantMessageContent*>();
    QVERIFY(content);
    const int builds = f.view->rowBuilds();
    const int updates = f.view->rowUpdates();
    QString text = QStringLiteral("The");
    for (int token = 0; token < 20; ++token) {
        text += QStringLiteral(" word");
        messages.last() = messageAt(201, text, Status::Pending);
        f.service.setTranscript(messages);
        f.view->syncNow();
    }
    QCOMPARE(f.view->rowBuilds(), builds);
    QCOMPARE(f.view->rowUpdates(), updates + 20);
    QCOMPARE(f.view->rowView(200), last);
    QCOMPARE(f.view->rowView(199), previous);
    QCOMPARE(last->findChild<AssistantMessageContent*>(), content);
    QCOMPARE(content->markdown()->markdown(), text);
    QCOMPARE(content->bodyBuilds(), 1);
}

void TestTranscriptView::changesCoalescePerFrame()
{
    Fixture f(50);
    const int syncs = f.view->syncs();
    for (int i = 0; i < 10; ++i) {
        f.service.notifyListeners();
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.view->syncs(), syncs + 1, 500);
    // A second sync would follow within a frame (17 ms); the window holds three.
    QTest::qWait(50);
    QCOMPARE(f.view->syncs(), syncs + 1);
}

void TestTranscriptView::scrollPositionStaysWhenReadingAbove()
{
    Fixture f(400);
    QScrollBar* bar = f.view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QVERIFY(!f.view->isPinnedToEnd());
    const int value = bar->value();
    QList<Message> messages = conversation(400);
    messages.append(messageAt(400, QStringLiteral("A new reply"), Status::Pending));
    f.service.setTranscript(messages);
    f.view->syncNow();
    QCOMPARE(bar->value(), value);
    QVERIFY(!f.view->isPinnedToEnd());
}

void TestTranscriptView::followsTheEndWhilePinned()
{
    Fixture f(100);
    QList<Message> messages = conversation(100);
    QString text = QStringLiteral("Start");
    for (int i = 0; i < 5; ++i) {
        text += QStringLiteral("\n\nAnother paragraph of a growing reply, long enough to wrap.");
        if (messages.size() == 100) {
            messages.append(messageAt(101, text, Status::Pending));
        } else {
            messages.last() = messageAt(101, text, Status::Pending);
        }
        f.service.setTranscript(messages);
        f.view->syncNow();
        QCOMPARE(f.view->verticalScrollBar()->value(), f.view->verticalScrollBar()->maximum());
    }
    QVERIFY(f.view->isPinnedToEnd());
}

void TestTranscriptView::scrollingReleasesFarRows()
{
    Fixture f(2000);
    QScrollBar* bar = f.view->verticalScrollBar();
    int most = 0;
    for (int value = bar->maximum(); value > 0; value -= 2000) {
        bar->setValue(value);
        most = std::max(most, f.view->builtRowCount());
    }
    bar->setValue(0);
    QVERIFY(f.view->rowView(0));
    QVERIFY(!f.view->rowView(1999));
    QVERIFY2(most < 80, qPrintable(QString::number(most)));
}

void TestTranscriptView::removedAndReplacedMessages()
{
    Fixture f(10);
    QList<Message> messages = conversation(10);
    // The optimistic copy is replaced by the stored one (a new id), the last reply removed.
    Message::Fields temp;
    temp.id = QStringLiteral("temp-user-1");
    temp.content = QStringLiteral("Draft");
    messages.append(Message(temp));
    f.service.setTranscript(messages);
    f.view->syncNow();
    QCOMPARE(f.view->rowCount(), 11);
    messages.last() = messageAt(10, QStringLiteral("Draft"));
    messages.removeAt(9);
    f.service.setTranscript(messages);
    f.view->syncNow();
    QCOMPARE(f.view->rowCount(), 10);
    QVERIFY(f.view->rowView(9));
    QCOMPARE(f.view->rowTop(9) + f.view->rowView(9)->height() + 96, f.view->contentHeight());
}

void TestTranscriptView::rowsBuiltLaterShowTheirOwnMessage_data()
{
    QTest::addColumn<QString>("change");
    // Scrolled to the head while the change waits for its frame, so rows are built before the
    // view has seen it.
    QTest::addColumn<bool>("scrollBeforeSync");
    QTest::newRow("an older page put before") << QStringLiteral("prepend") << false;
    QTest::newRow("an older page put before, scrolled first") << QStringLiteral("prepend") << true;
    QTest::newRow("a message removed near the head") << QStringLiteral("remove") << false;
    QTest::newRow("a message removed, scrolled first") << QStringLiteral("remove") << true;
    QTest::newRow("a reply appended") << QStringLiteral("append") << false;
}

void TestTranscriptView::rowsBuiltLaterShowTheirOwnMessage()
{
    QFETCH(QString, change);
    QFETCH(bool, scrollBeforeSync);
    Fixture f(400);
    QList<Message> messages = conversation(400);
    if (change == u"prepend") {
        QList<Message> earlier;
        for (int i = 0; i < 50; ++i) {
            earlier.append(earlierAt(i));
        }
        messages = earlier + messages;
    } else if (change == u"remove") {
        messages.removeAt(3);
    } else {
        messages.append(messageAt(401, QStringLiteral("A reply that came in last.")));
    }
    f.service.setTranscript(messages);
    QScrollBar* bar = f.view->verticalScrollBar();
    if (scrollBeforeSync) {
        f.service.notifyListeners();
        bar->setValue(0);
        QVERIFY(f.view->rowView(0));
    }
    f.view->syncNow();
    QCOMPARE(f.view->rowCount(), int(messages.size()));
    for (const int row : {0, 1, 2, 3, 4, int(messages.size()) / 2, int(messages.size()) - 1}) {
        bar->setValue(f.view->rowTop(row));
        QWidget* view = f.view->rowView(row);
        QVERIFY2(view, qPrintable(QString::number(row)));
        QCOMPARE(shownText(view), messages.at(row).content());
    }
}

void TestTranscriptView::heightsFollowAGrowingMessage_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("the newest reply, on screen") << 299;
    QTest::newRow("a reply far above, not built") << 11;
}

void TestTranscriptView::heightsFollowAGrowingMessage()
{
    QFETCH(int, index);
    Fixture f(300);
    QList<Message> messages = conversation(300);
    QString text = messages.at(index).content();
    for (int i = 0; i < 4; ++i) {
        text += QStringLiteral("\n\nAnother paragraph of a growing reply, long enough to wrap "
                               "across the column at this width, and then some more words.");
        messages[index] = messageAt(index, text);
        f.service.setTranscript(messages);
        f.view->syncNow();
    }
    f.view->verticalScrollBar()->setValue(f.view->rowTop(index));
    QWidget* row = f.view->rowView(index);
    QVERIFY(row);
    QCOMPARE(shownText(row), text);
    QCOMPARE(row->height(), row->heightForWidth(row->width()));
    const int next = index + 1 < f.view->rowCount()
                         ? f.view->rowTop(index + 1)
                         : f.view->contentHeight() - f.view->bottomPadding();
    QCOMPARE(next - f.view->rowTop(index), row->height());
}

void TestTranscriptView::estimatesAfterTheFirstFrameKeepTheReadersPlace_data()
{
    // Where the reader is before the first frame: at the end, at the head, or reading far above
    // the end (a fraction of the scroll range).
    QTest::addColumn<double>("at");
    QTest::newRow("at the end") << 1.0;
    QTest::newRow("at the head") << 0.0;
    QTest::newRow("reading above") << 0.4;
}

void TestTranscriptView::estimatesAfterTheFirstFrameKeepTheReadersPlace()
{
    QFETCH(double, at);
    // Long replies far above, short ones near the end: the far rows' first guess (taken from
    // the rows near the end) is well off their own estimates.
    constexpr int kCount = 3000;
    QList<Message> messages;
    QString longReply;
    for (int p = 0; p < 12; ++p) {
        longReply += QStringLiteral("A paragraph of an older, longer reply, long enough to wrap "
                                    "across the column at this width.\n\n");
    }
    for (int i = 0; i < kCount; ++i) {
        messages.append(i % 2 == 1 && i < kCount - 200 ? messageAt(i, longReply) : messageAt(i));
    }
    ChatController service;
    service.setTranscript(messages);
    TranscriptView view(&service);
    // A scroll bar that is always there: the width stays the same once shown.
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(900, 700);
    view.show();
    view.syncNow();
    QVERIFY(view.roughRowCount() > 0);
    QScrollBar* bar = view.verticalScrollBar();
    const int firstHeight = view.contentHeight();
    if (at < 1.0) {
        bar->setValue(int(bar->maximum() * at));
    }
    const int value = bar->value();
    // The row at the top edge and how far into it the reader is.
    int row = 0;
    while (row + 1 < view.rowCount() && view.rowTop(row + 1) <= value) {
        ++row;
    }
    const int offset = value - view.rowTop(row);
    QTRY_COMPARE(view.roughRowCount(), 0);
    QVERIFY2(view.contentHeight() > firstHeight + 10000,
             qPrintable(QStringLiteral("%1 -> %2").arg(firstHeight).arg(view.contentHeight())));
    if (at == 1.0) {
        QVERIFY(view.isPinnedToEnd());
        QCOMPARE(bar->value(), bar->maximum());
    } else if (at == 0.0) {
        QCOMPARE(bar->value(), 0);
        QVERIFY(view.rowView(0));
    } else {
        QVERIFY(!view.isPinnedToEnd());
        QCOMPARE(bar->value() - view.rowTop(row), offset);
        QVERIFY(view.rowView(row));
    }
}

KELD_TEST(TestTranscriptView);
#include "tst_transcript_view.moc"
