#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QWidget>

#include <functional>

// A chevron that turns from one angle to another (degrees, clockwise) when it is made, so a row
// rebuilt on its toggle still shows the turn: its owner hands it the angle the chevron it
// replaces had. At once while the desktop asks for less motion.
class TurningChevron final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double angle READ angle)
public:
    using Colour = std::function<QColor(const QWidget*)>;

    TurningChevron(const AppIcon& icon, double size, Colour colour, double fromDegrees,
                   double toDegrees, int durationMs);
    [[nodiscard]] double angle() const { return m_angle; }
    [[nodiscard]] double targetAngle() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
    double m_size;
    Colour m_colour;
    double m_angle;
    double m_target;
};
