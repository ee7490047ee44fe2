#pragma once

#include "theme/ui/design_button.h"

#include <functional>

// The small round "x" that detaches a bound document (tooltip "Detach" after 400 ms): 22 across
// with a 13-pixel mark in the tertiary text colour; hovered, a faint wash and the secondary colour.
class ArtifactDetachButton final : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kSize = 22;
    static constexpr double kMark = 13;
    static constexpr int kTooltipDelayMs = 400;

    explicit ArtifactDetachButton(std::function<void()> onPressed, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override { updateGeometry(); }
};
