#include "state/studio/video_editor_session.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_video_artifact.h"

#include <stdexcept>

VideoEditorSession::VideoEditorSession(std::shared_ptr<EditableVideoArtifact> artifact,
                                       ArtifactPanelController* controller, QString title,
                                       std::optional<QString> artifactId,
                                       std::optional<QString> conversationId, QObject* parent)
    : EditorSessionContract(parent)
    , m_artifact(std::move(artifact))
    , m_controller(controller)
    , m_hold(controller ? controller->holdForEditor() : nullptr)
    , m_title(std::move(title))
    , m_artifactId(std::move(artifactId))
    , m_conversationId(std::move(conversationId))
{
    followDirtyFlag(m_artifact.get());
}

VideoEditorSession::~VideoEditorSession() = default;

bool VideoEditorSession::isDirty() const
{
    return m_artifact->isDirty();
}

QCoro::Task<void> VideoEditorSession::save()
{
    if (!m_controller) {
        throw std::logic_error("The artifact panel is gone; nothing to save to.");
    }
    if (!m_artifactId) {
        co_await m_controller->saveArtifactAsNewDocument(m_artifact, DocumentFormat::video,
                                                         m_title);
        co_return;
    }
    co_await m_controller->saveVideoAsDerivedVersion(m_artifact, m_conversationId, *m_artifactId,
                                                     m_title);
}

QCoro::Task<void> VideoEditorSession::discard()
{
    m_artifact->resetAll();
    m_artifact->markClean();
    co_return;
}
