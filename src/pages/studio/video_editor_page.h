#pragma once

#include "state/artifact_panel/video_editor_page_args.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ArtifactPanelController;
class StudioScaffold;
class VideoEditorSession;

// The panel's video edit given the whole window: the panel's video editor view and the two
// studio rails over the panel's own editable video, in the studio frame. It keeps no edit of its
// own: what is edited here stays in the panel when the page closes. The page closes itself once
// the panel, after holding this video, holds no editable video at all; another editable video in
// the panel leaves it open on its own.
class VideoEditorPage final : public QWidget {
    Q_OBJECT
public:
    VideoEditorPage(VideoEditorPageArgs args, ArtifactPanelController* panel,
                    QWidget* parent = nullptr);
    ~VideoEditorPage() override;

    [[nodiscard]] const VideoEditorPageArgs& args() const { return m_args; }
    // Listens to another panel controller (nothing when it is the same).
    void setPanel(ArtifactPanelController* panel);
    [[nodiscard]] VideoEditorSession* session() const { return m_session.get(); }
    [[nodiscard]] StudioScaffold* scaffold() const;
    [[nodiscard]] bool sawEditable() const { return m_sawEditable; }
    [[nodiscard]] QString saveLabel() const;

private:
    void popIfSessionEnded();
    void logPlayerState();

    VideoEditorPageArgs m_args;
    QPointer<ArtifactPanelController> m_panel;
    std::unique_ptr<VideoEditorSession> m_session;
    QPointer<StudioScaffold> m_scaffold;
    QMetaObject::Connection m_panelSub;
    bool m_sawEditable = false;
    bool m_popped = false;
    bool m_loggedPlayer = false;
};
