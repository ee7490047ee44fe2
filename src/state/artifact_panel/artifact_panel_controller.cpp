#include "state/artifact_panel/artifact_panel_controller.h"

#include "services/artifact_panel/document_format_detector.h"
#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/editable_video_artifact.h"
#include "services/dio_client.h"
#include "services/preferences_store.h"
#include "services/repository_conventions.h"
#include "state/shell_chrome_state.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <QTimer>

#include <stdexcept>

ArtifactPanelController::ArtifactPanelController(QObject* parent)
    : QObject(parent)
{
    m_width = PreferencesStore::instance().getDouble(widthKey());
}

QString ArtifactPanelController::widthKey()
{
    return QStringLiteral("document_panel_width");
}

bool ArtifactPanelController::isShown() const
{
    if (!m_artifact && !m_loading) {
        return false;
    }
    return m_visible;
}

namespace {

QCoro::Task<void> sendQuietly(HttpRequest request, QString what)
{
    request.suppressErrorToast = true;
    try {
        co_await DioClient::instance().request(std::move(request));
    } catch (const std::exception& error) {
        qCWarning(lcNet).noquote()
            << "[ArtifactIO]" << what << "failed (non-fatal):" << error.what();
    }
}

// "/conversations/<id>/artifacts", then "/<artifact id>" when given. Nothing when an id is not
// usable as a path segment ("", "." or ".."): such a call is dropped with a warning, as a
// failed one would be.
std::optional<QString> conversationArtifactsPath(const QString& conversationId,
                                                 const std::optional<QString>& artifactId,
                                                 const QString& what)
{
    try {
        QString path = QStringLiteral("/conversations/") +
                       RepositoryConventions::pathSegment(conversationId) +
                       QStringLiteral("/artifacts");
        if (artifactId) {
            path += QLatin1Char('/') + RepositoryConventions::pathSegment(*artifactId);
        }
        return path;
    } catch (const std::exception& error) {
        qCWarning(lcNet).noquote()
            << "[ArtifactIO]" << what << "failed (non-fatal):" << error.what();
        return std::nullopt;
    }
}

} // namespace

void ArtifactPanelController::open(const QString& artifactId)
{
    OpenArtifact record;
    record.backendArtifactId = artifactId;
    record.title = artifactId;
    show(std::move(record), artifactId);
}

void ArtifactPanelController::openSagaReview(const QString& conversationId,
                                             const QString& interruptId, const QString& sagaId,
                                             const QString& title)
{
    OpenArtifact record;
    record.title = title;
    record.openedFromConversationId = conversationId;
    const QString key =
        QStringLiteral("saga-review-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    show(std::move(record), key, SagaReviewTarget{conversationId, interruptId, sagaId});
}

void ArtifactPanelController::show(OpenArtifact record, const QString& key,
                                   std::optional<SagaReviewTarget> sagaReview)
{
    m_open = std::move(record);
    m_sagaReview = std::move(sagaReview);
    m_artifact = key;
    m_loading = false;
    m_visible = true;
    ShellChromeState::instance().setMiddleColumnCollapsed(true);
    Q_EMIT changed();
}

void ArtifactPanelController::beginLoading()
{
    if (!isShown()) {
        ShellChromeState::instance().setMiddleColumnCollapsed(true);
    }
    ++m_loadGeneration;
    m_loading = true;
    m_visible = true;
    Q_EMIT changed();
}

void ArtifactPanelController::beginLoading(const QString& title)
{
    m_loadingTitle = title;
    beginLoading();
}

void ArtifactPanelController::cancelLoading(const QString& text)
{
    m_loading = false;
    m_errorText = text;
    Q_EMIT changed();
}

void ArtifactPanelController::setOpenBuffer(std::shared_ptr<EditableArtifact> buffer)
{
    if (!m_open) {
        return;
    }
    m_open->buffer = std::move(buffer);
    Q_EMIT changed();
}

void ArtifactPanelController::toggleVisibility()
{
    m_visible = !m_visible;
    Q_EMIT changed();
}

void ArtifactPanelController::setWidth(double width)
{
    m_width = width;
    Q_EMIT changed();
    PreferencesStore::instance().setDouble(widthKey(), width);
}

void ArtifactPanelController::close()
{
    if (!m_artifact && !m_loading) {
        return;
    }
    m_artifact.reset();
    m_open.reset();
    m_sagaReview.reset();
    m_loading = false;
    ShellChromeState::instance().setMiddleColumnCollapsed(false);
    Q_EMIT changed();
}

void ArtifactPanelController::setActiveConversation(const std::optional<QString>& conversationId)
{
    if (conversationId == m_conversationId) {
        return;
    }
    const bool unbound = m_conversationId.has_value() && !conversationId.has_value();
    m_conversationId = conversationId;
    if (!unbound) {
        Q_EMIT changed();
        return;
    }
    const quint64 generation = m_loadGeneration;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_loadGeneration) {
            close();
        }
        Q_EMIT changed();
    });
}

QList<BoundArtifact> ArtifactPanelController::boundFor(const QString& conversationId) const
{
    return m_bound.value(conversationId);
}

void ArtifactPanelController::bindToConversation(const QString& conversationId,
                                                 const BoundArtifact& artifact)
{
    QList<BoundArtifact>& list = m_bound[conversationId];
    const bool bound = std::any_of(list.cbegin(), list.cend(), [&](const BoundArtifact& a) {
        return a.artifactId() == artifact.artifactId();
    });
    if (bound) {
        return;
    }
    list.append(artifact);
    Q_EMIT changed();
    const QString what = QStringLiteral("bindArtifact");
    if (const auto path = conversationArtifactsPath(conversationId, std::nullopt, what)) {
        AsyncErrors::detach(sendQuietly(HttpRequest::post(*path, artifact.toJson()), what));
    }
}

void ArtifactPanelController::hydrateBindings(const QString& conversationId,
                                              const QList<BoundArtifact>& artifacts)
{
    if (artifacts.isEmpty()) {
        return;
    }
    m_bound[conversationId] = artifacts;
    Q_EMIT changed();
}

void ArtifactPanelController::bumpConversationArtifactsRefresh(const QString& conversationId)
{
    m_artifactsRefreshConversation = conversationId;
    ++m_artifactsRefresh;
    Q_EMIT changed();
}

void ArtifactPanelController::openFromBoundArtifact(const BoundArtifact& artifact,
                                                    const std::optional<QString>& conversationId)
{
    const std::optional<QString>& url = artifact.downloadUrl();
    if (!url || url->trimmed().isEmpty()) {
        qCInfo(lcUi).noquote() << "[ArtifactPanel] bound artifact" << artifact.artifactId()
                               << "has no downloadUrl; nothing opened";
        return;
    }
    std::optional<DocumentFormat> format = DocumentFormatDetector::fromKind(artifact.kind());
    if (!format) {
        format = DocumentFormatDetector::fromUrl(*url);
    }
    auto run = [](ArtifactPanelController* self, QString address, QString title,
                  std::optional<DocumentFormat> hint,
                  ArtifactOpenOptions options) -> QCoro::Task<void> {
        try {
            co_await self->openFromUrl(address, title, hint, options);
        } catch (const std::exception& error) {
            qCWarning(lcUi).noquote()
                << "[ArtifactPanel] openFromBoundArtifact failed:" << error.what();
        }
    };
    AsyncErrors::detach(run(this, *url, artifact.fileName(), format,
                            ArtifactOpenOptions{artifact.artifactId(), conversationId}));
}

void ArtifactPanelController::unbindFromConversation(const QString& conversationId,
                                                     const QString& artifactId)
{
    auto it = m_bound.find(conversationId);
    if (it == m_bound.end()) {
        return;
    }
    const qsizetype removed = it->removeIf(
        [&artifactId](const BoundArtifact& a) { return a.artifactId() == artifactId; });
    if (it->isEmpty()) {
        m_bound.erase(it);
    }
    if (removed > 0) {
        Q_EMIT changed();
        const QString what = QStringLiteral("unbindArtifact");
        if (const auto path = conversationArtifactsPath(conversationId, artifactId, what)) {
            AsyncErrors::detach(sendQuietly(HttpRequest::del(*path), what));
        }
    }
}

void ArtifactPanelController::closeIfStillOnGeneration(quint64 generation)
{
    if (generation == m_loadGeneration) {
        close();
    }
}

QCoro::Task<void> ArtifactPanelController::openFromUrl(QString url, std::optional<QString> title,
                                                       std::optional<DocumentFormat> formatHint,
                                                       OpenOptions options)
{
    const std::optional<DocumentFormat> format =
        formatHint ? formatHint : DocumentFormatDetector::fromUrl(url);
    if (!format) {
        m_errorText = QStringLiteral("Unsupported document format for ") + url;
        Q_EMIT changed();
        throw std::runtime_error(m_errorText.toStdString());
    }
    m_errorText.clear();
    const bool hasId = options.backendArtifactId && !options.backendArtifactId->isEmpty();
    OpenArtifact record;
    record.url = url;
    record.title = title && !title->isEmpty() ? *title : titleFromUrl(url);
    record.backendArtifactId = hasId ? options.backendArtifactId : std::nullopt;
    record.formatHint = format;
    record.openedFromConversationId = options.openedFromConversationId;
    show(std::move(record), hasId ? *options.backendArtifactId : url);
    co_return;
}

QString ArtifactPanelController::titleFromUrl(const QString& url)
{
    const QStringList segments = QUrl(url).path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QStringLiteral("Document") : segments.last();
}

QCoro::Task<void> ArtifactPanelController::saveToSource()
{
    // The open artifact records no save-back target yet (the write lease and the expected hash
    // arrive with the artifact records), so every open artifact is one without a destination.
    throw std::logic_error("No save destination. Use Save as… (exportAs) instead.");
    co_return;
}

QCoro::Task<void>
ArtifactPanelController::saveArtifactAsNewDocument(std::shared_ptr<EditableArtifact> artifact,
                                                   DocumentFormat format, QString title)
{
    Q_UNUSED(artifact);
    Q_UNUSED(format);
    Q_UNUSED(title);
    throw std::runtime_error("Saving as a new document isn't available yet.");
    co_return;
}

QCoro::Task<void>
ArtifactPanelController::saveVideoAsDerivedVersion(std::shared_ptr<EditableVideoArtifact> video,
                                                   std::optional<QString> conversationId,
                                                   QString artifactId, QString title)
{
    Q_UNUSED(video);
    Q_UNUSED(conversationId);
    Q_UNUSED(artifactId);
    Q_UNUSED(title);
    throw std::runtime_error("Saving an edited video isn't available yet.");
    co_return;
}
