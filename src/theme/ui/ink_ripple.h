#pragma once

#include <QObject>
#include <QPointF>

class QPainter;
class QPainterPath;
class QVariantAnimation;
class QWidget;

// The ink splash of a tappable surface: a disc that grows from the press point until it covers
// the host (280 ms), holds while the press lasts and fades (220 ms) after the release. The host
// paints it with paint() inside its own outline; every frame repaints the host. Stops at once
// with stop() (call it when the host hides, so no animation runs for an invisible widget).
class InkRipple final : public QObject {
    Q_OBJECT
public:
    static constexpr int kGrowMs = 280;
    static constexpr int kFadeMs = 220;

    explicit InkRipple(QWidget* host);

    void start(const QPointF& centre);
    void release();
    void stop();
    [[nodiscard]] bool isRunning() const;

    // `ink` is the colour at full strength; nothing is drawn when no ripple shows.
    void paint(QPainter& painter, const QPainterPath& clip, const QColor& ink) const;

private:
    QWidget* m_host = nullptr;
    QPointF m_centre;
    double m_grow = 0;
    double m_opacity = 0;
    bool m_held = false;
    QVariantAnimation* m_growAnimation = nullptr;
    QVariantAnimation* m_fadeAnimation = nullptr;
};
