#pragma once

#include "theme/keld_palette.h"
#include "theme/text_style.h"
#include "theme/ui/scaled_square.h"

#include <QString>

// The square initial of a team: filled with the brand gradient (top left to bottom right) and a
// white letter for the active workspace, with the secondary background and a secondary-text
// letter otherwise. Measures are logical pixels at the surrounding zoom. Takes no input.
class TeamInitialTile final : public ScaledSquare {
    Q_OBJECT
public:
    static constexpr QRgb kGradientStart = KeldPalette::indigo700;
    static constexpr QRgb kGradientEnd = KeldPalette::violet800;

    TeamInitialTile(QString letter, double size, double radius, const TextStyle& letterStyle,
                    bool active, QWidget* parent = nullptr);

    [[nodiscard]] const QString& letter() const { return m_letter; }
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
    double m_radius;
    TextStyle m_style;
    bool m_active;
};
