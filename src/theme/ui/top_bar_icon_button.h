#pragma once

#include "theme/app_icons.h"
#include "theme/ui/design_button.h"

#include <QColor>

#include <functional>

// The square icon button of top bars (the back control, page actions): 32 × 32 with an 18-pixel
// line icon in the secondary text colour, corners rounded by 6; hovered, the card colour fills
// it, pressed a faint wash darkens that. Keyboard and focus ring as every DesignButton; disabled
// it is drawn at opacity 0.38. The tooltip is the accessible name. Measures scale with the zoom.
class TopBarIconButton : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kSize = 32;
    static constexpr double kIconSize = 18;
    static constexpr double kRadius = 6;
    static constexpr double kDisabledOpacity = 0.38;

    using ColorSource = std::function<QColor(const QWidget*)>;

    // `onPressed` may delete the button.
    TopBarIconButton(const AppIcon& icon, const QString& accessibleName,
                     std::function<void()> onPressed, QWidget* parent = nullptr);
    // `onPressed` runs with `context` (the page or part that owns the handler's state) as its
    // receiver: it is never called once the context is gone, so it may use the context freely,
    // without a guard. It may delete the button.
    TopBarIconButton(const AppIcon& icon, const QString& accessibleName, const QObject* context,
                     std::function<void()> onPressed, QWidget* parent = nullptr);
    // A button whose handler, run with `context` as above, is given the button itself: a menu
    // that opens under it.
    [[nodiscard]] static TopBarIconButton*
    opening(const AppIcon& icon, const QString& accessibleName, const QObject* context,
            std::function<void(QWidget* button)> onPressed, QWidget* parent = nullptr);

    void setAppIcon(const AppIcon& icon);
    [[nodiscard]] const AppIcon& appIcon() const { return m_icon; }
    // Replaces the secondary text colour of the icon; empty restores it.
    void setIconColor(ColorSource color);
    [[nodiscard]] QColor iconColor() const;
    // Keeps the hovered look regardless of the pointer (galleries and screenshots).
    void setForcedHover(bool hovered);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;

private:
    AppIcon m_icon;
    ColorSource m_iconColor;
    bool m_forcedHover = false;
};
