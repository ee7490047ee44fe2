#include "support/test_registry.h"

#include "models/message.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "widgets/artifact_card_stack.h"
#include "widgets/chat/assistant_message_content.h"
#include "widgets/chat/content_message_card.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/message_attachments_view.h"
#include "widgets/unified_markdown_widget.h"

#include <QLabel>
#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

Message assistantMessage(const QString& content, const char* metadata = nullptr,
                         Status status = Status::Active, const QString& id = QStringLiteral("r1"))
{
    Message::Fields fields;
    fields.id = id;
    fields.content = content;
    fields.direction = MessageDirection::Inbound;
    fields.status = status;
    if (metadata) {
        fields.metadata = JsonObject(Json::parse(metadata));
    }
    return Message(std::move(fields));
}

Attachment attachmentOf(const QString& fileName, AttachmentFileType type, qint64 size = 0,
                        std::optional<QString> url = QStringLiteral("https://files.example/x"))
{
    return Attachment({.id = QStringLiteral("att-1"),
                       .url = std::move(url),
                       .fileName = fileName,
                       .fileType = type,
                       .size = size});
}

// Restores the link handlers after a test replaced them.
struct EnvironmentGuard {
    ~EnvironmentGuard() { ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults(); }
};

} // namespace

class TestAssistantMessageContent final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardOrMarkdown_data();
    void cardOrMarkdown();
    void metadataWinsOverExtraction();
    void pendingHidesActionsAndStopped();
    void streamedChunksKeepTheBody();
    void artifactsUnderTheBody();
    void documentLook_data();
    void documentLook();
    void singleDocumentRow();
    void severalAreTiles();
    void openRoute_data();
    void openRoute();
};

void TestAssistantMessageContent::cardOrMarkdown_data()
{
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<bool>("card");
    QTest::newRow("plain") << QString() << false;
    QTest::newRow("relevanceScore") << R"({"relevanceScore": 8})" << true;
    QTest::newRow("blank smartBrevitySummary") << R"({"smartBrevitySummary": "   "})" << false;
    QTest::newRow("smartBrevitySummary") << R"({"smartBrevitySummary": "Rates up"})" << true;
    QTest::newRow("blank principalSummary") << R"({"principalSummary": ""})" << false;
    QTest::newRow("empty matchedMandateIds") << R"({"matchedMandateIds": []})" << false;
    QTest::newRow("matchedMandateIds") << R"({"matchedMandateIds": ["m"]})" << true;
    QTest::newRow("mandateId of any value") << R"({"mandateId": null})" << true;
    QTest::newRow("mandateDescription") << R"({"mandateDescription": 3})" << true;
    QTest::newRow("sourceName") << R"({"sourceName": "Reuters"})" << true;
}

void TestAssistantMessageContent::cardOrMarkdown()
{
    QFETCH(QString, metadata);
    QFETCH(bool, card);
    const QByteArray json = metadata.toUtf8();
    const Message message = assistantMessage(QStringLiteral("Markets moved today."),
                                             metadata.isEmpty() ? nullptr : json.constData());
    QCOMPARE(AssistantMessageContent::hasCardData(message), card);
    AssistantMessageContent view(message, false, std::nullopt, nullptr);
    QCOMPARE(view.contentCard() != nullptr, card);
    QCOMPARE(view.markdown() != nullptr, !card);
    QCOMPARE(view.bodyKey(), QStringLiteral("content_r1"));
}

void TestAssistantMessageContent::metadataWinsOverExtraction()
{
    const QString content = QStringLiteral("Source: Daily Wire\nRates rose again.");
    const ExtractedContentData extraction = extractContentFromText(content);
    const Message message = assistantMessage(content, R"({"sourceName": "Reuters"})");
    const JsonObject merged = AssistantMessageContent::mergedCardMetadata(message, extraction);
    QCOMPARE(QString::fromStdString(merged.find("sourceName")->get<std::string>()),
             QStringLiteral("Reuters"));
    AssistantMessageContent view(message, false, std::nullopt, nullptr);
    QVERIFY(view.contentCard());
    // The card reads the cleaned text only when the extraction itself found a source.
    const QString expected =
        extraction.sourceName || extraction.relevanceReason ? extraction.content : content;
    QCOMPARE(view.contentCard()->content(), expected);
    const Message plain =
        assistantMessage(QStringLiteral("No lines here"), R"({"sourceName": "X"})");
    AssistantMessageContent plainView(plain, false, std::nullopt, nullptr);
    QCOMPARE(plainView.contentCard()->content(), QStringLiteral("No lines here"));
}

void TestAssistantMessageContent::pendingHidesActionsAndStopped()
{
    const char* stopped = R"({"stoppedByUser": true})";
    AssistantMessageContent pending(
        assistantMessage(QStringLiteral("Half"), stopped, Status::Pending), true, std::nullopt,
        nullptr);
    QVERIFY(!pending.actionRow());
    QVERIFY(pending.stoppedNote()->isHidden());

    AssistantMessageContent settled(assistantMessage(QStringLiteral("Half"), stopped), false,
                                    std::nullopt, nullptr);
    QVERIFY(settled.actionRow());
    QVERIFY(!settled.stoppedNote()->isHidden());
    QCOMPARE(settled.stoppedNote()->text(), QStringLiteral("Stopped"));
    QVERIFY(settled.actionRow()->findChild<QWidget*>(QStringLiteral("messageTime")));
}

void TestAssistantMessageContent::streamedChunksKeepTheBody()
{
    AssistantMessageContent view(assistantMessage(QString(), nullptr, Status::Pending), true,
                                 QStringLiteral("Searching the web"), nullptr);
    QCOMPARE(view.bodyKey(), QStringLiteral("empty"));
    ReasoningBox* box = view.reasoningBox();
    QVERIFY(box);
    QVERIFY(box->inputs().isPending);

    view.update(assistantMessage(QStringLiteral("The"), nullptr, Status::Pending), true,
                QStringLiteral("Writing"));
    QCOMPARE(view.bodyKey(), QStringLiteral("content_r1"));
    UnifiedMarkdownWidget* markdown = view.markdown();
    QVERIFY(markdown);
    const int builds = view.bodyBuilds();
    for (const char* text : {"The answer", "The answer is", "The answer is 42."}) {
        view.update(assistantMessage(QString::fromUtf8(text), nullptr, Status::Pending), true,
                    QStringLiteral("Writing"));
    }
    QCOMPARE(view.bodyBuilds(), builds);
    QCOMPARE(view.markdown(), markdown);
    QCOMPARE(markdown->markdown(), QStringLiteral("The answer is 42."));
    QCOMPARE(view.reasoningBox(), box);
    QCOMPARE(box->inputs().statusMessage, std::optional<QString>(QStringLiteral("Writing")));
    QVERIFY(!view.actionRow());

    view.update(assistantMessage(QStringLiteral("The answer is 42."), nullptr), false,
                std::nullopt);
    QVERIFY(view.actionRow());
    QVERIFY(!view.reasoningBox());
}

void TestAssistantMessageContent::artifactsUnderTheBody()
{
    const Message message = assistantMessage(
        QStringLiteral("Here it is: https://files.example/report.csv"),
        R"({"artifacts": [{"artifactId": "a1", "kind": "csv", "fileName": "report.csv",
            "downloadUrl": "https://files.example/report.csv"}]})");
    AssistantMessageContent view(message, false, std::nullopt, nullptr);
    QVERIFY(view.artifactStack());
    QCOMPARE(view.artifactStack()->cards().size(), 1);
    QVERIFY(view.markdown()->options().suppressedCardUrls.contains(
        QStringLiteral("https://files.example/report.csv")));
}

void TestAssistantMessageContent::documentLook_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("color");
    QTest::addColumn<int>("glyph");
    const int doc = int(AttachmentFileType::Document);
    QTest::newRow("image") << "a.pdf" << int(AttachmentFileType::Image) << 0xFF5B8FB9u << 57590;
    QTest::newRow("video") << "a.mp4" << int(AttachmentFileType::Video) << 0xFF8B6CAEu << 57765;
    QTest::newRow("audio") << "a.m4a" << int(AttachmentFileType::Audio) << 0xFFBF7B3Fu << 57634;
    QTest::newRow("pdf in capitals") << "report.PDF" << doc << 0xFFC05746u << 57548;
    QTest::newRow("doc") << "a.doc" << doc << 0xFF5B8FB9u << 57548;
    QTest::newRow("docx") << "a.docx" << doc << 0xFF5B8FB9u << 57548;
    QTest::newRow("xls") << "a.xls" << doc << 0xFF5B9A6Bu << 58150;
    QTest::newRow("xlsx") << "a.xlsx" << doc << 0xFF5B9A6Bu << 58150;
    QTest::newRow("ppt") << "a.ppt" << doc << 0xFFBF7B3Fu << 58542;
    QTest::newRow("pptx") << "a.pptx" << doc << 0xFFBF7B3Fu << 58542;
    QTest::newRow("other") << "a.txt" << doc << 0u << 57536;
    QTest::newRow("no dot") << "README" << doc << 0u << 57536;
}

void TestAssistantMessageContent::documentLook()
{
    QFETCH(QString, fileName);
    QFETCH(int, type);
    QFETCH(uint, color);
    QFETCH(int, glyph);
    QWidget context;
    const Attachment attachment = attachmentOf(fileName, AttachmentFileType(type));
    const QColor expected =
        color == 0 ? AppTheme::warmTextMutedClr(&context) : QColor::fromRgba(color);
    QCOMPARE(MessageAttachmentsView::documentColor(&context, attachment), expected);
    QCOMPARE(int(MessageAttachmentsView::documentIcon(attachment).codePoint), glyph);
}

void TestAssistantMessageContent::singleDocumentRow()
{
    MessageAttachmentsView view(
        {attachmentOf(QStringLiteral("Q3 results.PDF"), AttachmentFileType::Document, 2048)}, {});
    QCOMPARE(view.itemViews().size(), 1);
    QCOMPARE(view.itemViews().first()->objectName(), QStringLiteral("attachmentDocumentRow"));
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("attachmentSize"))->text(),
             QStringLiteral("2.0 KB"));
    QCOMPARE(view.itemViews().first()->accessibleName(), QStringLiteral("Q3 results.PDF"));
}

void TestAssistantMessageContent::severalAreTiles()
{
    MessageAttachmentsView view(
        {attachmentOf(QStringLiteral("a.pdf"), AttachmentFileType::Document),
         attachmentOf(QStringLiteral("README"), AttachmentFileType::Document)},
        {});
    QCOMPARE(view.itemViews().size(), 2);
    for (QWidget* tile : view.itemViews()) {
        QCOMPARE(tile->objectName(), QStringLiteral("attachmentTile"));
        QCOMPARE(tile->size(), QSize(80, 80));
    }
    QVERIFY(!view.findChild<QWidget*>(QStringLiteral("attachmentDocumentRow")));
    // Tiles wrap from the trailing edge: at 120 px each tile takes a row of its own.
    QCOMPARE(view.heightForWidth(400), 80);
    QCOMPARE(view.heightForWidth(120), 80 + 8 + 80);
    view.resize(400, 80);
    view.show();
    QCOMPARE(view.itemViews().at(1)->geometry().right(), 399);
}

void TestAssistantMessageContent::openRoute_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<int>("route");
    QTest::addColumn<bool>("launched");
    using R = MessageAttachmentsView::OpenRoute;
    const QString web = QStringLiteral("https://127.0.0.1:1/files/q3.pdf?sig=secret");
    QTest::newRow("pdf on a wide window: panel")
        << "q3.pdf" << web << true << int(R::panel) << false;
    QTest::newRow("pdf on a narrow window: outside")
        << "q3.pdf" << web << false << int(R::external) << true;
    QTest::newRow("unknown format: outside even when wide")
        << "q3.zzz" << web << true << int(R::external) << true;
    QTest::newRow("file: never launches") << "q3.zzz"
                                          << "file:///etc/passwd" << false << int(R::none) << false;
    QTest::newRow("file: pdf is not offered to the panel")
        << "q3.pdf"
        << "file:///tmp/q3.pdf" << true << int(R::none) << false;
    QTest::newRow("mailto never launches") << "a.txt"
                                           << "mailto:a@b.c" << false << int(R::none) << false;
    QTest::newRow("no address: nothing") << "q3.pdf"
                                         << "" << true << int(R::none) << false;
}

void TestAssistantMessageContent::openRoute()
{
    QFETCH(QString, fileName);
    QFETCH(QString, url);
    QFETCH(bool, expanded);
    QFETCH(int, route);
    QFETCH(bool, launched);
    EnvironmentGuard guard;
    // Lives for the run: a detached open may still be under way when the test ends.
    static auto* panel = new ArtifactPanelController;
    QList<QUrl> launches;
    ChatLinkEnvironment::current().isExpanded = [expanded](const QWidget*) { return expanded; };
    ChatLinkEnvironment::current().launch = [&launches](const QUrl& u) {
        launches.append(u);
        return true;
    };
    const Attachment attachment =
        attachmentOf(fileName, AttachmentFileType::Document, 10,
                     url.isEmpty() ? std::nullopt : std::optional<QString>(url));
    QWidget context;
    const auto result = MessageAttachmentsView::openAttachment(&context, attachment,
                                                               {panel, QStringLiteral("conv-1")});
    QCOMPARE(int(result), route);
    QCOMPARE(!launches.isEmpty(), launched);
}

KELD_TEST(TestAssistantMessageContent);
#include "tst_assistant_message_content.moc"
