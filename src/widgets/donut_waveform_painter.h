#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The turning rings of the assistant's voice emblem: twelve rings of 80 small four-pointed
// stars, the middle rings brighter and glowing, neighbouring rings turning opposite ways as
// `phase` runs from 0 to 1; the colour's own alpha is replaced by each ring's opacity.
class DonutWaveformPainter final {
public:
    DonutWaveformPainter(double phase, QColor color);

    void paint(QPainter& painter, const QRectF& area) const;

private:
    double m_phase;
    QColor m_color;
};
