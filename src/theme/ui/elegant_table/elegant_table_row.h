#pragma once

#include "theme/ui/ink_tap_surface.h"

#include <functional>

// One body row of ElegantTable: the cells laid out by the table, a tap that reports the row,
// the hand cursor, and a background of subtleOverlay at 0.05 while hovered, else black at 0.025
// on odd rows (the second, fourth... in both themes), else none. Announced with its row label.
class ElegantTableRow final : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr double kHoverOpacity = 0.05;
    static constexpr double kZebraOpacity = 0.025;

    ElegantTableRow(bool odd, const QString& label, std::function<void()> onTap,
                    QWidget* parent = nullptr);

    [[nodiscard]] bool isOdd() const { return m_odd; }
    // The fill under the row now (transparent when none).
    [[nodiscard]] QColor background() const;

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;

private:
    bool m_odd;
};
