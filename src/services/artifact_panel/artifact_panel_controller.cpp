#include "services/artifact_panel/artifact_panel_controller.h"

#include "services/artifact_panel/document_format_detector.h"
#include "services/preferences_store.h"
#include "state/shell_chrome_state.h"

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

void ArtifactPanelController::open(const QString& artifactId)
{
    m_artifact = artifactId;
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
    const qsizetype at = list.indexOf(artifact);
    if (at >= 0) {
        list[at] = artifact;
    } else {
        list.append(artifact);
    }
    Q_EMIT changed();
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
    Q_UNUSED(title);
    const std::optional<DocumentFormat> format =
        formatHint ? formatHint : DocumentFormatDetector::fromUrl(url);
    if (!format) {
        m_errorText = QStringLiteral("Unsupported document format for ") + url;
        Q_EMIT changed();
        throw std::runtime_error(m_errorText.toStdString());
    }
    m_errorText.clear();
    const bool hasId = options.backendArtifactId && !options.backendArtifactId->isEmpty();
    open(hasId ? *options.backendArtifactId : url);
    co_return;
}
