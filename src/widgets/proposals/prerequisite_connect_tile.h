#pragma once

#include "theme/ui/ink_tap_surface.h"

#include <QString>

#include <functional>

class StyledTextLabel;

// The full-width connect row of the prerequisite cards, tinted in the info blue (fill at 8 %,
// 1-px border at 28 %): a small progress ring while connecting, else a check mark once
// connected or a plug; the text in primary semibold; an arrow only while idle. Only an idle
// tile takes taps (the pointer, Enter or Space).
class PrerequisiteConnectTile final : public InkTapSurface {
    Q_OBJECT
public:
    enum class Phase { idle, connecting, connected };

    static constexpr double kRadius = 8;
    static constexpr double kFillOpacity = 0.08;
    static constexpr double kBorderOpacity = 0.28;

    // `onTap` runs only while idle; it may delete the tile.
    PrerequisiteConnectTile(const QString& text, Phase phase, std::function<void()> onTap,
                            QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool hasArrow() const { return m_arrow != nullptr; }

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;

private:
    Phase m_phase;
    StyledTextLabel* m_text = nullptr;
    QWidget* m_arrow = nullptr;
};
