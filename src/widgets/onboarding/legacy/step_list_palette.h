#pragma once

#include <QColor>
#include <QRgb>
#include <QWidget>

#include <functional>

// The state colours of the step-list onboarding, and a rounded box drawn in them.
namespace StepListPalette {

inline constexpr QRgb kAccent = 0xFF3D4A94;
inline constexpr QRgb kAccentEnd = 0xFF6A3D94;
inline constexpr QRgb kSuccess = 0xFF0F7B0F;
inline constexpr QRgb kSuccessTint = 0xFF2D8B3D;
inline constexpr QRgb kFailure = 0xFFE53E3E;
inline constexpr QRgb kInfo = 0xFF0078D4;
inline constexpr QRgb kInfoTint = 0xFF4A7FBF;
inline constexpr QRgb kWarning = 0xFFCA5D00;
inline constexpr QRgb kTrack = 0xFFE8E5E0;

// The colour at alpha `alpha` (0-255): 0x0A for a fill tint, 0x1F for a border tint.
[[nodiscard]] QColor tint(QRgb rgb, int alpha);

} // namespace StepListPalette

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
