#include "pages/studio/studio_workspace_page.h"

#include "models/project_context.h"
#include "pages/studio/studio_missing_artifact_page.h"
#include "pages/studio/studio_page_leave.h"
#include "services/net/translate_error.h"
#include "services/rest/office/projects_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/chat/chat_controller.h"
#include "state/floating_composer_session.h"
#include "state/studio/manuscript_editor_session.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/artifact_panel/convert_header_action.h"
#include "widgets/artifact_panel/formats/deck_version_history.h"
#include "widgets/artifact_panel/formats/manuscript_chapter_rail.h"
#include "widgets/artifact_panel/formats/markdown_views.h"
#include "widgets/artifact_panel/publish_header_action.h"
#include "widgets/composer/composer.h"
#include "widgets/studio/studio_scaffold.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace StudioWorkspaceParts {

enum class DownloadTarget { native, pdf, docx };

// The plain screen while the document opens.
QWidget* loadingScreen()
{
    auto* screen = new QWidget;
    screen->setObjectName(u"studioWorkspaceLoading"_s);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PageTopBar::Params bar;
    bar.title = u"Studio"_s;
    bar.showBack = true;
    column->addWidget(new PageTopBar(bar));
    column->addStretch(1);
    auto* spinner = new CircularLoader;
    spinner->setLoaderSize(20);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto* text = new StyledTextLabel(u"Opening…"_s, TextStyles::bodySmall, &AppTheme::txtSecondary);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addStretch(1);
    return screen;
}

// A horizontal hairline across the rail.
class RailRule final : public QWidget {
public:
    RailRule() { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 4, width(), 1), AppTheme::bdrHairline(this));
    }
};

// The rail about the project a manuscript belongs to: its summary and files.
class AboutThisWorkRail final : public QWidget {
public:
    explicit AboutThisWorkRail(QString projectId, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_projectId(std::move(projectId))
    {
        setObjectName(u"aboutThisWorkRail"_s);
        setFixedWidth(260);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(16, 16, 16, 16);
        m_column->setSpacing(8);
        m_column->addWidget(new ElegantSectionLabel(u"About this work"_s));
        m_status =
            new StyledTextLabel(u"Loading…"_s, TextStyles::bodySmall, &AppTheme::txtSecondary);
        m_status->setObjectName(u"aboutThisWorkStatus"_s);
        m_column->addWidget(m_status);
        m_column->addStretch(1);
        AsyncErrors::detach(load());
    }

    [[nodiscard]] bool isLoading() const { return m_loading; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, 1, height()), AppTheme::bdrHairline(this));
    }

private:
    QCoro::Task<void> load()
    {
        QPointer<AboutThisWorkRail> self(this);
        std::optional<ProjectContext> context;
        try {
            const ProjectsService service;
            const QString id = m_projectId;
            context = co_await service.getContext(id);
        } catch (const std::exception&) {
            context.reset();
        }
        if (!self) {
            co_return;
        }
        m_loading = false;
        const QString summary =
            context ? context->summary().value_or(QString()).trimmed() : QString();
        const bool hasFiles = context && !context->files().isEmpty();
        if (summary.isEmpty() && !hasFiles) {
            m_status->setText(u"Nothing here yet."_s);
            co_return;
        }
        m_status->hide();
        int at = m_column->count() - 1;
        if (!summary.isEmpty()) {
            auto* text =
                new StyledTextLabel(summary, TextStyles::readingText, &AppTheme::txtPrimary);
            text->setWordWrap(true);
            m_column->insertWidget(at++, text);
        }
        if (hasFiles) {
            m_column->insertWidget(at++, new RailRule);
            for (const ProjectContextFile& file : context->files()) {
                auto* row = new StyledTextLabel(u"• "_s + file.name(), TextStyles::bodySmall,
                                                &AppTheme::txtSecondary);
                row->setObjectName(u"aboutThisWorkFile"_s);
                m_column->insertWidget(at++, row);
            }
        }
    }

    QString m_projectId;
    QVBoxLayout* m_column;
    StyledTextLabel* m_status;
    bool m_loading = true;
};

} // namespace StudioWorkspaceParts

// The Ask dock: a composer whose message asks the agent to change this document, sent into
// the conversation of the chat page attached to the floating composer.
class StudioWorkspaceParts::AskDock final : public QWidget {
public:
    AskDock(ChatController* chat, QString backendId, std::function<QString()> fingerprint,
            QWidget* parent = nullptr)
        : QWidget(parent)
        , m_chat(chat)
        , m_backendId(std::move(backendId))
        , m_fingerprint(std::move(fingerprint))
        , m_text(new TextController({}, this))
    {
        setObjectName(u"askKeldDock"_s);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 8, 16, 12);
        ComposerInputs inputs;
        inputs.textController = m_text;
        inputs.defaultHint = u"Ask Keld to change something in this work…"_s;
        inputs.mode = ComposerMode::youPlusAiRefine;
        inputs.showDisclaimer = false;
        QPointer<AskDock> self(this);
        inputs.onSend = [self](const QString& text, const QList<Attachment>& attachments) {
            if (self) {
                AsyncErrors::detach(self->send(text, attachments));
            }
        };
        m_composer = new Composer(inputs);
        layout->addWidget(m_composer);
    }

    [[nodiscard]] bool isSending() const { return m_sending; }

    QCoro::Task<void> send(QString text, QList<Attachment> attachments)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || m_sending || !m_chat) {
            co_return;
        }
        m_text->clear();
        m_sending = true;
        m_composer->setEnabled(false);
        QPointer<AskDock> self(this);
        ChatTurnOptions options;
        options.attachments = attachments;
        options.activeArtifactId = m_backendId;
        options.activeArtifactFingerprint = m_fingerprint();
        bool accepted = false;
        try {
            accepted = co_await m_chat->sendMessage(trimmed, options);
        } catch (const std::exception&) {
            accepted = false;
        }
        if (!self) {
            co_return;
        }
        m_sending = false;
        m_composer->setEnabled(true);
        if (accepted) {
            showSuccess(this, u"Sent"_s,
                        u"Check the conversation, I'll bring changes back for you to review."_s);
        } else {
            showError(this, u"Couldn't send that"_s, u"Try again in a moment."_s);
        }
    }

private:
    QPointer<ChatController> m_chat;
    QString m_backendId;
    std::function<QString()> m_fingerprint;
    TextController* m_text;
    Composer* m_composer = nullptr;
    bool m_sending = false;
};

using namespace StudioWorkspaceParts;

StudioWorkspacePage::StudioWorkspacePage(QString fileId, ManuscriptOpenPayload payload,
                                         ArtifactPanelController* panel,
                                         FloatingComposerSession* composer,
                                         std::unique_ptr<StudioWorkspaceController> controller,
                                         QWidget* parent)
    : QWidget(parent)
    , m_fileId(std::move(fileId))
    , m_payload(std::move(payload))
    , m_panel(panel)
    , m_panelHold(panel ? panel->holdForEditor() : nullptr)
    , m_composer(composer)
    , m_controller(controller ? std::move(controller)
                              : std::make_unique<StudioWorkspaceController>(panel))
{
    setObjectName(u"StudioWorkspacePage"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_controller.get(), &StudioWorkspaceController::changed, this,
            &StudioWorkspacePage::rebuild);
    if (m_panel) {
        connect(m_panel, &ArtifactPanelController::changed, this,
                &StudioWorkspacePage::onPanelChanged);
    }
    rebuild();
    // Started once the page is in its window, so that its questions have a place to show.
    QPointer<StudioWorkspacePage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            AsyncErrors::detach(self->bootstrap());
        }
    });
}

StudioWorkspacePage::~StudioWorkspacePage()
{
    m_downloadMenu.dismiss();
    m_moreMenu.dismiss();
    if (m_session) {
        m_session->dispose();
    }
    if (m_openedHere && m_panel && m_panel->openRecord()) {
        // Closed after the frame, and only when the panel still shows what this page opened.
        const QString openId = m_panel->openRecord()->id;
        QPointer<ArtifactPanelController> panel = m_panel;
        QTimer::singleShot(0, panel, [panel, openId] {
            if (panel && panel->openRecord() && panel->openRecord()->id == openId) {
                panel->close();
            }
        });
    }
}

std::shared_ptr<MarkdownBuffer> StudioWorkspacePage::sessionBuffer() const
{
    return m_session ? m_session->buffer() : nullptr;
}

std::optional<QString> StudioWorkspacePage::backendId() const
{
    if (m_panel && m_panel->openRecord() && m_panel->openRecord()->backendArtifactId) {
        return m_panel->openRecord()->backendArtifactId;
    }
    if (m_payload.openArtifact && m_payload.openArtifact->backendArtifactId) {
        return m_payload.openArtifact->backendArtifactId;
    }
    return m_fileId.isEmpty() ? std::nullopt : std::optional(m_fileId);
}

std::optional<QString> StudioWorkspacePage::conversationId() const
{
    if (m_panel && m_panel->openRecord() && m_panel->openRecord()->openedFromConversationId) {
        return m_panel->openRecord()->openedFromConversationId;
    }
    return m_panel ? m_panel->activeConversationId() : std::nullopt;
}

StudioScaffold* StudioWorkspacePage::scaffold() const
{
    return m_scaffold.data();
}

bool StudioWorkspacePage::hasAskDock() const
{
    return m_dock != nullptr;
}

QCoro::Task<void> StudioWorkspacePage::sendAsk(QString text)
{
    if (!m_dock) {
        co_return;
    }
    QPointer<AskDock> dock = m_dock;
    co_await dock->send(std::move(text), {});
}

QCoro::Task<void> StudioWorkspacePage::bootstrap()
{
    QPointer<StudioWorkspacePage> self(this);
    if (!m_panel) {
        m_controller->fail(StudioWorkspaceController::kStillProcessing);
        co_return;
    }
    const std::optional<OpenArtifact>& open = m_panel->openRecord();
    if (m_payload.openArtifact && open && open->id == m_payload.openArtifact->id &&
        open->formatHint == DocumentFormat::markdown) {
        if (auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(open->buffer)) {
            m_title = open->title;
            m_manuscript = buffer->isManuscriptKnown() && buffer->isManuscript();
            if (!buffer->isManuscriptKnown() && open->backendArtifactId) {
                AsyncErrors::detach(checkManuscriptStamp(*open->backendArtifactId));
            }
            finishBootstrap();
            co_return;
        }
    }
    const bool goOn = co_await guardAgainstClobberingDirtyDoc();
    if (!self || !goOn) {
        co_return;
    }
    co_await coldStart();
}

QCoro::Task<bool> StudioWorkspacePage::guardAgainstClobberingDirtyDoc()
{
    QPointer<StudioWorkspacePage> self(this);
    QPointer<ArtifactPanelController> panel = m_panel;
    const std::optional<OpenArtifact>& open = panel->openRecord();
    if (!open || !open->buffer || !open->buffer->isDirty()) {
        co_return true;
    }
    const QString message = u"You have unsaved changes to \""_s + open->title +
                            u"\". Save them before opening this document in Studio?"_s;
    const std::optional<UnsavedChangesChoice> choice =
        co_await showElegantUnsavedChanges(this, message);
    if (!self || !panel) {
        co_return false;
    }
    if (choice == UnsavedChangesChoice::discard) {
        co_return true;
    }
    if (choice == UnsavedChangesChoice::save) {
        try {
            co_await panel->saveToSource();
            co_return true;
        } catch (const std::exception& error) {
            if (self) {
                showError(this, u"Could not save"_s, friendlyErrorMessage(error));
            }
        }
    }
    if (self) {
        closePage();
    }
    co_return false;
}

QCoro::Task<void> StudioWorkspacePage::coldStart()
{
    QPointer<StudioWorkspacePage> self(this);
    auto opening = m_controller->openByFileId(m_fileId);
    const std::optional<StudioWorkspaceController::Opened> opened = co_await std::move(opening);
    if (!self || !opened) {
        co_return;
    }
    m_title = opened->title;
    m_manuscript = opened->manuscript;
    m_openedHere = true;
    finishBootstrap();
}

void StudioWorkspacePage::finishBootstrap()
{
    const std::optional<OpenArtifact>& open = m_panel ? m_panel->openRecord() : std::nullopt;
    std::shared_ptr<MarkdownBuffer> buffer;
    if (open && open->formatHint == DocumentFormat::markdown) {
        buffer = std::dynamic_pointer_cast<MarkdownBuffer>(open->buffer);
    }
    if (!buffer) {
        m_controller->fail(u"This isn't a document Studio can open."_s);
        return;
    }
    if (m_session) {
        m_session->dispose();
    }
    m_session = std::make_unique<ManuscriptEditorSession>(buffer, m_panel);
    m_controller->markOpen();
}

QCoro::Task<void> StudioWorkspacePage::checkManuscriptStamp(QString backendId)
{
    QPointer<StudioWorkspacePage> self(this);
    auto reading = m_controller->readManuscriptStamp(std::move(backendId));
    const std::optional<bool> stamp = co_await std::move(reading);
    if (!self || !stamp) {
        co_return;
    }
    if (*stamp != m_manuscript) {
        m_manuscript = *stamp;
        if (m_controller->phase() == StudioWorkspaceController::Phase::open) {
            rebuild();
        }
    }
}

void StudioWorkspacePage::onPanelChanged()
{
    if (!m_session || m_following) {
        return;
    }
    const std::optional<OpenArtifact>& open = m_panel->openRecord();
    if (open && open->buffer == std::static_pointer_cast<EditableArtifact>(m_session->buffer())) {
        return;
    }
    m_following = true;
    rebuild();
    QPointer<StudioWorkspacePage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->resyncSession();
        }
    });
}

void StudioWorkspacePage::resyncSession()
{
    m_following = false;
    if (!m_panel || !m_session) {
        rebuild();
        return;
    }
    const std::optional<OpenArtifact>& open = m_panel->openRecord();
    if (open && open->buffer == std::static_pointer_cast<EditableArtifact>(m_session->buffer())) {
        rebuild();
        return;
    }
    m_openedHere = false;
    std::shared_ptr<MarkdownBuffer> buffer;
    if (open && open->formatHint == DocumentFormat::markdown) {
        buffer = std::dynamic_pointer_cast<MarkdownBuffer>(open->buffer);
    }
    m_session->dispose();
    if (buffer) {
        m_title = open->title;
        if (buffer->isManuscriptKnown()) {
            m_manuscript = buffer->isManuscript();
        }
        m_session = std::make_unique<ManuscriptEditorSession>(buffer, m_panel);
        rebuild();
    } else {
        m_session.reset();
        m_controller->fail(
            u"What you had open here isn't available anymore. Go back and reopen it if you "
            u"still need it."_s);
    }
}

QCoro::Task<void> StudioWorkspacePage::reload()
{
    if (!m_panel) {
        co_return;
    }
    m_controller->restart();
    co_await coldStart();
}

void StudioWorkspacePage::setEditing(bool editing)
{
    if (m_editing == editing) {
        return;
    }
    m_editing = editing;
    rebuild();
}

void StudioWorkspacePage::copySource()
{
    if (const auto buffer = sessionBuffer()) {
        QApplication::clipboard()->setText(buffer->text());
        showSuccess(this, u"Copied"_s);
    }
}

void StudioWorkspacePage::closePage()
{
    StudioPageLeave::leave(this);
}

void StudioWorkspacePage::rebuild()
{
    m_downloadMenu.dismiss();
    m_moreMenu.dismiss();
    QWidget* next = nullptr;
    if (const std::optional<QString>& error = m_controller->errorText()) {
        next = new StudioMissingArtifactPage(u"Document"_s, AppIcons::fileText, *error);
    } else if (m_controller->isOpening() || m_following || !m_panel || !m_session) {
        next = loadingScreen();
    } else {
        next = buildFrame();
    }
    if (m_shown) {
        m_layout->removeWidget(m_shown);
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = next;
    m_layout->addWidget(next);
}

QWidget* StudioWorkspacePage::buildFrame()
{
    const std::shared_ptr<MarkdownBuffer> buffer = sessionBuffer();
    StudioScaffold::Config config;
    config.title = m_title;
    config.session = m_session.get();
    if (m_manuscript) {
        config.body = new ManuscriptChapterRail(buffer, m_editing);
    } else if (m_editing) {
        config.body = new MarkdownEditorView(buffer);
    } else {
        config.body = new MarkdownView(buffer);
    }
    if (m_payload.projectId && !m_payload.projectId->isEmpty()) {
        config.rightRail = new AboutThisWorkRail(*m_payload.projectId);
    }
    config.headerActions = buildHeaderActions();
    const std::optional<QString> id = backendId();
    ChatController* chat = m_composer ? m_composer->attachedChat() : nullptr;
    if (chat && id) {
        std::weak_ptr<MarkdownBuffer> weak = buffer;
        auto* dock = new AskDock(chat, *id, [weak] {
            const auto held = weak.lock();
            return held ? held->fingerprint() : QString();
        });
        m_dock = dock;
        config.askDock = dock;
    } else {
        m_dock = nullptr;
    }
    QPointer<StudioWorkspacePage> self(this);
    config.reload = [self]() -> QCoro::Task<void> {
        if (self) {
            co_await self->reload();
        }
    };
    auto* frame = new StudioScaffold(std::move(config));
    m_scaffold = frame;
    return frame;
}

QList<QWidget*> StudioWorkspacePage::buildHeaderActions()
{
    QList<QWidget*> actions;
    QPointer<StudioWorkspacePage> self(this);
    auto* toggle = new PanelIconButton(m_editing ? u"Preview"_s : u"Edit"_s,
                                       m_editing ? AppIcons::eye : AppIcons::pencil, [self] {
                                           if (self) {
                                               self->setEditing(!self->m_editing);
                                           }
                                       });
    toggle->setObjectName(u"studioViewMode"_s);
    actions.append(toggle);
    actions.append(new PanelChromeDivider);
    auto* copy = new PanelIconButton(u"Copy"_s, AppIcons::copy, [self] {
        if (self) {
            self->copySource();
        }
    });
    copy->setObjectName(u"studioCopy"_s);
    actions.append(copy);
    if (m_panel && m_panel->isConverting()) {
        actions.append(new PanelBusyIndicator);
    } else {
        auto holder = std::make_shared<QPointer<QWidget>>();
        auto* download =
            new PanelIconButton(u"Download"_s, AppIcons::arrowDownToLine, [self, holder] {
                if (self && *holder) {
                    self->toggleDownloadMenu(*holder);
                }
            });
        *holder = download;
        download->setObjectName(u"studioDownload"_s);
        actions.append(download);
    }
    const std::optional<QString> id = backendId();
    const std::optional<QString> conversation = conversationId();
    actions.append(new PreviousVersionsButton(m_panel, id, conversation));
    auto moreHolder = std::make_shared<QPointer<QWidget>>();
    auto* more = new PanelIconButton(u"More"_s, AppIcons::moreHorizontal, [self, moreHolder] {
        if (self && *moreHolder) {
            self->openMoreMenu(*moreHolder);
        }
    });
    *moreHolder = more;
    more->setObjectName(u"studioMore"_s);
    actions.append(more);
    if (conversation) {
        const std::shared_ptr<MarkdownBuffer> buffer = sessionBuffer();
        std::weak_ptr<MarkdownBuffer> weak = buffer;
        const auto fingerprint = [weak] {
            const auto held = weak.lock();
            return held ? held->fingerprint() : QString();
        };
        actions.append(new PanelChromeDivider);
        actions.append(new ConvertHeaderAction(m_composer, id, conversation, buffer, fingerprint));
        actions.append(new PublishHeaderAction(m_composer, id, conversation,
                                               PublishArtifactKind::markdown, fingerprint));
    }
    return actions;
}

void StudioWorkspacePage::toggleDownloadMenu(QWidget* anchor)
{
    if (!m_downloadMenu.isDismissed()) {
        m_downloadMenu.dismiss();
        return;
    }
    QList<ElegantPopupItem> items;
    items.append({static_cast<int>(DownloadTarget::native), u"Markdown (.md)"_s, AppIcons::file});
    items.append({static_cast<int>(DownloadTarget::pdf), u"PDF (.pdf)"_s, AppIcons::file});
    items.append({static_cast<int>(DownloadTarget::docx), u"Word (.docx)"_s, AppIcons::file});
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 200;
    m_downloadMenu = showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) { AsyncErrors::detach(exportAs(value.toInt())); }, options);
}

QCoro::Task<void> StudioWorkspacePage::exportAs(int target)
{
    QPointer<StudioWorkspacePage> self(this);
    QPointer<ArtifactPanelController> panel = m_panel;
    if (!panel) {
        co_return;
    }
    try {
        switch (static_cast<DownloadTarget>(target)) {
        case DownloadTarget::native:
            co_await panel->exportAs();
            break;
        case DownloadTarget::pdf:
            co_await panel->exportMarkdownConverted(u"pdf"_s);
            break;
        case DownloadTarget::docx:
            co_await panel->exportMarkdownConverted(u"docx"_s);
            break;
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, u"Could not export"_s, friendlyErrorMessage(error));
        }
    }
}

void StudioWorkspacePage::openMoreMenu(QWidget* anchor)
{
    QList<ElegantPopupItem> items;
    items.append({0, u"Save as new document"_s, AppIcons::file});
    const auto buffer = sessionBuffer();
    if (buffer && buffer->isDirty()) {
        items.append(destructivePopupItem(1, u"Discard changes"_s, AppIcons::trash2));
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    m_moreMenu = showElegantPopup(
        anchor, items, this,
        [this](const QVariant& value) {
            if (value.toInt() == 0) {
                AsyncErrors::detach(saveAsNew());
            } else if (m_panel) {
                m_panel->discardChanges();
            }
        },
        options);
}

QCoro::Task<void> StudioWorkspacePage::saveAsNew()
{
    QPointer<StudioWorkspacePage> self(this);
    QPointer<ArtifactPanelController> panel = m_panel;
    if (!panel) {
        co_return;
    }
    try {
        const QString name = co_await panel->saveAsNewDocument();
        if (self) {
            showSuccess(this, u"Saved as new document"_s, name + u" was added to your library."_s);
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, u"Could not save a copy"_s, friendlyErrorMessage(error));
        }
    }
}
