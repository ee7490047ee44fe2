#pragma once

#include "services/studio/video_compose_page_args.h"
#include "state/studio/editor_save_run.h"
#include "state/studio/video_compose_controller.h"

#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ArtifactPanelController;
class PrimaryButton;
class QVBoxLayout;
class StyledTextLabel;
class TextActionButton;

// A list editor of a simple composition: the clips of its one video track as scenes to
// reorder, trim and retime, the music read-only, and "Save" (a new version) or "Build video".
// A composition the list cannot show faithfully is built as it stands.
class VideoScenesPage final : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // `controller` makes the page's requests (the route builder's); null: a controller of its own.
    VideoScenesPage(VideoComposePageArgs args, ArtifactPanelController* panel,
                    std::unique_ptr<VideoComposeController> controller = {},
                    QWidget* parent = nullptr);

    using Leave = std::function<void(QWidget* page)>;
    static void setLeaveForTesting(Leave leave);
    // Replaces the clip sheet (checks): gives the changed clip for a position, or none.
    using EditClip = std::function<QCoro::Task<std::optional<Json>>(QString title, Json clip)>;
    static void setEditClipForTesting(EditClip edit);

    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] bool isEditable() const { return m_editable; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const { return m_saveRun.isSaving(); }
    [[nodiscard]] bool isBuilding() const { return m_controller->isBuilding(); }
    [[nodiscard]] QString documentId() const { return m_documentId; }
    [[nodiscard]] const std::optional<Json>& composition() const { return m_composition; }
    // The video track's clips (a view of the composition's own list), empty when not editable.
    [[nodiscard]] Json videoClips() const;
    [[nodiscard]] TextActionButton* saveButton() const { return m_save; }
    [[nodiscard]] PrimaryButton* buildButton() const { return m_build; }

    QCoro::Task<void> load();
    void onReorder(int from, int to);
    QCoro::Task<void> editClip(int position);
    QCoro::Task<void> handleSave();
    QCoro::Task<void> handleBuild();
    QCoro::Task<void> handleBackPress();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Json* clipList();
    void rebuild();
    void leave();
    QWidget* buildSceneRow(int position, const Json& clip);
    QWidget* buildMessageCard(const QString& text, bool retry);
    // Where a row dropped at `globalY` goes, counted before its removal (the gap index).
    int dropIndexAt(int globalY) const;
    void showDropMarker(int index);
    void focusRowLater(int position);

    VideoComposePageArgs m_args;
    QPointer<ArtifactPanelController> m_panel;
    // The composition's load and the video's build; the page's end aborts them.
    std::unique_ptr<VideoComposeController> m_controller;
    std::optional<QString> m_errorText;
    std::optional<Json> m_composition;
    bool m_editable = false;
    Json m_audioClips = Json::array();
    QString m_documentId;
    bool m_dirty = false;
    // A save under way; it runs to its end even when the page closes.
    EditorSaveRun m_saveRun;
    std::optional<double> m_buildProgress;
    std::optional<QString> m_buildLabel;

    QVBoxLayout* m_content = nullptr;
    QWidget* m_bottom = nullptr;
    QWidget* m_progress = nullptr;
    StyledTextLabel* m_progressLabel = nullptr;
    TextActionButton* m_save = nullptr;
    PrimaryButton* m_build = nullptr;
    int m_dragFrom = -1;
    QWidget* m_band = nullptr;
    QWidget* m_dropMarker = nullptr;
};
