#pragma once

#include "theme/app_icons.h"

#include <QWidget>

#include <functional>

// A line icon as a widget of its own, drawn through paintLineGlyph (the registry's drawing, else
// the font's glyph) in the colour `color` gives at paint time. A square of `size` logical pixels
// at the zoom around it, with optional top padding; takes no input.
class LineGlyphView final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    LineGlyphView(const AppIcon& icon, double size, ColorSource color, double topPadding = 0,
                  QWidget* parent = nullptr);

    void setIcon(const AppIcon& icon, ColorSource color);
    [[nodiscard]] const AppIcon& icon() const { return m_icon; }
    [[nodiscard]] QColor color() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    AppIcon m_icon;
    double m_size;
    ColorSource m_color;
    double m_topPadding;
};
