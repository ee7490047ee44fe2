#pragma once

#include "state/studio/editor_session_contract.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class ArtifactPanelController;
class ArtifactPanelEditorHold;
class EditableVideoArtifact;

// The session of the video editor over the panel's editable video. Saving a video that was
// never stored on the service makes a new video document; one with a stored artifact becomes
// a derived version of that artifact. It holds the panel for its lifetime
// (ArtifactPanelController::holdForEditor()): the editor covers the page the video came from.
class VideoEditorSession final : public EditorSessionContract {
    Q_OBJECT
public:
    // Starts listening to the artifact: every change of it emits the artifact's dirty flag.
    VideoEditorSession(std::shared_ptr<EditableVideoArtifact> artifact,
                       ArtifactPanelController* controller, QString title,
                       std::optional<QString> artifactId, std::optional<QString> conversationId,
                       QObject* parent = nullptr);
    ~VideoEditorSession() override;

    [[nodiscard]] bool isDirty() const override;
    [[nodiscard]] QCoro::Task<void> save() override;
    // Resets every edit of the artifact, then marks it clean.
    [[nodiscard]] QCoro::Task<void> discard() override;

private:
    std::shared_ptr<EditableVideoArtifact> m_artifact;
    QPointer<ArtifactPanelController> m_controller;
    std::unique_ptr<ArtifactPanelEditorHold> m_hold;
    QString m_title;
    std::optional<QString> m_artifactId;
    std::optional<QString> m_conversationId;
};
