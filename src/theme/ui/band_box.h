#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// Holds one child centred horizontally at the width a rule gives for the box's own width; the
// child takes the box's full height. Size hints and height-for-width pass through from the
// child, so the box can stand inside layouts and scroll areas. The rule is asked again on every
// resize, zoom or layout request of the child.
class BandBox : public QWidget {
    Q_OBJECT
public:
    // Gives the child's width (in widget pixels) for `available`; the box holds it to
    // 0..available.
    using WidthRule = std::function<int(const QWidget* context, int available)>;

    // Takes ownership of `child` (may be null). Without a rule the child takes the full width.
    explicit BandBox(QWidget* child, WidthRule rule = {}, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return m_child; }
    // The width the child is laid out at for `available`.
    [[nodiscard]] int bandWidthFor(int available) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    // The rule a subclass applies; default: the rule given at construction.
    [[nodiscard]] virtual int ruleWidth(int available) const;
    void placeChild();

    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_child;
    WidthRule m_rule;
};
