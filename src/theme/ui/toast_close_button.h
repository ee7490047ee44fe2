#pragma once

#include "theme/control_styles.h"

#include <QAbstractButton>

// The close button of a toast: a 16 px cross in the glyph role (the secondary text colour
// unless given) read at paint time, inside a round ink
// of radius 18 (the button is 36 by 36) that shows while hovered or pressed. It never takes
// the focus.
class ToastCloseButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kInkRadius = 18;
    static constexpr double kIconSize = 16;

    explicit ToastCloseButton(QWidget* parent = nullptr);
    explicit ToastCloseButton(ColorRole glyph, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ColorRole m_glyph = &KeldTokens::txtSecondary;
};
