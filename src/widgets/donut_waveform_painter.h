#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The turning ring of the assistant's voice emblem: a soft band of small waves around a circle,
// rotated by `phase` (0 to 1 is one turn), in one colour.
class DonutWaveformPainter final {
public:
    DonutWaveformPainter(double phase, QColor color);

    void paint(QPainter& painter, const QRectF& area) const;

private:
    double m_phase;
    QColor m_color;
};
