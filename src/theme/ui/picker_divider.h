#pragma once

#include <QWidget>

// The pickers' full-width hairline: 0.5 high in bdrNeutral at opacity 0.1, read at paint time.
class PickerDivider final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kThickness = 0.5;
    static constexpr double kOpacity = 0.1;

    explicit PickerDivider(QWidget* parent = nullptr);

    [[nodiscard]] QColor lineColor() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
