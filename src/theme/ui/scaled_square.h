#pragma once

#include <QWidget>

// A painted square of `side` logical pixels at the zoom around it, transparent to the pointer:
// the base of avatars, badges and dots that draw themselves.
class ScaledSquare : public QWidget {
    Q_OBJECT
public:
    explicit ScaledSquare(double side, QWidget* parent = nullptr);

    void setSide(double side);
    [[nodiscard]] double side() const { return m_side; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    double m_side;
};
