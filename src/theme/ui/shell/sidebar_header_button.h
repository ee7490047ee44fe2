#pragma once

#include "theme/app_icons.h"
#include "theme/ui/design_button.h"

#include <QColor>

#include <functional>

// The small icon button of the conversations column's header: 28 × 28 with a 16-pixel line icon
// in the colour `color` gives at paint time, corners rounded by 6. Hovered or while "on", a
// faint wash fills it. An optional count sits in a 14-pixel disc of the badge colour on its
// top-right corner. The accessible name is also the tooltip.
class SidebarHeaderButton final : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kSize = 28;
    static constexpr double kIconSize = 16;
    static constexpr double kRadius = 6;
    static constexpr double kBadgeSize = 14;

    using ColorSource = std::function<QColor(const QWidget*)>;

    // `onPressed` may delete the button.
    SidebarHeaderButton(const AppIcon& icon, const QString& accessibleName, ColorSource color,
                        std::function<void()> onPressed, QWidget* parent = nullptr);

    void setOn(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }
    // 0 hides the badge.
    void setBadge(int count, QColor color);
    [[nodiscard]] int badge() const { return m_badge; }
    [[nodiscard]] QColor iconColor() const { return m_color(this); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;

private:
    AppIcon m_icon;
    ColorSource m_color;
    bool m_on = false;
    int m_badge = 0;
    QColor m_badgeColor;
};
