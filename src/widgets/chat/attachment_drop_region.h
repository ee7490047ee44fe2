#pragma once

#include "state/attachment_intake.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

class AttachmentDropOverlay;
class ArtifactPanelController;
class AttachmentStagingController;

// Lets the user drag files from the desktop onto the page to attach them to the turn being
// composed. While files are dragged over it (and it is enabled) the drop overlay lies above the
// child. Dropped folders are skipped with a warning; the files go through the attachment
// intake into `staging`, and a file found to be a duplicate opens the duplicate-upload prompt.
class AttachmentDropRegion final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`. Dropped files are sent with `upload` (the app hands the shared
    // one); without it nothing dropped is taken.
    AttachmentDropRegion(QWidget* child, AttachmentStagingController* staging, bool enabled,
                         AttachmentIntake::Upload upload, QWidget* parent = nullptr);

    void setEnabledForDrops(bool enabled);
    // Where the duplicate-upload prompt opens the stored copy (the app-wide panel).
    void setArtifactPanel(ArtifactPanelController* panel);
    [[nodiscard]] bool isEnabledForDrops() const { return m_enabled; }
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    [[nodiscard]] AttachmentDropOverlay* overlay() const { return m_overlay; }

    // The drop itself, for the drop event and for tests: folders are skipped with the warning,
    // files are staged and uploaded. Completes when the intake is done.
    QCoro::Task<void> handleDroppedPaths(QStringList paths);

    // "Skipped a folder" / "Skipped 3 folders".
    [[nodiscard]] static QString skippedFoldersTitle(int count);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDragging(bool dragging);

    QWidget* m_child;
    QPointer<AttachmentStagingController> m_staging;
    QPointer<ArtifactPanelController> m_panel;
    AttachmentIntake::Upload m_upload;
    AttachmentDropOverlay* m_overlay = nullptr;
    bool m_enabled;
    bool m_dragging = false;
};
