#include "widgets/artifact_panel/formats/pdf_artifact_view.h"

#include "services/artifacts/artifact_io.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "theme/app_theme.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/artifact_panel/formats/preview_overlays.h"
#include "widgets/artifact_panel/formats/signed_download.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/pdf_module.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QVBoxLayout>

void openPreviewUrlExternally(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !ChatLinkEnvironment::isPanelUrl(parsed)) {
        return;
    }
    try {
        if (const auto& launch = ChatLinkEnvironment::current().launch) {
            (void)launch(parsed);
        }
    } catch (...) {
        // Nothing is reported: the user can copy the link instead.
    }
}

namespace pdfartifactview {

class ActionStrip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::subtleOverlay(this, 0.04));
        p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), AppTheme::bdrNeutral(this));
    }
};

} // namespace pdfartifactview

PdfArtifactView::PdfArtifactView(ArtifactPanelController* controller,
                                 std::shared_ptr<PdfArtifact> artifact, QString title,
                                 std::optional<QString> backendArtifactId, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_artifact(std::move(artifact))
    , m_title(std::move(title))
    , m_state(m_artifact->url(), backendArtifactId)
    , m_download(new SignedDownloadAction(
          this, controller,
          SignedDownloadTexts{QStringLiteral("PDF saved"), QStringLiteral("This preview timed out"),
                              QStringLiteral("Refresh to reload it."),
                              QStringLiteral("Couldn't download this PDF"),
                              QStringLiteral("Please try again.")}))
    , m_strip(new pdfartifactview::ActionStrip(this))
    , m_body(new QWidget(this))
    , m_stack(new QStackedLayout(m_body))
    , m_loading(new PreviewLoadingOverlay(QStringLiteral("Loading PDF\u2026"), m_body))
    , m_message(new PreviewMessage(
          AppIcons::fileText, [this] { retry(); }, m_body))
{
    setObjectName(QStringLiteral("PdfArtifactView"));
    m_download->setSource(m_state.currentUrl(), backendArtifactId, m_title, DocumentFormat::pdf);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(8, 4, 8, 4);
    strip->setSpacing(4);
    strip->addStretch(1);
    column->addWidget(m_strip);
    column->addWidget(m_body, 1);
    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_stack->addWidget(m_message);
    m_stack->addWidget(m_loading);
    connect(m_download, &SignedDownloadAction::busyChanged, this, [this] { syncStrip(); });
    connect(m_download, &SignedDownloadAction::urlRefreshed, this, [this](const QString& url) {
        m_state.adoptUrl(url);
        startLoad();
    });
    syncStrip();
    startLoad();
}

PdfArtifactView::~PdfArtifactView() = default;

void PdfArtifactView::syncStrip()
{
    auto* row = static_cast<QHBoxLayout*>(m_strip->layout());
    while (row->count() > 1) {
        QLayoutItem* item = row->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const bool busy = m_download->isBusy();
    m_downloadButton = new PanelTextActionButton(
        AppIcons::arrowDownToLine,
        busy ? QStringLiteral("Saving\u2026") : QStringLiteral("Download"),
        busy ? std::function<void()>() : std::function<void()>([this] { m_download->start(); }),
        m_strip);
    m_downloadButton->setAccessibleName(QStringLiteral("Download"));
    auto* open = new PanelTextActionButton(
        AppIcons::externalLink, QStringLiteral("Open in browser"), [this] { openExternally(); },
        m_strip);
    open->setAccessibleName(QStringLiteral("Open in browser"));
    auto* copy = new PanelTextActionButton(
        AppIcons::copy, QStringLiteral("Copy link"), [this] { copyLink(); }, m_strip);
    copy->setAccessibleName(QStringLiteral("Copy link"));
    row->insertWidget(0, m_downloadButton);
    row->insertWidget(1, open);
    row->insertWidget(2, copy);
}

QString PdfArtifactView::messageText() const
{
    return m_state.showsPage() ? QString() : m_message->message();
}

void PdfArtifactView::startLoad()
{
    if (m_canvas) {
        m_canvas->hide();
        m_canvas->deleteLater();
        m_canvas = nullptr;
    }
    sync();
    AsyncErrors::detach(load(m_state.generation()));
}

QCoro::Task<void> PdfArtifactView::load(int generation)
{
    QPointer self(this);
    const QString url = m_state.currentUrl();
    QString failure;
    QByteArray bytes;
    try {
        bytes = co_await ArtifactIO::fetchUrl(url, true, true);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        if (failure.isEmpty()) {
            failure = QStringLiteral("failed");
        }
    }
    if (!self || generation != m_state.generation()) {
        co_return;
    }
    if (!failure.isEmpty()) {
        static const QRegularExpression status(QStringLiteral("HTTP (\\d{3})"));
        const QRegularExpressionMatch match = status.match(failure);
        if (match.hasMatch()) {
            if (m_state.httpError(match.captured(1).toInt())) {
                co_await handleExpiry(generation);
                co_return;
            }
        } else {
            m_state.loadFailed();
        }
        sync();
        co_return;
    }
    PdfCanvas* canvas = PdfModule::createCanvas(m_body);
    if (!canvas || !canvas->setDocument(bytes)) {
        delete canvas;
        m_state.loadFailed();
        sync();
        co_return;
    }
    m_canvas = canvas;
    m_stack->addWidget(canvas);
    m_state.loadFinished();
    sync();
}

QCoro::Task<void> PdfArtifactView::handleExpiry(int generation)
{
    QPointer self(this);
    sync();
    std::optional<QString> fresh;
    if (m_controller && m_state.documentId()) {
        fresh = co_await m_controller->refreshSignedUrl(*m_state.documentId());
    }
    if (!self || generation != m_state.generation()) {
        co_return;
    }
    m_state.refreshed(fresh);
    if (m_state.isLoading()) {
        m_download->setSource(m_state.currentUrl(), m_state.documentId(), m_title,
                              DocumentFormat::pdf);
        startLoad();
        co_return;
    }
    sync();
}

void PdfArtifactView::sync()
{
    if (m_state.isTimedOut()) {
        m_message->setMessage(QStringLiteral("This preview timed out. Refresh to reload it."));
    } else if (m_state.hasFailed()) {
        m_message->setMessage(QStringLiteral("Couldn't load this PDF. Try again."));
    }
    m_message->setVisible(!m_state.showsPage());
    m_loading->setVisible(m_state.showsPage() && m_state.isLoading());
    if (m_canvas) {
        m_canvas->setVisible(m_state.showsPage());
    }
    if (m_loading->isVisible()) {
        m_loading->raise();
    }
    Q_EMIT stateChanged();
}

void PdfArtifactView::retry()
{
    m_state.retry();
    startLoad();
}

void PdfArtifactView::copyLink()
{
    QGuiApplication::clipboard()->setText(m_state.currentUrl());
    showSuccess(this, QStringLiteral("Link copied"));
}

void PdfArtifactView::openExternally()
{
    openPreviewUrlExternally(m_state.currentUrl());
}

void PdfArtifactView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::documentCanvas(this));
}
