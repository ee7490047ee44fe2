#pragma once

#include <QAbstractButton>
#include <QColor>

// A flat text button of a toast: the label at 12 px weight 600 in the toast's accent colour,
// padded 8 by 4, with a soft ink of that colour while hovered or pressed. It never takes the
// focus, so pressing it leaves the page's focus where it was.
class ToastActionButton final : public QAbstractButton {
    Q_OBJECT
public:
    ToastActionButton(const QString& label, const QColor& accent, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor m_accent;
};
