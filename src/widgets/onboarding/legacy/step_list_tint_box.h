#pragma once

#include "theme/step_list_palette.h"

#include <QColor>
#include <QWidget>

#include <functional>

// A rounded box with a fill and a border, each read from the widget at paint time.
class StepListTintBox final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    StepListTintBox(ColorSource fill, ColorSource border, double radius, double borderWidth,
                    QWidget* parent = nullptr);

    void setColors(ColorSource fill, ColorSource border, double borderWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorSource m_fill;
    ColorSource m_border;
    double m_radius;
    double m_borderWidth;
};
