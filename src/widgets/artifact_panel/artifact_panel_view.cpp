#include "widgets/artifact_panel/artifact_panel_view.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/csv_buffer.h"
#include "state/artifact_panel/editable_artifact.h"
#include "state/artifact_panel/editable_audio_artifact.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/saga_review_grid_artifact.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/artifact_panel/xlsx_buffer.h"
#include "state/floating_composer_session.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/artifact_panel/artifact_panel.h"
#include "theme/ui/artifact_panel/artifact_panel_drag_handle.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/artifact_panel/artifact_panel_header.h"
#include "widgets/artifact_panel/artifact_panel_unsaved_guard.h"
#include "widgets/artifact_panel/artifact_view_mode.h"
#include "widgets/artifact_panel/formats/csv_grid.h"
#include "widgets/artifact_panel/formats/deck_artifact_view.h"
#include "widgets/artifact_panel/formats/download_only_view.h"
#include "widgets/artifact_panel/formats/image_artifact_view.h"
#include "widgets/artifact_panel/formats/magazine_artifact_view.h"
#include "widgets/artifact_panel/formats/manuscript_chapter_rail.h"
#include "widgets/artifact_panel/formats/media_edit_views.h"
#include "widgets/artifact_panel/formats/pdf_artifact_view.h"
#include "widgets/artifact_panel/formats/saga_review_grid_view.h"
#include "widgets/artifact_panel/formats/xlsx_viewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

enum class PanelBannerTone { warning, neutral };

// A full-width strip: an icon and one text.
class PanelBanner final : public QWidget {
public:
    PanelBanner(AppIcon icon, PanelBannerTone tone, bool wrap, QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_tone(tone)
        , m_label(new QLabel(this))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(8);
        m_iconLabel = new QLabel(this);
        m_iconLabel->setFixedSize(16, 16);
        row->addWidget(m_iconLabel, 0, wrap ? Qt::AlignTop : Qt::AlignVCenter);
        m_label->setWordWrap(wrap);
        m_label->setFont(TextStyles::labelSmall.font());
        if (!wrap) {
            m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        row->addWidget(m_label, 1);
        connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
                [this] { restyle(); });
        restyle();
    }

    void setText(const QString& text)
    {
        m_text = text;
        m_label->setText(text);
        m_label->setToolTip(text);
    }
    [[nodiscard]] const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_tone == PanelBannerTone::warning
                               ? AppTheme::warningBg(this)
                               : AppTheme::subtleOverlay(this, 0.04));
    }

private:
    void restyle()
    {
        const QColor iconColour = m_tone == PanelBannerTone::warning ? AppTheme::warningClr(this)
                                                                     : AppTheme::txtSecondary(this);
        m_iconLabel->setPixmap(AppIcons::pixmap(m_icon, 16, iconColour, devicePixelRatioF()));
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
        m_label->setPalette(palette);
        update();
    }

    AppIcon m_icon;
    PanelBannerTone m_tone;
    QLabel* m_label;
    QLabel* m_iconLabel = nullptr;
    QString m_text;
};

// The centred loading or error placeholder of an empty panel.
class PanelPlaceholder final : public QWidget {
public:
    explicit PanelPlaceholder(QWidget* parent)
        : QWidget(parent)
        , m_icon(new QLabel(this))
        , m_text(new QLabel(this))
    {
        setObjectName(QStringLiteral("ArtifactPanelPlaceholder"));
        auto* column = new QVBoxLayout(this);
        column->addStretch(1);
        m_icon->setAlignment(Qt::AlignCenter);
        column->addWidget(m_icon);
        column->addSpacing(12);
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setWordWrap(true);
        m_text->setFont(TextStyles::labelMedium.font());
        column->addWidget(m_text);
        column->addStretch(1);
    }

    void showLoading(const QString& title)
    {
        m_icon->setPixmap(AppIcons::pixmap(AppIcons::refreshCw, 24, AppTheme::tokens(this).accent,
                                           devicePixelRatioF()));
        setText(QStringLiteral("Loading ") + title + QStringLiteral("\u2026"));
    }
    void showError(const QString& message)
    {
        m_icon->setPixmap(AppIcons::pixmap(AppIcons::triangleExclamationPoint, 28,
                                           AppTheme::warningClr(this), devicePixelRatioF()));
        setText(message);
    }
    [[nodiscard]] QString text() const { return m_text->text(); }

private:
    void setText(const QString& text)
    {
        m_text->setText(text);
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtSecondary(this));
        m_text->setPalette(palette);
    }

    QLabel* m_icon;
    QLabel* m_text;
};

QString panelTag(const void* controller)
{
    return QStringLiteral("[Panel#") + QString::number(quintptr(controller), 16) +
           QStringLiteral("] ");
}

} // namespace

ArtifactPanelView::ArtifactPanelView(ArtifactPanelController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_viewMode(new ArtifactViewModeController(this))
    , m_header(new ArtifactPanelHeader(controller, m_viewMode, this))
{
    setObjectName(QStringLiteral("ArtifactPanelView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    auto* lock = new PanelBanner(AppIcons::lock, PanelBannerTone::warning, true, this);
    lock->setObjectName(QStringLiteral("ArtifactPanelLockBanner"));
    m_lockBanner = lock;
    auto* readOnly = new PanelBanner(AppIcons::lock, PanelBannerTone::neutral, true, this);
    readOnly->setObjectName(QStringLiteral("ArtifactPanelReadOnlyBanner"));
    readOnly->setText(
        QStringLiteral("Changes here stay in this panel until you download or save a copy."));
    m_readOnlyBanner = readOnly;
    auto* error =
        new PanelBanner(AppIcons::circleExclamationPoint, PanelBannerTone::warning, false, this);
    error->setObjectName(QStringLiteral("ArtifactPanelErrorBanner"));
    m_errorBanner = error;
    column->addWidget(m_lockBanner);
    column->addWidget(m_readOnlyBanner);
    column->addWidget(m_errorBanner);
    m_placeholder = new PanelPlaceholder(this);
    m_main = new QVBoxLayout;
    m_main->setContentsMargins(0, 0, 0, 0);
    m_main->addWidget(m_placeholder);
    column->addLayout(m_main, 1);
    connect(m_viewMode, &ArtifactViewModeController::changed, this, [this] { scheduleSync(); });
    if (m_controller) {
        connect(m_controller, &ArtifactPanelController::changed, this, [this] {
            debugPrint(lcUi(), panelTag(m_controller) +
                                   QStringLiteral("RAW LISTENER fired (isOpen=") +
                                   (m_controller->hasOpenArtifact() ? QStringLiteral("true")
                                                                    : QStringLiteral("false")) +
                                   QStringLiteral(")"));
            scheduleSync();
        });
        debugPrint(lcUi(), panelTag(m_controller) + QStringLiteral("RAW LISTENER attached"));
    }
    syncViewMode();
    sync();
}

ArtifactPanelView::~ArtifactPanelView() = default;

ArtifactPanelView::ArtifactPanelView(ArtifactPanelController* controller,
                                     FloatingComposerSession* composer, QWidget* parent)
    : ArtifactPanelView(controller, parent)
{
    m_header->setComposerSession(composer);
}

void ArtifactPanelView::installInShell(ArtifactPanelController* controller,
                                       FloatingComposerSession* composer)
{
    QPointer<ArtifactPanelController> panel(controller);
    QPointer<FloatingComposerSession> session(composer);
    ArtifactPanel::setBodyFactory([panel, session]() -> QWidget* {
        return panel ? new ArtifactPanelView(panel, session.data()) : nullptr;
    });
    ArtifactPanelDragHandle::setCloseGuard([panel](QWidget* context, std::function<void()> close) {
        ArtifactPanelUnsavedGuard::runAsking(context, panel, std::move(close));
    });
}

void ArtifactPanelView::scheduleSync()
{
    if (m_syncPending) {
        return;
    }
    m_syncPending = true;
    QTimer::singleShot(0, this, [this] {
        m_syncPending = false;
        syncViewMode();
        sync();
    });
}

void ArtifactPanelView::syncViewMode()
{
    if (!m_controller) {
        return;
    }
    const auto& open = m_controller->openRecord();
    const std::optional<QString> id = open ? std::optional(open->id) : std::nullopt;
    if (id == m_modeChosenFor) {
        return;
    }
    m_modeChosenFor = id;
    if (open) {
        if (auto markdown = std::dynamic_pointer_cast<MarkdownBuffer>(open->artifact)) {
            m_viewMode->setValue(markdown->rawMarkdown().trimmed().isEmpty()
                                     ? ArtifactViewMode::edit
                                     : ArtifactViewMode::preview);
        }
    }
}

void ArtifactPanelView::sync()
{
    if (!m_controller) {
        setVisible(false);
        return;
    }
    const ArtifactPanelController& c = *m_controller;
    debugPrint(lcUi(), panelTag(&c) + QStringLiteral("build"));
    m_header->refresh();
    const auto& open = c.openRecord();
    const bool editable = open && open->buffer;
    const DocumentEditSession* session = c.editSession();
    const bool locked = editable && session && session->lockedMessage;
    static_cast<PanelBanner*>(m_lockBanner)->setText(locked ? *session->lockedMessage : QString());
    m_lockBanner->setVisible(locked);
    m_readOnlyBanner->setVisible(!locked && editable && !open->canSaveToSource() &&
                                 open->buffer->isDirty());
    const bool errorBanner = open && !c.errorText().isEmpty();
    static_cast<PanelBanner*>(m_errorBanner)->setText(c.errorText());
    m_errorBanner->setVisible(errorBanner);
    syncMain();
}

void ArtifactPanelView::syncMain()
{
    const ArtifactPanelController& c = *m_controller;
    const auto& open = c.openRecord();
    auto* placeholder = static_cast<PanelPlaceholder*>(m_placeholder);
    if (open) {
        const std::shared_ptr<Artifact> artifact = open->artifact;
        if (!m_view || m_viewArtifact.lock() != artifact || !artifact) {
            if (m_view) {
                m_view->hide();
                m_view->deleteLater();
            }
            m_view = artifact ? makeView(artifact) : nullptr;
            m_viewArtifact = artifact;
            if (m_view) {
                m_main->addWidget(m_view);
            }
        }
        if (auto* rail = qobject_cast<ManuscriptChapterRail*>(m_view.data())) {
            rail->setEditing(m_viewMode->value() == ArtifactViewMode::edit);
        }
        m_placeholder->setVisible(false);
        if (m_view) {
            m_view->setVisible(true);
        }
        return;
    }
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
        m_view = nullptr;
        m_viewArtifact.reset();
    }
    if (c.isLoading()) {
        placeholder->showLoading(c.loadingTitle().isEmpty() ? QStringLiteral("Document")
                                                            : c.loadingTitle());
        m_placeholder->setVisible(true);
    } else if (!c.errorText().isEmpty()) {
        placeholder->showError(c.errorText());
        m_placeholder->setVisible(true);
    } else {
        m_placeholder->setVisible(false);
    }
}

QWidget* ArtifactPanelView::makeView(const std::shared_ptr<Artifact>& artifact)
{
    if (auto grid = std::dynamic_pointer_cast<SagaReviewGridArtifact>(artifact)) {
        return new SagaReviewGridView(grid, m_controller->openRecord()->openedFromConversationId,
                                      this);
    }
    if (auto markdown = std::dynamic_pointer_cast<MarkdownBuffer>(artifact)) {
        return new ManuscriptChapterRail(markdown, m_viewMode->value() == ArtifactViewMode::edit,
                                         this);
    }
    if (auto csv = std::dynamic_pointer_cast<CsvBuffer>(artifact)) {
        return new CsvGrid(csv, this);
    }
    if (auto video = std::dynamic_pointer_cast<EditableVideoArtifact>(artifact)) {
        return new VideoEditorView(video, m_controller, this);
    }
    if (auto audio = std::dynamic_pointer_cast<EditableAudioArtifact>(artifact)) {
        return new AudioEditorView(audio, this);
    }
    if (auto video = std::dynamic_pointer_cast<VideoArtifact>(artifact)) {
        return new VideoArtifactView(video, m_controller, this);
    }
    if (auto audio = std::dynamic_pointer_cast<AudioArtifact>(artifact)) {
        return new AudioArtifactView(audio, m_controller, this);
    }
    const auto& open = *m_controller->openRecord();
    if (auto xlsx = std::dynamic_pointer_cast<XlsxBuffer>(artifact)) {
        return new XlsxViewer(xlsx, this);
    }
    if (auto image = std::dynamic_pointer_cast<ImageArtifact>(artifact)) {
        return new ImageArtifactView(image, this);
    }
    if (auto pdf = std::dynamic_pointer_cast<PdfArtifact>(artifact)) {
        return new PdfArtifactView(m_controller, pdf, open.title, open.backendArtifactId, this);
    }
    if (auto docx = std::dynamic_pointer_cast<DocxArtifact>(artifact)) {
        return new DocxArtifactView(m_controller, docx->url(), open.title, open.backendArtifactId,
                                    this);
    }
    if (auto pptx = std::dynamic_pointer_cast<PptxArtifact>(artifact)) {
        return new PptxArtifactView(m_controller, pptx->url(), open.title, open.backendArtifactId,
                                    this);
    }
    if (auto deck = std::dynamic_pointer_cast<DeckArtifact>(artifact)) {
        return new DeckArtifactView(m_controller, deck, this);
    }
    if (auto magazine = std::dynamic_pointer_cast<MagazineArtifact>(artifact)) {
        return new MagazineArtifactView(m_controller, magazine, this);
    }
    QString url = open.url;
    if (auto viewer = std::dynamic_pointer_cast<UrlViewerArtifact>(artifact)) {
        url = viewer->url();
    } else if (auto stored = std::dynamic_pointer_cast<StoredHtmlArtifact>(artifact)) {
        url = stored->url();
    }
    const QString kind = artifact->kind();
    QString label;
    if (kind == QLatin1String("xlsx")) {
        label = QStringLiteral("Spreadsheet");
    } else if (kind == QLatin1String("pdf")) {
        label = QStringLiteral("PDF");
    } else if (kind == QLatin1String("docx")) {
        label = QStringLiteral("Word");
    } else if (kind == QLatin1String("pptx") || kind == QLatin1String("deck")) {
        label = QStringLiteral("Presentation");
    } else if (kind == QLatin1String("magazine")) {
        label = QStringLiteral("Magazine");
    } else if (kind.isEmpty()) {
        label = QStringLiteral("These");
    } else {
        label = kind.at(0).toUpper() + kind.mid(1);
    }
    return new DownloadOnlyView(m_controller, open.title, label, url, this);
}

QStringList ArtifactPanelView::bannerTexts() const
{
    QStringList texts;
    for (QWidget* banner : {m_lockBanner, m_readOnlyBanner, m_errorBanner}) {
        if (!banner->isHidden()) {
            texts << static_cast<PanelBanner*>(banner)->text();
        }
    }
    return texts;
}

QString ArtifactPanelView::placeholderText() const
{
    return m_placeholder->isHidden() ? QString()
                                     : static_cast<PanelPlaceholder*>(m_placeholder)->text();
}
