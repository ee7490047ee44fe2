#pragma once

#include "theme/ui/design_button.h"

#include <functional>

// The small round "x" at the top right corner of a staged attachment's tile.
class AttachmentTileRemoveButton final : public DesignButton {
    Q_OBJECT
public:
    AttachmentTileRemoveButton(double size, std::function<void()> onPressed,
                               QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;

private:
    double m_size;
};
