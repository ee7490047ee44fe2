#pragma once

#include "theme/app_theme.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>

// Whether `button` is painted in the danger colour of its theme: the fill beside its label, a
// twelfth of the way in from the left edge, half way down.
inline bool paintsDanger(QWidget* button)
{
    const QImage painted = button->grab().toImage();
    const QColor danger = AppTheme::tokens(button).statusDanger;
    const QColor edge = painted.pixelColor(painted.width() / 12, painted.height() / 2);
    return std::abs(edge.red() - danger.red()) < 8 && std::abs(edge.green() - danger.green()) < 8 &&
           std::abs(edge.blue() - danger.blue()) < 8;
}
