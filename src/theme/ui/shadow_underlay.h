#pragma once

#include "theme/box_decoration.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// Paints the box shadows of a target widget outside the target's rectangle, as Qt clips every
// widget's own painting to its rectangle and reserving room inside the target would change the
// gaps of every layout around it.
//
// The underlay is a sibling of the target (a child of the target's parent, outside any layout),
// a little larger than the target, stacked directly beneath it and transparent to the pointer.
// It follows the target's geometry, visibility, stacking and parent, and deletes itself with the
// target. A target without a parent (a window) casts no shadow.
//
// `source` is called at paint time and gives the shadows and corner radii in device-independent
// pixels already scaled by the caller's zoom; fill and border are ignored.
class ShadowUnderlay final : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<BoxDecoration()>;

    ShadowUnderlay(QWidget* target, Source source);

    // Call when the shadows change size (elevation, zoom); paint-only changes need nothing.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Takes the target's new geometry with the shadows' extent of the last sync().
    void follow();
    [[nodiscard]] int extent(const BoxDecoration& decoration) const;
    // Has the picture of the shadows drawn ahead of the next paint, on a thread of the pool,
    // when the shadows are on screen.
    void prepare();

    QPointer<QWidget> m_target;
    Source m_source;
    int m_extent = 0;
};
