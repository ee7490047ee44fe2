#include "widgets/bound_artifact_actions.h"

#include "models/bound_artifact.h"
#include "models/document.h"
#include "services/artifacts/document_format_detector.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/domain_services/document_service.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QPointer>

#include <exception>

QString BoundArtifactActions::stillProcessingText()
{
    return QStringLiteral("This document is still processing. Try again in a moment.");
}

void BoundArtifactActions::open(QWidget* context, ArtifactPanelController* panel,
                                const QString& conversationId, const BoundArtifact& artifact)
{
    Q_UNUSED(context);
    if (!panel) {
        return;
    }
    AsyncErrors::detach(load(panel, conversationId, artifact));
}

QCoro::Task<void> BoundArtifactActions::load(ArtifactPanelController* controller,
                                             QString conversationId, BoundArtifact artifact)
{
    const QPointer<ArtifactPanelController> panel(controller);
    if (!panel) {
        co_return;
    }
    const ArtifactOpenOptions options{artifact.artifactId(), conversationId};
    const QString url = artifact.downloadUrl().value_or(QString()).trimmed();
    panel->beginLoading(artifact.fileName());
    if (!url.isEmpty()) {
        std::optional<DocumentFormat> hint = DocumentFormatDetector::fromKind(artifact.kind());
        if (!hint) {
            hint = DocumentFormatDetector::fromUrl(url);
        }
        co_await openAddress(panel, url, artifact.fileName(), hint, options);
        co_return;
    }
    const quint64 generation = panel->loadGeneration();
    const DocumentService documents;
    const std::optional<Document> document =
        co_await documents.getDocumentById(artifact.artifactId());
    // The chip may be gone by now; the panel still waits in its loading state for this one,
    // unless the user has started another load meanwhile.
    if (!panel || panel->loadGeneration() != generation) {
        co_return;
    }
    const QString address =
        document ? document->documentUrl().value_or(QString()).trimmed() : QString();
    if (address.isEmpty()) {
        qCInfo(lcUi) << "[BoundArtifactActions] no download URL yet for" << artifact.artifactId();
        panel->cancelLoading(stillProcessingText());
        co_return;
    }
    const QString title =
        document->fileName().isEmpty() ? artifact.fileName() : document->fileName();
    co_await openAddress(panel, address, title, DocumentFormatDetector::fromKind(artifact.kind()),
                         options);
}

QCoro::Task<void> BoundArtifactActions::openAddress(QPointer<ArtifactPanelController> panel,
                                                    QString url, QString title,
                                                    std::optional<DocumentFormat> hint,
                                                    ArtifactOpenOptions options)
{
    if (!panel) {
        co_return;
    }
    QString failure;
    quint64 generation = 0;
    try {
        QCoro::Task<void> opening = panel->openFromUrl(url, title, hint, options);
        // Read after the start: the panel may begin its own load inside openFromUrl.
        generation = panel->loadGeneration();
        co_await std::move(opening);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isEmpty() || !panel) {
        co_return;
    }
    qCWarning(lcUi).noquote() << "[BoundArtifactActions] open failed:" << failure;
    if (panel->loadGeneration() == generation) {
        panel->cancelLoading(failure);
    }
}

void BoundArtifactActions::detach(ArtifactPanelController* panel, const QString& conversationId,
                                  const QString& artifactId)
{
    if (panel) {
        panel->unbindFromConversation(conversationId, artifactId);
    }
}
