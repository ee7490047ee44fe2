#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// The drawing of CircularLoader: a faint full-circle track (the colour at opacity 0.3) and an
// arc of 108° in the full colour whose start travels 0.8 of a turn clockwise from twelve
// o'clock as `progress` runs from 0 to 1. The circle is centred in the canvas with a bounding
// square of side width − strokeWidth, so the round-capped stroke stays inside; the canvas
// height does not enter.
class CircularProgressPainter final {
public:
    static constexpr double kTrackOpacity = 0.3;
    static constexpr double kSweepTurns = 0.3;
    static constexpr double kTravelTurns = 0.8;

    CircularProgressPainter(double progress, QColor color, double strokeWidth);

    void paint(QPainter& painter, const QSizeF& size) const;
    // True when `previous` drew something else (progress or colour differ).
    [[nodiscard]] bool shouldRepaint(const CircularProgressPainter& previous) const;

    // Clockwise from twelve o'clock, in degrees (0 at progress 0, 288 at progress 1).
    [[nodiscard]] double arcStartDegrees() const;
    [[nodiscard]] static double arcSweepDegrees() { return kSweepTurns * 360.0; }

    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] double strokeWidth() const { return m_strokeWidth; }

private:
    double m_progress = 0;
    QColor m_color;
    double m_strokeWidth = 2;
};
