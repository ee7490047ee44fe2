#pragma once

#include <QPointer>
#include <QSizeF>
#include <QWidget>

class FloatingStatusChipPill;

// The shell's main pane: a stack of the page, the floating composer pinned to the bottom edge
// across the pane and, in the narrow layouts, the screen-awareness pill in the top-right corner
// (8 from the top, 12 from the right).
//
// In the expanded frame the pane is also the zoom scope: with factor z everything below reads z
// (metrics and fonts scale by it), so a pane of W by H lays the page out in W/z by H/z logical
// pixels; the page then sees W/z by H/z as its screen, except at exactly 1, where it sees the
// window. There the page also keeps 144 logical pixels free at the bottom for the composer,
// unless the composer is hidden on the route or a modal is open; the same condition decides
// whether files may be dropped on the page. A seam hairline on the right edge marks the artifact
// panel beside it, without changing the layout.
class ShellMainPane final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kComposerRoom = 144.0;

    explicit ShellMainPane(QWidget* page, QWidget* parent = nullptr);

    // Takes ownership; the previous composer is hidden and deleted later (its own send may be
    // what led here). The pane lays the composer out by its size hint and knows nothing else
    // of it: the app builds it.
    void setComposer(QWidget* composer);
    [[nodiscard]] QWidget* composer() const;
    [[nodiscard]] QWidget* page() const { return m_page; }

    void setComposerVisible(bool visible);
    // The expanded frame's rules: the zoom factor, the composer room and the drop region.
    void setExpanded(bool expanded);
    void setComposerHiddenOnRoute(bool hidden);
    void setZoom(double factor);
    void setPillVisible(bool visible);
    void setSeamVisible(bool visible);

    [[nodiscard]] double zoom() const { return m_zoom; }
    // The bottom room the page keeps now, in logical pixels (0 or 144).
    [[nodiscard]] double bottomPadding() const;
    [[nodiscard]] bool dropsEnabled() const;
    // The box the page is laid out in and the screen it sees, in logical pixels.
    [[nodiscard]] QSizeF layoutSize() const;
    [[nodiscard]] QSizeF mediaSize() const;
    [[nodiscard]] FloatingStatusChipPill* pill() const { return m_pill; }

Q_SIGNALS:
    // dropsEnabled() changed (the frame, the route's composer policy or the open modals).
    void dropsEnabledChanged(bool enabled);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void place();
    void applyZoom();
    void announceDrops();

    QPointer<QWidget> m_page;
    QPointer<QWidget> m_composer;
    FloatingStatusChipPill* m_pill;
    QWidget* m_seam;
    double m_zoom = 1.0;
    bool m_expanded = false;
    bool m_composerVisible = true;
    bool m_composerHiddenOnRoute = false;
    bool m_pillVisible = false;
    bool m_dropsEnabled = false;
};
