#include "pages/studio/deck_editor_page.h"

#include "pages/studio/studio_page_leave.h"
#include "services/artifacts/artifact_io.h"
#include "services/artifacts/deck_magazine_io.h"
#include "services/artifacts/write_lease.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/domain_services/document_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/deck_editor_web_view.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/web_module.h"
#include "utils/async_errors.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace DeckEditorParts {

QColor accentOf(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QWidget* centredColumn(const QList<QWidget*>& widgets)
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->addStretch(1);
    for (QWidget* widget : widgets) {
        column->addWidget(widget, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return panel;
}

// The focus is in one of the program's own text fields.
bool inTextField(const QWidget* focus)
{
    for (const QWidget* at = focus; at; at = at->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(at) || qobject_cast<const QTextEdit*>(at) ||
            qobject_cast<const QPlainTextEdit*>(at) || qobject_cast<const QAbstractSpinBox*>(at)) {
            return true;
        }
    }
    return false;
}

} // namespace DeckEditorParts

using namespace DeckEditorParts;

DeckEditorPage::DeckEditorPage(std::shared_ptr<DeckArtifact> deck, QWidget* parent)
    : QWidget(parent)
    , m_deck(std::move(deck))
{
    setObjectName(u"DeckEditorPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QPointer<DeckEditorPage> self(this);
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_export = ScreenFrame::actionButton({.icon = AppIcons::arrowDownToLine,
                                          .tooltip = u"Export"_s,
                                          .accessibleName = u"Export"_s,
                                          .onPressed = [this] { openExportMenu(); },
                                          .objectName = u"deckExport"_s},
                                         this, nullptr);
    row->addWidget(m_export);
    auto* spinner = new CircularLoader;
    spinner->setLoaderSize(18);
    m_exportSpinner = spinner;
    m_exportSpinner->hide();
    row->addWidget(m_exportSpinner);
    row->addSpacing(12);
    m_save = PrimaryButton::topBar(u"Save"_s, {});
    m_save->setObjectName(u"deckSave"_s);
    row->addWidget(m_save);

    PageTopBar::Params bar;
    bar.title = m_deck->title();
    bar.showBack = true;
    bar.onBack = [self] {
        if (self) {
            AsyncErrors::detach(self->handleBackPress());
        }
    };
    bar.actions = {actions};
    column->addWidget(new PageTopBar(bar));

    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    m_viewSlot = new QWidget;
    auto* viewLayout = new QVBoxLayout(m_viewSlot);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_viewSlot, 0, 0);

    auto* loadingText = new StyledTextLabel(u"Loading presentation…"_s, TextStyles::bodySmall,
                                            &AppTheme::txtSecondary);
    auto* loader = new CircularLoader;
    loader->setColorSource(&DeckEditorParts::accentOf);
    m_loadingPanel = centredColumn({loader, loadingText});
    m_loadingPanel->setObjectName(u"deckLoading"_s);
    m_loadingPanel->setAutoFillBackground(false);
    grid->addWidget(m_loadingPanel, 0, 0);

    auto* message =
        new StyledTextLabel(u"Couldn't load this presentation. Ask for it again in chat."_s,
                            TextStyles::bodyMedium, &AppTheme::txtSecondary);
    message->setAlignment(Qt::AlignHCenter);
    auto* retryRow = new QWidget;
    auto* retryLayout = new QHBoxLayout(retryRow);
    retryLayout->setContentsMargins(8, 4, 8, 4);
    retryLayout->setSpacing(6);
    retryLayout->addWidget(new LineIconView(AppIcons::refreshCw, 16, &DeckEditorParts::accentOf));
    retryLayout->addWidget(
        new StyledTextLabel(u"Try again"_s, TextStyles::labelMedium, &DeckEditorParts::accentOf));
    auto* retry = new TextActionButton(retryRow, [self] {
        if (self) {
            self->retryLoad();
        }
    });
    retry->setObjectName(u"deckRetry"_s);
    retry->setAccessibleName(u"Try again"_s);
    m_errorPanel = centredColumn(
        {new LineIconView(AppIcons::monitor, 36, &AppTheme::txtTertiary), message, retry});
    m_errorPanel->setObjectName(u"deckLoadFailed"_s);
    grid->addWidget(m_errorPanel, 0, 0);
    column->addWidget(body, 1);

    m_poll.setInterval(kDirtyPollMs);
    connect(&m_poll, &QTimer::timeout, this, [self] {
        if (self) {
            AsyncErrors::detach(self->checkDirty());
        }
    });
    qApp->installEventFilter(this);
    createView();
    sync();
}

DeckEditorPage::~DeckEditorPage()
{
    qApp->removeEventFilter(this);
    m_poll.stop();
    m_menu.dismiss();
    // The web engine answers the scripts still running when its page goes, and their coroutines
    // resume then: the view goes here, while the page is whole, and nothing restarts the poll.
    m_closing = true;
    delete m_view.data();
    m_poll.stop();
}

DeckEditorWebView* DeckEditorPage::webView() const
{
    return m_view.data();
}

void DeckEditorPage::createView()
{
    auto* factory = WebModule::get<DeckEditorViewFactory>();
    if (!factory) {
        m_loading = false;
        m_loadFailed = true;
        return;
    }
    DeckEditorWebView* view = factory->createDeckEditorView(m_viewSlot);
    view->setObjectName(u"deck-editor-"_s + m_deck->backendArtifactId());
    m_viewSlot->layout()->addWidget(view);
    m_view = view;
    connect(view, &DeckEditorWebView::loadStopped, this, &DeckEditorPage::onLoadStop);
    connect(view, &DeckEditorWebView::loadFailed, this, &DeckEditorPage::onLoadFailed);
    view->openDeck(QUrl(m_deck->url()));
}

void DeckEditorPage::sync()
{
    if (m_view) {
        m_view->setVisible(!m_loadFailed);
    }
    m_loadingPanel->setVisible(m_loading && !m_loadFailed);
    m_errorPanel->setVisible(m_loadFailed);
    const bool exporting = m_exportRun.isPending();
    m_export->setVisible(!exporting);
    m_exportSpinner->setVisible(exporting);
    const bool saving = m_saveRun.isSaving();
    m_save->setText(saving ? u"Saving"_s : u"Save"_s);
    QPointer<DeckEditorPage> self(this);
    m_save->setOnPressed(m_dirty && !saving ? std::function<void()>([self] {
        if (self) {
            AsyncErrors::detach(self->save());
        }
    })
                                            : std::function<void()>());
}

void DeckEditorPage::onLoadStop()
{
    m_loading = false;
    m_loadFailed = false;
    sync();
    AsyncErrors::detach(afterLoadStop());
}

QCoro::Task<void> DeckEditorPage::afterLoadStop()
{
    QPointer<DeckEditorPage> self(this);
    co_await checkDirty();
    if (self && !m_closing) {
        m_poll.start();
    }
}

void DeckEditorPage::onLoadFailed()
{
    m_loading = false;
    m_loadFailed = true;
    m_poll.stop();
    sync();
}

QCoro::Task<void> DeckEditorPage::checkDirty()
{
    if (m_dirty || m_saveRun.isSaving() || !m_view) {
        co_return;
    }
    QPointer<DeckEditorPage> self(this);
    QPointer<DeckEditorWebView> view = m_view;
    const std::optional<bool> dirty = co_await view->checkDirty();
    if (self && dirty == true) {
        m_dirty = true;
        sync();
    }
}

QCoro::Task<void> DeckEditorPage::save()
{
    if (m_saveRun.isSaving() || !m_dirty || !m_view) {
        co_return;
    }
    auto saving = m_saveRun.run([this] { return runSave(); });
    sync();
    const RequestOutcome<void> outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return;
    }
    sync();
    if (outcome.failed()) {
        outcome.rethrow();
    }
}

QCoro::Task<void> DeckEditorPage::runSave()
{
    QPointer<DeckEditorPage> self(this);
    QPointer<DeckEditorWebView> view = m_view;
    const std::shared_ptr<DeckArtifact> deck = m_deck;
    bool stale = false;
    QString staleMessage;
    try {
        const std::optional<QString> text = co_await view->readDocForSave();
        nlohmann::ordered_json content;
        if (text) {
            content = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
        }
        if (!text || content.is_discarded() || !content.is_object()) {
            throw DeckMagazineError(u"Couldn't read this presentation's content. Try again."_s);
        }
        const std::optional<QString> fingerprint = deck->contentFingerprint();
        const QString id = deck->backendArtifactId();
        const DeckSaveResult result = co_await DeckMagazineIO::saveDeck(content, fingerprint, id);
        deck->updateAfterSave(result.fingerprint, result.downloadUrl);
        if (view) {
            co_await view->commitSavedBaseline();
        }
        if (!self) {
            co_return;
        }
        m_dirty = false;
        showSuccess(this, u"Saved"_s);
    } catch (const StaleDocumentException& error) {
        stale = true;
        staleMessage = error.message();
    } catch (const std::exception& error) {
        if (self) {
            showError(this, u"Could not save"_s, deckErrorMessage(error));
        }
    }
    if (stale && self) {
        ElegantConfirmOptions options;
        options.body = staleMessage;
        options.cancelLabel = u"Not now"_s;
        const std::optional<bool> reload =
            co_await showElegantConfirm(this, u"This presentation changed"_s, u"Reload"_s, options);
        if (self && reload == true) {
            co_await reloadFromServer();
        }
    }
}

QCoro::Task<void> DeckEditorPage::reloadFromServer()
{
    QPointer<DeckEditorPage> self(this);
    const std::shared_ptr<DeckArtifact> deck = m_deck;
    m_loading = true;
    m_loadFailed = false;
    m_dirty = false;
    m_poll.stop();
    sync();
    // The stored deck's record gives the newer address and fingerprint: the next save then
    // still carries a hash check instead of overwriting the change made elsewhere. When the
    // record cannot be read the known fingerprint stays, and the next save is refused again.
    const DocumentService service;
    const QString id = deck->backendArtifactId();
    const std::optional<Document> record = co_await service.getDocumentById(id);
    if (record && record->contentHash() && !record->contentHash()->isEmpty()) {
        const QString url = record->documentUrl() && !record->documentUrl()->isEmpty()
                                ? *record->documentUrl()
                                : deck->url();
        deck->updateAfterSave(*record->contentHash(), url);
    }
    if (!self) {
        co_return;
    }
    if (m_view) {
        m_view->openDeck(QUrl(deck->url()));
    }
}

void DeckEditorPage::retryLoad()
{
    m_loading = true;
    m_loadFailed = false;
    sync();
    if (m_view) {
        m_view->reloadDeck();
    } else {
        createView();
        sync();
    }
}

void DeckEditorPage::openExportMenu()
{
    if (m_exportRun.isPending()) {
        return;
    }
    QList<ElegantPopupItem> items;
    items.append({u"pptx"_s, u"PowerPoint (.pptx)"_s, AppIcons::file});
    items.append({u"pdf"_s, u"PDF (.pdf)"_s, AppIcons::file});
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 180;
    m_menu = showElegantPopup(
        m_export, items, this,
        [this](const QVariant& value) { AsyncErrors::detach(exportAs(value.toString())); },
        options);
}

QCoro::Task<void> DeckEditorPage::exportAs(QString format)
{
    if (m_exportRun.isPending()) {
        co_return;
    }
    auto exporting = m_exportRun.run([this, format] { return runExport(format); });
    sync();
    const RequestOutcome<void> outcome = co_await std::move(exporting);
    if (outcome.dropped()) {
        co_return;
    }
    sync();
    if (outcome.failed()) {
        outcome.rethrow();
    }
}

QCoro::Task<void> DeckEditorPage::runExport(QString format)
{
    QPointer<DeckEditorPage> self(this);
    const std::shared_ptr<DeckArtifact> deck = m_deck;
    try {
        const QString id = deck->backendArtifactId();
        const DeckExportResult result = co_await DeckMagazineIO::exportDeck(id, format);
        if (!self) {
            co_return;
        }
        const QString url = result.downloadUrl;
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(url, true, true);
        if (!self) {
            co_return;
        }
        const DocumentFormat kind = format == u"pdf"_s ? DocumentFormat::pdf : DocumentFormat::pptx;
        const QString name = result.fileName.isEmpty()
                                 ? ArtifactIO::documentFilename(deck->title(), kind)
                                 : result.fileName;
        const std::optional<QString> path = co_await ArtifactIO::saveBytesAs(bytes, name, kind);
        if (self && path) {
            showSuccess(this, u"Saved"_s);
        }
    } catch (const DeckExportUnavailableException& error) {
        if (self) {
            showError(this, u"PDF export isn't ready yet"_s, error.message());
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, u"Could not export"_s, deckErrorMessage(error));
        }
    }
}

QCoro::Task<void> DeckEditorPage::handleBackPress()
{
    QPointer<DeckEditorPage> self(this);
    if (!m_dirty) {
        leave();
        co_return;
    }
    const std::optional<UnsavedChangesChoice> choice = co_await showElegantUnsavedChanges(
        this, u"Save your changes to this presentation before leaving?"_s);
    if (!self) {
        co_return;
    }
    if (choice == UnsavedChangesChoice::discard) {
        leave();
    } else if (choice == UnsavedChangesChoice::save) {
        co_await save();
        if (self && !m_dirty) {
            leave();
        }
    }
}

void DeckEditorPage::leave()
{
    StudioPageLeave::leave(this);
}

bool DeckEditorPage::forwardClipboardKey(const QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat() || !m_view || !isVisible()) {
        return false;
    }
    if (const OverlayHost* host = OverlayHost::of(this);
        host &&
        (host->topEntry(OverlayHost::Layer::sheet) || host->topEntry(OverlayHost::Layer::popup))) {
        return false;
    }
    const QWidget* focus = QApplication::focusWidget();
    // Inside the web view the page gets the key itself; the program's own fields keep theirs.
    if (inTextField(focus) || (focus && m_view->contains(focus))) {
        return false;
    }
    if (focus && focus->window() != window()) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier) {
        return false;
    }
    if (event->key() != Qt::Key_C && event->key() != Qt::Key_V) {
        return false;
    }
    m_view->forwardClipboardKey(event->key() == Qt::Key_C ? u'c' : u'v');
    return true;
}

bool DeckEditorPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        forwardClipboardKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DeckEditorPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Back) {
        AsyncErrors::detach(handleBackPress());
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeckEditorPage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton) {
        AsyncErrors::detach(handleBackPress());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
