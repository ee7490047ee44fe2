#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// The chevron of a content card's toggles: a glyph that turns by `openAngle` degrees when set
// open, over 180 ms, in the colour `color` gives at paint time. Takes no input; its accessible
// name is whatever the toggle sets.
class ContentCardChevron final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;
    static constexpr int kTurnMs = 180;

    ContentCardChevron(const AppIcon& icon, double openAngle, double size, ColorSource color,
                       QWidget* parent = nullptr);

    // Turns over kTurnMs, or jumps there when not `animated`.
    void setOpen(bool open, bool animated = true);
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] double angle() const { return m_angle; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
    double m_openAngle;
    double m_size;
    ColorSource m_color;
    double m_angle = 0;
    bool m_open = false;
    QVariantAnimation* m_turn = nullptr;
};
