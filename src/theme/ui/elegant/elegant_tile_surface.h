#pragma once

#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_pressable.h"

#include <QColor>
#include <QList>
#include <QPointer>

class QVariantAnimation;

// The rounded, tappable panel under option cards and tiles.
// The children of its layout take no pointer input (the panel does). Hovered, its border takes
// the accent; selected, the border stays in the accent and the fill is tinted with it (or filled
// with it, with setFilledWhenSelected); pressed, the panel shrinks to 99 %. Dimmed, the whole
// panel is drawn at 42 % opacity. Changes of look blend over `animationMs`.
class ElegantTileSurface : public ElegantPressable {
    Q_OBJECT
public:
    static constexpr double kDimmedOpacity = 0.42;
    static constexpr double kPressedScale = 0.99;

    explicit ElegantTileSurface(QColor accent, int animationMs = 220, QWidget* parent = nullptr);

    void setAccent(QColor accent);
    [[nodiscard]] QColor accent() const { return m_accent; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setDimmed(bool dimmed);
    [[nodiscard]] bool isDimmed() const { return m_dimmed; }
    void setFilledWhenSelected(bool filled);
    void setRadius(double radius) { m_radius = radius; }
    // Whether the look is drawn hovered (the pointer over a tappable panel).
    [[nodiscard]] bool looksHovered() const { return isHovered(); }
    // How far the hovered look shows now, 0 to 1.
    [[nodiscard]] double hoverMix() const { return m_mix; }
    // The opacity the panel is painted at now (1 or kDimmedOpacity).
    [[nodiscard]] double paintOpacity() const;
    // Lets children that follow the look (a chevron, a check) repaint with the panel.
    void addFollower(QWidget* follower);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    // Called when hover or press changed; the default repaints the followers.
    virtual void lookChanged();

private:
    void animateTo(double target);

    QColor m_accent;
    bool m_selected = false;
    bool m_dimmed = false;
    bool m_filled = false;
    double m_radius = 14;
    double m_mix = 0;
    int m_animationMs;
    QVariantAnimation* m_animation = nullptr;
    QList<QPointer<QWidget>> m_followers;
};

// The round bubble tinted with an accent holding an icon in the accent, at `size`.
class ElegantIconBubble final : public QWidget {
    Q_OBJECT
public:
    ElegantIconBubble(const AppIcon& icon, QColor accent, double size = 44,
                      QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
    QColor m_accent;
    double m_size;
};
