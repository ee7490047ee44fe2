#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QWidget>

#include <functional>

// One line icon as a widget of its own: a square of `size` logical pixels (at the zoom around
// it), the icon drawn in the colour `color` gives at paint time, so it follows theme changes.
// It takes no pointer input; its accessible name is the icon's name. A top padding puts space
// above the square (to line the icon up with the first line of text beside it).
class LineIconView final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    LineIconView(const AppIcon& icon, double size, ColorSource color, QWidget* parent = nullptr);

    void setIcon(const AppIcon& icon, ColorSource color);
    [[nodiscard]] const AppIcon& icon() const { return m_icon; }
    // The colour the icon is painted in now.
    [[nodiscard]] QColor color() const;
    // Logical pixels above the square.
    void setTopPadding(double padding);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    AppIcon m_icon;
    double m_size;
    ColorSource m_color;
    double m_topPadding = 0;
};
