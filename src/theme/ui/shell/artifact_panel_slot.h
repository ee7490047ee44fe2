#pragma once

#include "state/artifact_panel_width.h"

#include <QPointer>
#include <QWidget>

class AnimatedWidthBox;
class ArtifactPanel;
class ArtifactPanelController;
class ArtifactPanelDragHandle;

// The artifact panel's slot at the right of the shell's working row. While the controller shows
// the panel the slot holds the drag handle and the panel at the width of ArtifactPanelWidth
// (from the window's width and the saved width); otherwise nothing. The slot's width animates
// between 0 and that width; width changes while shown (drags, window resizes) apply at once.
// A drag sets the controller's width to the dragged width (leftward widens), which saves it.
class ArtifactPanelSlot final : public QWidget {
    Q_OBJECT
public:
    explicit ArtifactPanelSlot(QWidget* parent = nullptr);

    // Listens to `controller` (null: holds nothing).
    void setController(ArtifactPanelController* controller);
    // Recomputes the width rules; the shell calls it when the window's width changes.
    void refresh();

    [[nodiscard]] ArtifactPanelWidth rules() const { return m_rules; }
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    [[nodiscard]] bool holdsPanel() const { return m_panel != nullptr; }
    [[nodiscard]] double targetWidth() const;
    [[nodiscard]] ArtifactPanel* panel() const { return m_panel; }
    [[nodiscard]] ArtifactPanelDragHandle* handle() const { return m_handle; }

Q_SIGNALS:
    // Whether the slot holds the panel changed (the main pane's seam follows it).
    void shownChanged(bool shown);

private:
    void build();
    void drop();

    QPointer<ArtifactPanelController> m_controller;
    AnimatedWidthBox* m_box;
    QPointer<QWidget> m_content;
    ArtifactPanel* m_panel = nullptr;
    ArtifactPanelDragHandle* m_handle = nullptr;
    ArtifactPanelWidth m_rules;
    bool m_dragging = false;
    bool m_shown = false;
};
