#pragma once

#include "theme/app_icons.h"

#include <QWidget>

#include <functional>

// A small icon action under a message: a 16-pixel icon in the secondary text colour with 6 of
// padding, faint hover and press washes, a tooltip after 400 ms (Enter / Space activate it).
class MessageIconButton : public QWidget {
    Q_OBJECT
public:
    static constexpr double kIcon = 16;
    static constexpr double kPadding = 6;
    static constexpr int kTooltipDelayMs = 400;

    MessageIconButton(const AppIcon& icon, const QString& tooltip, std::function<void()> onTap,
                      QWidget* parent = nullptr);

    // The callback may delete the button.
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void setIcon(const AppIcon& icon);
    [[nodiscard]] const AppIcon& icon() const { return m_icon; }
    void setTooltipText(const QString& text);
    [[nodiscard]] QString tooltipText() const { return m_tooltip; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate();

    AppIcon m_icon;
    QString m_tooltip;
    std::function<void()> m_onTap;
    bool m_hovered = false;
    bool m_pressed = false;
};
