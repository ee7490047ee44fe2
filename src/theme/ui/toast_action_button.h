#pragma once

#include "theme/control_styles.h"

#include <QAbstractButton>
#include <QColor>

// A flat text button of a toast: the label at 12 px weight 600 in the toast's tone role (read at
// paint time),
// padded 8 by 4, with a soft ink of that colour while hovered or pressed. It never takes the
// focus, so pressing it leaves the page's focus where it was.
class ToastActionButton final : public QAbstractButton {
    Q_OBJECT
public:
    ToastActionButton(const QString& label, ColorRole tone, QWidget* parent = nullptr);

    // The tone in the theme around the button.
    [[nodiscard]] QColor toneColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ColorRole m_tone;
};
