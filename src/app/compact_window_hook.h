#pragma once

#include "state/compact_mode_controller.h"

#include <QPointer>
#include <QWidget>

// Compact mode's hold on the top-level window around `anchor`, looked up at every call (the
// anchor may be put into its window after the hook is made). Throws std::runtime_error once the
// anchor has gone.
class CompactWindowHook final : public CompactModeWindow {
public:
    explicit CompactWindowHook(QWidget* anchor);

    // Installs a hook over `anchor`'s window and `router` into CompactModeController::instance().
    static void install(QWidget* anchor, LocationRouter* router);

    [[nodiscard]] QRect normalBounds() const override;
    [[nodiscard]] bool isMaximized() const override;
    [[nodiscard]] QRect availableArea() const override;
    // Changing the flag hides the window on most platforms: a shown window is shown again.
    void setAlwaysOnTop(bool on) override;
    void setMinimumSize(QSize size) override;
    void setBounds(const QRect& bounds) override;
    void maximize() override;

private:
    [[nodiscard]] QWidget& window() const;

    QPointer<QWidget> m_anchor;
};
