#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/screenshot.h"
#include "services/event_waits.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "widgets/settle_wait.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/csv_buffer.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/artifact_panel/xlsx_buffer.h"
#include "state/artifact_panel_width.h"
#include "state/navigation_sink.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/artifact_panel.h"
#include "theme/ui/artifact_panel/artifact_panel_drag_handle.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/artifact_panel/artifact_panel_header.h"
#include "widgets/artifact_panel/artifact_panel_view.h"
#include "widgets/artifact_panel/artifact_view_mode.h"
#include "widgets/artifact_panel/formats/csv_grid.h"
#include "widgets/artifact_panel/formats/csv_grid_model.h"
#include "widgets/artifact_panel/formats/csv_grid_text.h"
#include "widgets/artifact_panel/formats/manuscript_chapter_rail.h"
#include "widgets/artifact_panel/formats/markdown_views.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QTableView>
#include <QTextCursor>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

using Reply = FakeService::Reply;
using namespace Qt::Literals::StringLiterals;

namespace {

OpenArtifact panelRecord(std::shared_ptr<Artifact> artifact, DocumentFormat format,
                         const QString& title, std::optional<QString> url = std::nullopt)
{
    OpenArtifact record;
    record.id = title + u"-id"_s;
    record.title = title;
    record.formatHint = format;
    if (url) {
        record.setSource(UrlSource{*url, std::nullopt});
    }
    record.setArtifact(std::move(artifact));
    return record;
}

PanelIconButton* panelButton(QWidget* root, const QString& name)
{
    for (auto* button : root->findChildren<PanelIconButton*>()) {
        if (button->accessibleName() == name && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

// The tooltip of the shown button of that name; empty while a redraw has none shown.
QString panelButtonTip(QWidget* root, const QString& name)
{
    const PanelIconButton* button = panelButton(root, name);
    return button ? button->toolTip() : QString();
}

// Every action shown in the header lies inside it, at least its least width and apart from the
// next; the view/edit toggle's chips sit side by side inside their pill.
void verifyHeaderWhole(ArtifactPanelHeader* header)
{
    QList<QWidget*> shown;
    for (int i = 0; i < header->layout()->count(); ++i) {
        QWidget* item = header->layout()->itemAt(i)->widget();
        if (item && item->isVisibleTo(header)) {
            shown.append(item);
        }
    }
    for (int i = 0; i < shown.size(); ++i) {
        const QRect box = shown.at(i)->geometry();
        const QString name = shown.at(i)->objectName() + u" "_s + shown.at(i)->accessibleName();
        QVERIFY2(header->rect().contains(box), qPrintable(name));
        QVERIFY2(box.width() >= shown.at(i)->minimumSizeHint().width(), qPrintable(name));
        if (i > 0) {
            QVERIFY2(shown.at(i - 1)->geometry().right() < box.left(),
                     qPrintable(shown.at(i - 1)->objectName() + u" runs into "_s + name));
        }
    }
    auto* pill = header->findChild<QWidget*>(u"ArtifactPanelViewModeToggle"_s);
    QVERIFY(pill);
    QVERIFY(pill->width() >= pill->minimumSizeHint().width());
    const auto chips = pill->findChildren<QWidget*>(u"ArtifactPanelToggleChip"_s);
    QCOMPARE(chips.size(), 2);
    QVERIFY(pill->rect().contains(chips.at(0)->geometry()));
    QVERIFY(pill->rect().contains(chips.at(1)->geometry()));
    QVERIFY(chips.at(0)->geometry().right() < chips.at(1)->geometry().left());
}

// A stored markdown document opened from a conversation.
OpenArtifact panelChatDocument()
{
    OpenArtifact record =
        panelRecord(MarkdownBuffer::fromBytes("# Plan\n\nWords."), DocumentFormat::markdown,
                    u"Quarterly plan.md"_s, u"https://x.io/plan.md"_s);
    record.backendArtifactId = u"doc-1"_s;
    record.openedFromConversationId = u"conv-1"_s;
    return record;
}

QString panelManuscript()
{
    QString text = u"# The Book\n\nOpening words.\n\n"_s;
    for (int i = 1; i <= 5; ++i) {
        text += u"## Chapter %1: Part number %1 (0%1:30)\n\n"_s.arg(i);
        for (int p = 0; p < 6; ++p) {
            text += u"The wind rose over the harbour and the boats strained at their ropes "
                    "while the town slept behind shuttered windows.\n\n"_s;
        }
    }
    return text;
}

QList<int> panelRowIds(const CsvBuffer& buffer)
{
    QList<int> ids;
    for (const CsvRow& row : buffer.rows()) {
        ids << row.id;
    }
    return ids;
}

} // namespace

// The artifact side panel: its header per kind and lease state, the markdown views and the
// chapter rail, the CSV grid, the More menu, and its pictures.
class TestArtifactPanel final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ToastLog::clear(); }

    void headerActionsPerKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("saveEnabled");
        // "Previous versions" holds its place and takes no space until two versions load.
        QTest::newRow("markdown") << "markdown" << QStringList{"Edit/Preview",
                                                               "|",
                                                               "Copy",
                                                               "Previous versions",
                                                               "Save",
                                                               "Download",
                                                               "|",
                                                               "More",
                                                               "Open studio",
                                                               "Convert",
                                                               "Render video",
                                                               "Publish",
                                                               "|",
                                                               "Close"}
                                  << false;
        QTest::newRow("inline csv")
            << "csv"
            << QStringList{"Copy", "Previous versions", "Save", "Download", "|", "More", "|",
                           "Close"}
            << false;
        QTest::newRow("spreadsheet: no copy, save disabled")
            << "xlsx"
            << QStringList{"Previous versions", "Save", "Download", "|", "More", "|", "Close"}
            << false;
        QTest::newRow("pdf") << "pdf" << QStringList{"Previous versions", "Download", "Close"}
                             << false;
    }

    // At the panel's default (and least) width a stored markdown document's header keeps every
    // action whole and apart: the view/edit toggle's chips sit side by side inside their pill,
    // and nothing runs into the next action or off the header.
    void headerFitsAtTheDefaultWidth()
    {
        ArtifactPanelController controller;
        controller.open(panelChatDocument());
        ArtifactPanelView view(&controller);
        const int width = static_cast<int>(ArtifactPanelWidth::kMinimum);
        // The shell's slot holds the panel at its width whatever the header would like.
        view.setFixedSize(width, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        EventWaits::runQueued();
        Screenshot::save(&view, u"artifact_panel_header_default_width"_s, QSize(width, 600));
        ArtifactPanelHeader* header = view.header();
        QVERIFY(header->actionNames().contains(u"Edit/Preview"_s));
        verifyHeaderWhole(header);
    }

    void headerKeepsTheChatsActionsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("default width: narrow buttons")
            << int(ArtifactPanelWidth::kMinimum) << false;
        QTest::newRow("narrower still: the last actions in More") << 330 << true;
    }

    // A manuscript opened from a chat, whose header also carries its previous versions and
    // "Open studio" (both known only once their lookups answer): the row narrows its icon
    // buttons rather than squeeze the toggle, and only what still does not fit moves into the
    // More menu, under its name, from where it runs.
    void headerKeepsTheChatsActionsWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, overflows);
        LoopbackServiceHost service;
        service.fake.on("GET", u"/documents/doc-1"_s,
                        Reply::json({{"status", "success"},
                                     {"data",
                                      {{"id", "doc-1"},
                                       {"fileName", "Quarterly plan.md"},
                                       {"fileType", "md"},
                                       {"status", "READY"},
                                       {"createdAt", "2026-12-15T08:30:00.000Z"},
                                       {"metadata", {{"manuscript", true}}}}}}));
        const nlohmann::json version = {
            {"artifactId", "doc-1"}, {"kind", "markdown"}, {"fileName", "Quarterly plan.md"}};
        service.fake.on("GET", u"/documents/doc-1/versions"_s,
                        Reply::json({{"data", {version, version}}}));
        ArtifactPanelController controller;
        controller.open(panelChatDocument());
        ArtifactPanelView view(&controller);
        view.setFixedSize(width, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ArtifactPanelHeader* header = view.header();
        const auto offered = [header](const QString& name) {
            return panelButton(header, name) != nullptr || header->overflowActions().contains(name);
        };
        QTRY_VERIFY(offered(u"Open studio"_s) && offered(u"Previous versions"_s));
        EventWaits::runQueued();
        Screenshot::save(&view, u"artifact_panel_header_chat_actions_%1"_s.arg(width),
                         QSize(width, 600));
        for (const QString& name :
             {u"Copy"_s, u"Previous versions"_s, u"Save"_s, u"Download"_s, u"More"_s,
              u"Open studio"_s, u"Convert"_s, u"Render video"_s, u"Publish"_s, u"Close"_s}) {
            QVERIFY2(offered(name), qPrintable(name));
        }
        verifyHeaderWhole(header);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QStringList moved = header->overflowActions();
        QCOMPARE(!moved.isEmpty(), overflows);
        if (!overflows) {
            return;
        }
        // The rightmost go first, and each is an entry of More under its name.
        QCOMPARE(moved.last(), u"Publish"_s);
        QStringList labels;
        for (const ElegantPopupItem& item : header->moreMenuItems()) {
            labels << item.label;
        }
        for (const QString& name : moved) {
            QVERIFY2(!panelButton(header, name), qPrintable(name));
            QVERIFY2(labels.contains(name), qPrintable(labels.join(u", "_s)));
        }
        QVERIFY(labels.contains(u"Save as new document"_s));
        if (moved.contains(u"Open studio"_s)) {
            QString pushed;
            NavigationSink::instance().setExtraPushHandler(
                [&pushed](const QString& location, const std::any&) { pushed = location; });
            header->chooseMoreEntry(u"Open studio"_s);
            NavigationSink::instance().setExtraPushHandler({});
            QCOMPARE(pushed, u"/documents/manuscript/doc-1/editor"_s);
        }
        // Wide again, every action is back in the row.
        view.setFixedSize(760, 600);
        EventWaits::runQueued();
        QVERIFY(header->overflowActions().isEmpty());
        QVERIFY(panelButton(header, u"Publish"_s) && panelButton(header, u"Open studio"_s));
        verifyHeaderWhole(header);
    }

    void headerActionsPerKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, actions);
        QFETCH(bool, saveEnabled);
        ArtifactPanelController controller;
        if (kind == u"markdown"_s) {
            controller.open(panelRecord(MarkdownBuffer::fromBytes("# Hi"), DocumentFormat::markdown,
                                        u"n.md"_s));
        } else if (kind == u"csv"_s) {
            controller.openFromBytes("a,b\n1,2", u"t.csv"_s);
        } else if (kind == u"xlsx"_s) {
            controller.open(
                panelRecord(std::make_shared<XlsxBuffer>(QByteArray("x"),
                                                         QList<XlsxSheet>{{u"Q1"_s, {{u"a"_s}}}}),
                            DocumentFormat::xlsx, u"Book.xlsx"_s, u"https://x.io/b.xlsx"_s));
        } else {
            controller.open(panelRecord(std::make_shared<PdfArtifact>(u"https://x.io/q.pdf"_s),
                                        DocumentFormat::pdf, u"q.pdf"_s, u"https://x.io/q.pdf"_s));
        }
        ArtifactPanelView view(&controller);
        view.resize(520, 600);
        view.show();
        QCOMPARE(view.header()->actionNames(), actions);
        if (auto* save = panelButton(&view, u"Save"_s)) {
            QCOMPARE(save->isActionable(), saveEnabled);
            QCOMPARE(save->toolTip(), u"Saved copy only"_s);
        }
        // Download is always offered and enabled while nothing saves.
        QVERIFY(panelButton(&view, u"Download"_s)->isActionable());
    }

    void prettifiedPlaceholderTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("separators and extension") << "weekly_report-draft.md"
                                                  << "Weekly report draft";
        QTest::newRow("capitals kept") << "Board Deck.pptx"
                                       << "Board Deck";
        QTest::newRow("nothing left keeps the name") << "__.md"
                                                     << "__.md";
    }

    void prettifiedPlaceholderTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(ArtifactPanelHeader::prettifyFileName(name), shown);
    }

    void leaseStatesShowInTheSaveTooltip()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("GET", u"/files/brief.md"_s, Reply::bytes("# Brief"));
        Reply locked = Reply::json({{"message", "Ana is editing this document."}}, 409);
        locked.delay = std::chrono::milliseconds(300);
        service.fake.on("POST", u"/documents/d1/write-lease"_s, locked);
        ArtifactPanelController controller;
        ArtifactPanelView view(&controller);
        view.resize(520, 600);
        view.show();
        ArtifactOpenOptions options;
        options.backendArtifactId = u"d1"_s;
        options.saveUrl = u"/documents/d1/content"_s;
        AsyncErrors::detach(
            controller.openFromUrl(service.fake.url(u"/files/brief.md"_s).toString(), u"brief.md"_s,
                                   DocumentFormat::markdown, options));
        QTRY_VERIFY(panelButton(&view, u"Save"_s));
        QCOMPARE(panelButton(&view, u"Save"_s)->toolTip(), u"Preparing to edit"_s);
        QVERIFY(!panelButton(&view, u"Save"_s)->isActionable());
        QTRY_COMPARE(panelButtonTip(&view, u"Save"_s), u"Locked by another editor"_s);
        QCOMPARE(view.bannerTexts(), QStringList{u"Ana is editing this document."_s});
        controller.close();
    }

    void aStaleSaveShowsItsNotice()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("GET", u"/files/brief.md"_s, Reply::bytes("# Brief"));
        service.fake.on(
            "POST", u"/documents/d1/write-lease"_s,
            Reply::json({{"data", {{"leaseToken", "t1"}, {"expiresAt", "2030-01-01T01:00:00Z"}}}}));
        service.fake.on("DELETE", u"/documents/d1/write-lease"_s, Reply::empty(204));
        service.fake.on("PUT", u"/documents/d1/content"_s, Reply::empty(409));
        auto* page = new QWidget;
        ArtifactPanelController controller;
        auto* view = new ArtifactPanelView(&controller, page);
        view->resize(520, 600);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        ArtifactOpenOptions options;
        options.backendArtifactId = u"d1"_s;
        options.saveUrl = u"/documents/d1/content"_s;
        options.contentHash = u"h0"_s;
        AsyncErrors::detach(
            controller.openFromUrl(service.fake.url(u"/files/brief.md"_s).toString(), u"brief.md"_s,
                                   DocumentFormat::markdown, options));
        QTRY_VERIFY(controller.editSession() && controller.editSession()->isHeld());
        auto markdown =
            std::dynamic_pointer_cast<MarkdownBuffer>(controller.openRecord()->artifact);
        markdown->textController().setText(u"# Brief, edited"_s);
        QTRY_VERIFY(panelButton(view, u"Save"_s) && panelButton(view, u"Save"_s)->isActionable());
        QCOMPARE(panelButton(view, u"Save"_s)->toolTip(), u"Save"_s);
        QVERIFY(view->findChild<QWidget*>(u"ArtifactPanelDirtyDot"_s));
        panelButton(view, u"Save"_s)->press();
        QTRY_COMPARE(shownToastTitles(),
                     QStringList{u"This document changed elsewhere. Refresh to see the latest."_s});
        QVERIFY(markdown->isDirty());
        controller.close();
    }

    // Ctrl+S saves the open document from wherever the focus is in the window, as the Save
    // control would; with nothing to save it sends nothing.
    void ctrlSSavesTheOpenDocument_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("focusInPage");
        QTest::addColumn<int>("saves");
        QTest::newRow("edited, focus in a field of the page") << true << true << 1;
        QTest::newRow("edited, focus in the panel") << true << false << 1;
        QTest::newRow("nothing to save") << false << true << 0;
    }

    void ctrlSSavesTheOpenDocument()
    {
        QFETCH(bool, edited);
        QFETCH(bool, focusInPage);
        QFETCH(int, saves);
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("GET", u"/files/brief.md"_s, Reply::bytes("# Brief"));
        service.fake.on(
            "POST", u"/documents/d1/write-lease"_s,
            Reply::json({{"data", {{"leaseToken", "t1"}, {"expiresAt", "2030-01-01T01:00:00Z"}}}}));
        service.fake.on("DELETE", u"/documents/d1/write-lease"_s, Reply::empty(204));
        service.fake.on("PUT", u"/documents/d1/content"_s, Reply::empty(409));
        auto* page = new QWidget;
        auto* field = new QLineEdit(page);
        field->setGeometry(540, 20, 200, 30);
        ArtifactPanelController controller;
        auto* view = new ArtifactPanelView(&controller, page);
        view->resize(520, 600);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 700)));
        QVERIFY(host);
        host->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host->window()));
        ArtifactOpenOptions options;
        options.backendArtifactId = u"d1"_s;
        options.saveUrl = u"/documents/d1/content"_s;
        options.contentHash = u"h0"_s;
        AsyncErrors::detach(
            controller.openFromUrl(service.fake.url(u"/files/brief.md"_s).toString(), u"brief.md"_s,
                                   DocumentFormat::markdown, options));
        QTRY_VERIFY(controller.editSession() && controller.editSession()->isHeld());
        auto markdown =
            std::dynamic_pointer_cast<MarkdownBuffer>(controller.openRecord()->artifact);
        if (edited) {
            markdown->textController().setText(u"# Brief, edited"_s);
            QTRY_VERIFY(panelButton(view, u"Save"_s) &&
                        panelButton(view, u"Save"_s)->isActionable());
        }
        QWidget* target = focusInPage ? static_cast<QWidget*>(field) : panelButton(view, u"Copy"_s);
        QVERIFY(target);
        target->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        if (saves > 0) {
            QTRY_COMPARE(service.fake.requestsTo("PUT", u"/documents/d1/content"_s).size(),
                         qsizetype(saves));
        } else {
            QTest::qWait(100);
            QVERIFY(service.fake.requestsTo("PUT", u"/documents/d1/content"_s).isEmpty());
        }
        controller.close();
    }

    void theViewModeIsChosenOncePerDocument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("editor");
        QTest::newRow("white space only opens the editor") << "  \n\t\n" << true;
        QTest::newRow("text opens the preview") << "# Notes" << false;
    }

    void theViewModeIsChosenOncePerDocument()
    {
        QFETCH(QString, text);
        QFETCH(bool, editor);
        ArtifactPanelController controller;
        ArtifactPanelView view(&controller);
        view.resize(520, 600);
        view.show();
        auto buffer = MarkdownBuffer::fromBytes(text.toUtf8());
        controller.open(panelRecord(buffer, DocumentFormat::markdown, u"n.md"_s));
        QTRY_VERIFY(qobject_cast<ManuscriptChapterRail*>(view.documentView()));
        auto* rail = qobject_cast<ManuscriptChapterRail*>(view.documentView());
        QCOMPARE(rail->isEditing(), editor);
        QCOMPARE(rail->editor() != nullptr, editor);
        // The user's choice stands through later notifications of the same document.
        view.viewMode()->setValue(editor ? ArtifactViewMode::preview : ArtifactViewMode::edit);
        buffer->markManuscript(true);
        QTRY_COMPARE(rail->isEditing(), !editor);
        // What the notification posted in turn is handled too.
        SettleWait::handlePending(&view);
        QCOMPARE(rail->isEditing(), !editor);
        QCOMPARE(view.documentView(), rail);
    }

    void editorTypingMarksTheBufferDirty()
    {
        auto buffer = MarkdownBuffer::fromBytes(QByteArray());
        MarkdownEditorView editor(buffer);
        QCOMPARE(editor.placeholderText(), u"Start typing Markdown\u2026"_s);
        editor.show();
        QTest::keyClicks(&editor, u"#"_s);
        QVERIFY(buffer->isDirty());
        QCOMPARE(buffer->rawMarkdown(), u"#"_s);
    }

    void readingTime_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("label");
        const auto words = [](int count) { return QStringList(count, u"word"_s).join(u' '); };
        QTest::newRow("199 words show nothing") << words(199) << "";
        QTest::newRow("200 words") << words(200) << u"\u2248 2 min read \u00B7 200 words"_s;
        QTest::newRow("thousands separator")
            << words(1500) << u"\u2248 10 min read \u00B7 1,500 words"_s;
        QTest::newRow("a code fence is not read")
            << words(150) + u"\n\n```\n"_s + words(100) + u"\n```\n"_s << "";
        QTest::newRow("list bullets, link targets and images are not words")
            << words(150) + u"\n- "_s + words(48) +
                   u" [link](https://example.com/a) ![image](https://example.com/b.png)"_s
            << "";
        QTest::newRow("a heading mark is not a word")
            << u"# "_s + words(200) << u"\u2248 2 min read \u00B7 200 words"_s;
    }

    void readingTime()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, label);
        QCOMPARE(MarkdownView::readingTimeLabel(markdown), label);
    }

    void chapterLabels_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("enumeration and time code") << "Chapter 3: The Storm (12:30)"
                                                   << "The Storm";
        QTest::newRow("symbol lead kept") << u"\u2726 Act 2 \u2014 Rising"_s << u"\u2726 Rising"_s;
        QTest::newRow("nothing left keeps the title") << "Chapter 4:"
                                                      << "Chapter 4:";
        QTest::newRow("plain title") << "Harbour"
                                     << "Harbour";
    }

    void chapterLabels()
    {
        QFETCH(QString, title);
        QFETCH(QString, label);
        QCOMPARE(ManuscriptChapterRail::displayLabel(title), label);
    }

    void entryNumbers()
    {
        QCOMPARE(ManuscriptChapterRail::entryNumber(0), u"01"_s);
        QCOMPARE(ManuscriptChapterRail::entryNumber(8), u"09"_s);
        QCOMPARE(ManuscriptChapterRail::entryNumber(9), u"10"_s);
        QCOMPARE(ManuscriptChapterRail::entryNumber(99), u"100"_s);
    }

    void theChapterListShowsFrom780_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("779 hides it") << 779 << false;
        QTest::newRow("780 shows it") << 780 << true;
    }

    void theChapterListShowsFrom780()
    {
        QFETCH(int, width);
        QFETCH(bool, shown);
        ManuscriptChapterRail rail(MarkdownBuffer::fromBytes(panelManuscript().toUtf8()), false);
        rail.resize(width, 700);
        rail.show();
        QCOMPARE(rail.chapters().size(), 5);
        QCOMPARE(rail.isListShown(), shown);
        QCOMPARE(rail.sheet()->leftInset(), shown ? 172.0 : 0.0);
        QCOMPARE(rail.chapterList()->isVisible(), shown);
    }

    void deletingChaptersKeepsTheLastActive()
    {
        auto buffer = MarkdownBuffer::fromBytes(panelManuscript().toUtf8());
        ManuscriptChapterRail rail(buffer, false);
        rail.resize(900, 700);
        rail.show();
        rail.selectChapter(4);
        QCOMPARE(rail.activeChapter(), std::optional(4));
        const QString text = buffer->rawMarkdown();
        buffer->textController().setText(text.left(int(rail.chapters().at(2).offset)));
        rail.recompute();
        QCOMPARE(rail.chapters().size(), 2);
        QCOMPARE(rail.activeChapter(), std::optional(1));
        // In the editor the caret decides: before the first heading none, on a "## " line
        // that chapter.
        rail.setEditing(true);
        QTextCursor cursor = rail.editor()->textCursor();
        cursor.setPosition(int(rail.chapters().at(0).offset));
        rail.editor()->setTextCursor(cursor);
        QCOMPARE(rail.activeChapter(), std::optional(0));
        cursor.setPosition(0);
        rail.editor()->setTextCursor(cursor);
        QCOMPARE(rail.activeChapter(), std::nullopt);
    }

    void columnLetters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::newRow("1") << 0 << "A";
        QTest::newRow("26") << 25 << "Z";
        QTest::newRow("27") << 26 << "AA";
        QTest::newRow("702") << 701 << "ZZ";
        QTest::newRow("703") << 702 << "AAA";
    }

    void columnLetters()
    {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(CsvGridModel::columnLetter(column), letters);
    }

    // A cell's text drawn from the cache is pixel for pixel what drawText draws, the first time
    // and again from the kept layout, whatever the text, the font, the box or the scale.
    void cachedCellTextDrawsAsDrawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<bool>("elide");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("plain") << u"Customer 12"_s << 300 << 140 << false << true << 1.0;
        QTest::newRow("cut") << u"a value far too long for the narrow cell it is in"_s << 300 << 90
                             << false << true << 1.0;
        QTest::newRow("trailing spaces") << u"open   "_s << 300 << 140 << false << true << 1.0;
        QTest::newRow("quotes and commas")
            << u"said \"yes\", Springfield, IL"_s << 300 << 140 << false << true << 1.5;
        QTest::newRow("other scripts") << u"Zürich \u6771\u4eac \u0645\u0631\u062d\u0628\u0627"_s
                                       << 300 << 140 << false << true << 1.0;
        QTest::newRow("number") << u"100000"_s << 400 << 76 << true << false << 1.0;
        QTest::newRow("number at 150%") << u"7"_s << 400 << 76 << true << false << 1.5;
        QTest::newRow("taller than the box") << u"Tall"_s << 300 << 140 << false << true << 1.0;
        QTest::newRow("line break") << u"two\rlines"_s << 300 << 140 << false << true << 1.0;
    }

    void cachedCellTextDrawsAsDrawText()
    {
        QFETCH(QString, text);
        QFETCH(int, weight);
        QFETCH(int, boxWidth);
        QFETCH(bool, centred);
        QFETCH(bool, elide);
        QFETCH(qreal, scale);
        TextStyle style = TextStyles::labelMedium;
        style.weight = weight;
        const QFont font = style.font();
        const bool tall = QString::fromLatin1(QTest::currentDataTag()).startsWith(u"taller"_s);
        const QRect box(7, 5, boxWidth, tall ? 8 : 24);
        const Qt::Alignment align = centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        const auto paint = [&](const std::function<void(QPainter&)>& draw) {
            QImage image(QSize(boxWidth + 20, 40) * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setFont(font);
            p.setPen(QColor(0x20, 0x30, 0x40));
            draw(p);
            return image;
        };
        const QImage expected = paint([&](QPainter& p) {
            p.drawText(box, int(align),
                       elide ? QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width())
                             : text);
        });
        CsvGridTextCache cache;
        QCOMPARE(paint([&](QPainter& p) { cache.draw(&p, box, align, text, elide); }), expected);
        QCOMPARE(paint([&](QPainter& p) { cache.draw(&p, box, align, text, elide); }), expected);
        // Another font for the same text is laid out anew, not drawn from the first one's line.
        TextStyle bold = style;
        bold.weight = 700;
        const QImage boldExpected = paint([&](QPainter& p) {
            p.setFont(bold.font());
            p.drawText(box, int(align),
                       elide
                           ? QFontMetrics(bold.font()).elidedText(text, Qt::ElideRight, box.width())
                           : text);
        });
        QCOMPARE(paint([&](QPainter& p) {
                     p.setFont(bold.font());
                     cache.draw(&p, box, align, text, elide);
                 }),
                 boldExpected);
    }

    // The cache keeps the lines drawn most recently up to its capacity, dropping the oldest.
    void cellTextCacheIsBounded()
    {
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.setFont(TextStyles::labelMedium.font());
        CsvGridTextCache cache(8);
        for (int i = 0; i < 50; ++i) {
            cache.draw(&p, QRect(0, 0, 150, 24), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(i), true);
        }
        QCOMPARE(cache.size(), 8);
    }

    void rowIdsSurviveGridOperations()
    {
        auto buffer = CsvBuffer::fromBytes("name,city\nAna,Oslo\nBo,Rome\nCy,Lima");
        CsvGrid grid(buffer);
        grid.resize(600, 400);
        grid.show();
        QCOMPARE(grid.nameBoxText(), u"\u2014"_s);
        QCOMPARE(panelRowIds(*buffer), (QList<int>{0, 1, 2}));
        grid.runRowAction(CsvGrid::RowAction::insertBelow, 0);
        QCOMPARE(panelRowIds(*buffer), (QList<int>{0, 3, 1, 2}));
        grid.runRowAction(CsvGrid::RowAction::duplicate, 2);
        QCOMPARE(panelRowIds(*buffer), (QList<int>{0, 3, 1, 4, 2}));
        QCOMPARE(buffer->rows().at(3).cells, (QStringList{u"Bo"_s, u"Rome"_s}));
        QVERIFY(!grid.hasRowClipboard());
        grid.runRowAction(CsvGrid::RowAction::copy, 4);
        grid.runColumnAction(CsvGrid::ColumnAction::insertRight, 1);
        QCOMPARE(buffer->headers(), (QStringList{u"name"_s, u"city"_s, u"column_3"_s}));
        grid.runRowAction(CsvGrid::RowAction::pasteAbove, 0);
        QCOMPARE(panelRowIds(*buffer), (QList<int>{5, 0, 3, 1, 4, 2}));
        QCOMPARE(buffer->rows().first().cells, (QStringList{u"Cy"_s, u"Lima"_s, QString()}));
        // A drag by the row number writes the displayed order into the buffer.
        grid.moveDisplayedRow(5, 0);
        QCOMPARE(panelRowIds(*buffer), (QList<int>{2, 5, 0, 3, 1, 4}));
        QCOMPARE(grid.nameBoxText(), u"A1"_s);
    }

    void deletesAndDragsSkipFilteredRows()
    {
        auto buffer = CsvBuffer::fromBytes("name\nAna\nBo\nAnton\nCy");
        CsvGrid grid(buffer);
        grid.resize(600, 400);
        grid.show();
        auto* view = grid.view();
        view->setCurrentIndex(grid.proxy()->index(0, 1));
        view->selectionModel()->select(
            QItemSelection(grid.proxy()->index(0, 1), grid.proxy()->index(3, 1)),
            QItemSelectionModel::ClearAndSelect);
        grid.proxy()->setColumnFilter(1, u"an"_s);
        QCOMPARE(grid.proxy()->rowCount(), 2);
        grid.moveDisplayedRow(1, 0);
        QCOMPARE(panelRowIds(*buffer), (QList<int>{0, 1, 2, 3}));
        view->setCurrentIndex(grid.proxy()->index(0, 1));
        view->selectionModel()->select(
            QItemSelection(grid.proxy()->index(0, 1), grid.proxy()->index(1, 1)),
            QItemSelectionModel::ClearAndSelect);
        grid.deleteSelectedRows();
        QCOMPARE(panelRowIds(*buffer), (QList<int>{1, 3}));
        QCOMPARE(buffer->serialize(), QByteArray("name\r\nBo\r\nCy"));
    }

    void aCancelledEditPutsTheTextBack()
    {
        auto buffer = CsvBuffer::fromBytes("name\nAna");
        CsvGrid grid(buffer);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.view()->setCurrentIndex(grid.proxy()->index(0, 1));
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = grid.view()->findChild<QLineEdit*>(u"CsvGridCellEditor"_s)));
        editor->selectAll();
        QTest::keyClicks(editor, u"Zed"_s);
        QCOMPARE(buffer->rows().first().cells.first(), u"Zed"_s);
        QVERIFY(buffer->isDirty());
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_COMPARE(buffer->rows().first().cells.first(), u"Ana"_s);
    }

    void moreMenuEntries()
    {
        ArtifactPanelController controller;
        controller.setActiveConversation(u"c1"_s);
        controller.openFromBytes("a,b\n1,2", u"t.csv"_s);
        ArtifactPanelHeader header(&controller, nullptr);
        using A = ArtifactPanelHeader::MoreAction;
        QCOMPARE(header.moreActions(), (QList<A>{A::addToConversation, A::saveAsNew}));
        QCOMPARE(ArtifactPanelHeader::moreActionLabel(controller, A::addToConversation),
                 u"Save and add to conversation"_s);
        std::dynamic_pointer_cast<CsvBuffer>(controller.openRecord()->artifact)
            ->renameColumn(0, u"x"_s);
        QCOMPARE(header.moreActions(), (QList<A>{A::addToConversation, A::saveAsNew, A::discard}));
    }

    void aSnapshotCancelUploadsNothing()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on("POST", u"/upload/multiple"_s, Reply::json({{"files", {{{"id", "f1"}}}}}));
        ArtifactPanelController controller;
        controller.setActiveConversation(u"c1"_s);
        controller.openFromBytes("a,b\n1,2", u"t.csv"_s);
        auto* page = new QWidget;
        auto* header = new ArtifactPanelHeader(&controller, nullptr, page);
        header->resize(520, 48);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        QVERIFY(host);
        header->runMoreAction(ArtifactPanelHeader::MoreAction::addToConversation);
        ElegantDialogSurface* surface = nullptr;
        QTRY_VERIFY((surface = host->findChild<ElegantDialogSurface*>()));
        QTest::mouseClick(surface->findChild<QWidget*>(u"dialogCancel"_s), Qt::LeftButton);
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        // Nothing to wait on for an upload that must not start: one the cancel started would
        // reach the local service well within the window.
        QTest::qWait(50);
        QCOMPARE(service.fake.count("POST", u"/upload/multiple"_s), 0);
        QVERIFY(controller.boundFor(u"c1"_s).isEmpty());
        QVERIFY(!header->isMoreBusy());
    }

    void aDuplicateSnapshotIsNotAdded()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        service.fake.on(
            "POST", u"/upload/multiple"_s,
            Reply::json(
                {{"duplicates",
                  {{{"existing",
                     {{"id", "d3"}, {"fileName", "t.csv"}, {"fetchUrl", "https://f/d3"}}}}}}}));
        ArtifactPanelController controller;
        controller.setActiveConversation(u"c1"_s);
        controller.openFromBytes("a,b\n1,2", u"t.csv"_s);
        auto* page = new QWidget;
        auto* header = new ArtifactPanelHeader(&controller, nullptr, page);
        header->resize(520, 48);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        QVERIFY(host);
        header->runMoreAction(ArtifactPanelHeader::MoreAction::addToConversation);
        ElegantDialogSurface* surface = nullptr;
        QTRY_VERIFY((surface = host->findChild<ElegantDialogSurface*>()));
        QTest::mouseClick(surface->findChild<QWidget*>(u"dialogConfirm"_s), Qt::LeftButton);
        QTRY_COMPARE(shownToastTitles(), QStringList{u"Could not add to conversation"_s});
        QCOMPARE(service.fake.count("POST", u"/upload/multiple"_s), 1);
        QVERIFY(controller.boundFor(u"c1"_s).isEmpty());
        QTRY_VERIFY(!header->isMoreBusy());
    }

    void aSheetExportOpensAsCsv()
    {
        ArtifactPanelController controller;
        auto book = std::make_shared<XlsxBuffer>(
            QByteArray("x"), QList<XlsxSheet>{{u"Q1"_s, {{u"name"_s}, {u"Ana"_s}}}});
        book->setActiveSheetName(u"Q1"_s);
        controller.open(
            panelRecord(book, DocumentFormat::xlsx, u"Book.xlsx"_s, u"https://x.io/Book.xlsx"_s));
        ArtifactPanelHeader header(&controller, nullptr);
        using A = ArtifactPanelHeader::MoreAction;
        QCOMPARE(header.moreActions(), (QList<A>{A::saveAsNew, A::exportSheetAsCsv}));
        QCOMPARE(ArtifactPanelHeader::moreActionLabel(controller, A::exportSheetAsCsv),
                 u"Export \u201CQ1\u201D as CSV"_s);
        header.runMoreAction(A::exportSheetAsCsv);
        QCOMPARE(controller.openRecord()->title, u"Book - Q1.csv"_s);
        const auto csv = std::dynamic_pointer_cast<CsvBuffer>(controller.openRecord()->artifact);
        QVERIFY(csv);
        QCOMPARE(csv->serialize(), QByteArray("name\r\nAna"));
        QVERIFY(!controller.openRecord()->canSaveToSource());
    }

    void placeholdersAndBanners()
    {
        ArtifactPanelController controller;
        ArtifactPanelView view(&controller);
        view.resize(520, 600);
        view.show();
        controller.beginLoading();
        QTRY_COMPARE(view.placeholderText(), u"Loading Document\u2026"_s);
        controller.cancelLoading(u"Could not load"_s);
        QTRY_COMPARE(view.placeholderText(), u"Could not load"_s);
        controller.openFromBytes("a\n1", u"t.csv"_s);
        QTRY_VERIFY(qobject_cast<CsvGrid*>(view.documentView()));
        QCOMPARE(view.bannerTexts(), QStringList());
        std::dynamic_pointer_cast<CsvBuffer>(controller.openRecord()->artifact)
            ->renameColumn(0, u"b"_s);
        QTRY_COMPARE(
            view.bannerTexts(),
            QStringList{u"Changes here stay in this panel until you download or save a copy."_s});
    }

    void theDragHandleAsksBeforeClosingUnsavedWork()
    {
        ArtifactPanelController controller;
        ArtifactPanelView::installInShell(&controller);
        controller.openFromBytes("a\n1", u"t.csv"_s);
        std::dynamic_pointer_cast<CsvBuffer>(controller.openRecord()->artifact)
            ->renameColumn(0, u"b"_s);
        auto* page = new QWidget;
        ArtifactPanelDragHandle::Callbacks callbacks;
        callbacks.onClose = [&controller] { controller.close(); };
        auto* handle = new ArtifactPanelDragHandle(callbacks, page);
        handle->setGeometry(0, 0, 8, 400);
        const std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 600)));
        QVERIFY(host);
        QTest::mouseDClick(handle, Qt::LeftButton);
        ElegantDialogSurface* surface = nullptr;
        QTRY_VERIFY((surface = host->findChild<ElegantDialogSurface*>()));
        QVERIFY(controller.hasOpenArtifact());
        QTest::mouseClick(surface->findChild<QWidget*>(u"dialogDiscard"_s), Qt::LeftButton);
        QTRY_VERIFY(!controller.hasOpenArtifact());
        ArtifactPanel::setBodyFactory({});
        ArtifactPanelDragHandle::setCloseGuard({});
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const QString tag = Gallery::tag(dark, zoom);
        const QList<std::pair<QString, std::function<void(ArtifactPanelController&)>>> shots{
            {u"markdown"_s,
             [](ArtifactPanelController& c) {
                 c.open(panelRecord(
                     MarkdownBuffer::fromBytes(
                         "# Launch plan\n\nThe **spring** launch has three parts.\n\n## Goals\n\n"
                         "- Reach new readers\n- Keep the tone\n\n## Timeline\n\nWeeks one to "
                         "four cover the drafts; the review follows."),
                     DocumentFormat::markdown, u"launch_plan.md"_s, u"https://x.io/l.md"_s));
             }},
            {u"manuscript"_s,
             [](ArtifactPanelController& c) {
                 c.open(panelRecord(MarkdownBuffer::fromBytes(panelManuscript().toUtf8()),
                                    DocumentFormat::markdown, u"The Book.md"_s));
             }},
            {u"csv"_s,
             [](ArtifactPanelController& c) {
                 c.openFromBytes("name,city,score,note\nAna,Oslo,12,\"first, best\"\nBo,Rome,9,\n"
                                 "Cy,Lima,15,late\nDee,Kyiv,11,\nEli,Porto,7,new",
                                 u"scores.csv"_s);
             }},
        };
        for (const auto& [name, open] : shots) {
            ArtifactPanelController controller;
            auto* root = new Gallery::Backdrop;
            auto* view = new ArtifactPanelView(&controller, root);
            open(controller);
            Gallery::applyLook(root, dark, zoom);
            const QSize size = name == u"manuscript"_s ? QSize(900, 640) : QSize(528, 560);
            view->setGeometry(QRect(QPoint(0, 0), size));
            QVERIFY(SettleWait::finished(root));
            QVERIFY(
                !Gallery::save(root, u"artifact_panel_"_s + name + u"_"_s + tag, size).isEmpty());
            delete root;
        }
    }
};

KELD_TEST(TestArtifactPanel);
#include "tst_artifact_panel.moc"
