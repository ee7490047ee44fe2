#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A box whose width animates to its target over 200 ms (ease-out cubic) and clips its child:
// the child keeps its own width (the content width), anchored at the left, so it slides shut
// without being laid out again. The middle column (280 wide) and the artifact panel slot use it.
class AnimatedWidthBox final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;

    explicit AnimatedWidthBox(QWidget* parent = nullptr);

    // Takes ownership; a previous child is deleted. Null: empty.
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return m_child; }

    void setContentWidth(double width);
    [[nodiscard]] double contentWidth() const { return m_contentWidth; }
    // Animates unless `animate` is false or the box is not visible.
    void setTargetWidth(double width, bool animate = true);
    [[nodiscard]] double targetWidth() const { return m_target; }
    [[nodiscard]] double currentWidth() const { return m_current; }
    [[nodiscard]] bool isAnimating() const;

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // When the width reached its target.
    void settled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(double width);

    QPointer<QWidget> m_child;
    QVariantAnimation* m_animation;
    double m_contentWidth = 0;
    double m_target = 0;
    double m_current = 0;
};
