#include "widgets/artifact_panel/formats/magazine_artifact_view.h"

#include "services/artifacts/artifact_io.h"
#include "services/artifacts/deck_magazine_io.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/navigation_sink.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/uri_components.h"
#include "widgets/artifact_panel/formats/signed_download.h"
#include "widgets/artifact_panel/formats/signed_web_preview.h"

#include <QHBoxLayout>

MagazineArtifactView::MagazineArtifactView(ArtifactPanelController* controller,
                                           std::shared_ptr<MagazineArtifact> artifact,
                                           QWidget* parent)
    : QWidget(parent)
    , m_preview(new SignedWebPreview(
          controller, artifact->url(), artifact->backendArtifactId(),
          SignedWebPreviewTexts{AppIcons::newspaper, QStringLiteral("Loading issue\u2026"),
                                QStringLiteral("Couldn't load this issue. Try again.")},
          PreviewWebOptions{}, {}, this))
{
    setObjectName(QStringLiteral("MagazineArtifactView"));
}

void MagazineArtifactView::resizeEvent(QResizeEvent*)
{
    m_preview->setGeometry(rect());
}

MagazineHeaderActions::MagazineHeaderActions(ArtifactPanelController* controller,
                                             std::shared_ptr<MagazineArtifact> artifact,
                                             QString title, QWidget* parent)
    : PanelActionRow(parent)
    , m_artifact(std::move(artifact))
    , m_title(std::move(title))
    , m_download(new SignedDownloadAction(
          this, controller,
          SignedDownloadTexts{QStringLiteral("Saved"), QStringLiteral("This preview timed out"),
                              QStringLiteral("Refresh to reload it."),
                              QStringLiteral("Couldn't download this issue"),
                              QStringLiteral("Please try again.")}))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("MagazineHeaderActions"));
    m_download->setSource(m_artifact->url(), m_artifact->backendArtifactId(), m_title,
                          DocumentFormat::magazine);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    connect(m_download, &SignedDownloadAction::busyChanged, this, [this] { rebuild(); });
    rebuild();
}

void MagazineHeaderActions::rebuild()
{
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto* open = new PanelTextActionButton(
        AppIcons::pencil, QStringLiteral("Open in editor"), [this] { openEditor(); }, this);
    open->setAccessibleName(QStringLiteral("Open in editor"));
    m_row->addWidget(open);
    auto* exportButton = new PanelTextActionButton(
        AppIcons::fileText,
        m_exporting ? QStringLiteral("Exporting\u2026") : QStringLiteral("Export PDF"),
        m_exporting ? std::function<void()>() : std::function<void()>([this] { exportPdf(); }),
        this);
    exportButton->setAccessibleName(QStringLiteral("Export PDF"));
    m_row->addWidget(exportButton);
    const bool busy = m_download->isBusy();
    auto* download = new PanelTextActionButton(
        AppIcons::arrowDownToLine,
        busy ? QStringLiteral("Saving\u2026") : QStringLiteral("Download"),
        busy ? std::function<void()>() : std::function<void()>([this] { m_download->start(); }),
        this);
    download->setAccessibleName(QStringLiteral("Download"));
    m_row->addWidget(download);
    fitActions();
}

void MagazineHeaderActions::openEditor()
{
    NavigationSink::instance().pushWithExtra(
        QStringLiteral("/documents/magazine/") +
            UriComponents::encodePathComponent(m_artifact->backendArtifactId()) +
            QStringLiteral("/editor"),
        m_artifact);
}

void MagazineHeaderActions::exportPdf()
{
    if (m_exporting) {
        return;
    }
    AsyncErrors::detach(runExport());
}

QCoro::Task<void> MagazineHeaderActions::runExport()
{
    QPointer self(this);
    m_exporting = true;
    rebuild();
    try {
        const QByteArray bytes =
            co_await DeckMagazineIO::exportMagazinePdf(m_artifact->backendArtifactId());
        if (!self) {
            co_return;
        }
        const std::optional<QString> path = co_await ArtifactIO::saveBytesAs(
            bytes, ArtifactIO::documentFilename(m_title, DocumentFormat::pdf), DocumentFormat::pdf);
        if (self && path) {
            showSuccess(this, QStringLiteral("Saved"));
        }
    } catch (const MagazineExportUnavailableException& error) {
        if (self) {
            showError(this, QStringLiteral("Couldn't export this issue"), error.message());
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, QStringLiteral("Could not export"), deckErrorMessage(error));
        }
    }
    if (self) {
        m_exporting = false;
        rebuild();
    }
}
