#include "support/test_registry.h"
#include "widgets/settle_wait.h"

#include "models/message.h"
#include "state/chat/chat_controller.h"
#include "support/gallery_support.h"
#include "support/screenshot.h"
#include "widgets/artifact_card_stack.h"
#include "widgets/chat/chat_interrupt_card.h"
#include "widgets/chat/question_card_message.h"
#include "widgets/chat/reasoning_box.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/unified_markdown_widget.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

QString at(int minutesAgo)
{
    return Timestamp::fromQDateTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo))
        .toUtc()
        .toIso8601();
}

QList<Message> sampleConversation()
{
    const Json user{{"id", "u1"},
                    {"content", "Plan the spring menu launch and send me the numbers."},
                    {"direction", "OUTBOUND"},
                    {"metadata", {{"role", "user"}}},
                    {"attachments", Json::array({{{"id", "f1"},
                                                  {"url", "https://files.example/q1-covers.pdf"},
                                                  {"fileName", "Q1 covers by site.pdf"},
                                                  {"fileType", "DOCUMENT"},
                                                  {"mimeType", "application/pdf"},
                                                  {"size", 248320}}})},
                    {"createdAt", at(9).toStdString()}};
    const Json reply{
        {"id", "a1"},
        {"content", "Here is the plan. **Covers** are up 12% at Harbour, so the launch starts "
                    "there on a Thursday.\n\n1. Brief the kitchen on Monday\n2. Tasting menu "
                    "on Thursday\n3. Review the numbers a week later\n\nThe sheet below has "
                    "every site."},
        {"direction", "INBOUND"},
        {"metadata",
         {{"role", "assistant"},
          {"thinkingDuration", 14200},
          {"thinkingSegments",
           Json::array({{{"roundIndex", 0},
                         {"reasoning", "Comparing covers per site before picking a launch day."},
                         {"steps", Json::array({{{"message", "Read the weekly covers"},
                                                 {"toolName", "analytics_query"},
                                                 {"icon", "analytics"},
                                                 {"toolCallId", "t1"},
                                                 {"status", "ok"},
                                                 {"durationMs", 1400}}})}}})},
          {"artifacts",
           Json::array({{{"artifactId", "art-1"},
                         {"kind", "csv"},
                         {"fileName", "spring-covers-2026.csv"},
                         {"downloadUrl", "https://files.example/spring-covers-2026.csv"}}})}}},
        {"createdAt", at(8).toStdString()}};
    const Json interrupt{
        {"id", "i1"},
        {"content", "Send the launch brief to the kitchen team now?"},
        {"direction", "INBOUND"},
        {"messageType", "interrupt"},
        {"metadata",
         {{"type", "interrupt"},
          {"interruptStatus", "PENDING"},
          {"thinkingSegments",
           Json::array({{{"roundIndex", 0},
                         {"reasoning", "The brief is ready; the team meets on Monday."}}})}}},
        {"createdAt", at(6).toStdString()}};
    const Json question{{"id", "q1"},
                        {"content", ""},
                        {"direction", "INBOUND"},
                        {"messageType", "interrupt"},
                        {"metadata",
                         {{"type", "interrupt"},
                          {"interruptId", "int-q"},
                          {"interruptStatus", "PENDING"},
                          {"payloadKind", "question-card-v1"},
                          {"payload",
                           {{"question", "Which day should the tasting run?"},
                            {"kind", "radio"},
                            {"options", Json::array({{{"value", "thu"}, {"label", "Thursday"}},
                                                     {{"value", "fri"}, {"label", "Friday"}}})},
                            {"allowFreeText", true}}}}},
                        {"createdAt", at(5).toStdString()}};
    QList<Message> messages;
    for (const Json& json : {user, reply, interrupt, question}) {
        messages.append(Message::fromJson(json));
    }
    return messages;
}

} // namespace

class TestTranscriptViewGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transcript_data();
    void transcript();
};

void TestTranscriptViewGallery::transcript_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestTranscriptViewGallery::transcript()
{
    QFETCH(bool, dark);
    ChatController service;
    service.setTranscript(sampleConversation());
    auto page = std::make_unique<Gallery::Backdrop>();
    Gallery::applyLook(page.get(), dark, 1.0);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(0, 0, 0, 0);
    TranscriptViewOptions options;
    options.maxContentWidth = 760;
    options.bottomPadding = 24;
    options.config.currentUserId = QStringLiteral("u-me");
    auto* view = new TranscriptView(&service, options);
    layout->addWidget(view);
    const QSize size(900, 1400);
    page->resize(size);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    view->syncNow();
    QVERIFY(SettleWait::finished(page.get()));
    view->syncNow();
    // The reply's reasoning opened, to show its tool step: the row grows to fit.
    auto* reasoning = view->findChild<ReasoningBox*>();
    QVERIFY(reasoning);
    reasoning->setExpanded(true);
    QVERIFY(SettleWait::finished(page.get()));
    view->syncNow();
    QVERIFY(view->findChild<ChatInterruptCard*>());
    QVERIFY(view->findChild<QuestionCardMessage*>());
    QVERIFY(view->findChild<ArtifactCardStack*>());
    // Every row gets the height its content asks for: nothing is cut at its end.
    auto* markdown = view->findChild<UnifiedMarkdownWidget*>();
    QVERIFY(markdown->plainText().contains(QStringLiteral("every site")));
    QCOMPARE(markdown->height(), markdown->heightForWidth(markdown->width()));
    for (int row : {0, 1}) {
        QWidget* rowView = view->rowView(row);
        QCOMPARE(rowView->height(), rowView->heightForWidth(rowView->width()));
    }
    auto* document = view->findChild<QWidget*>(QStringLiteral("attachmentDocumentRow"));
    QVERIFY(document && document->isVisible() && document->height() > 30);
    const QString file = Screenshot::save(
        page.get(),
        QStringLiteral("transcript_") + (dark ? QStringLiteral("dark") : QStringLiteral("light")),
        size, Gallery::folder());
    QVERIFY(QFileInfo::exists(file));
}

KELD_TEST(TestTranscriptViewGallery);
#include "tst_transcript_view_gallery.moc"
