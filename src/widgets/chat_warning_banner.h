#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class StyledTextLabel;

// The warning above a fresh chat: a rounded box (radius 14) in the colours of the
// human-in-the-loop cards with a warning icon and "<app> AI can make mistakes. Please review all
// actions carefully before approving.". A change of the flag grows or shrinks the height between
// 0 and the box's own and fades the opacity over 300 ms; hidden, it takes no height.
class ChatWarningBanner final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;
    static constexpr double kRadius = 14;

    explicit ChatWarningBanner(bool visible, QWidget* parent = nullptr);

    void setShown(bool shown);
    [[nodiscard]] bool isShown() const { return m_shown; }
    [[nodiscard]] QString text() const;
    // 0 (hidden) to 1 (shown), animated.
    [[nodiscard]] double progress() const { return m_progress; }

    [[nodiscard]] static QString warningText();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(double progress);

    QWidget* m_box = nullptr;
    StyledTextLabel* m_label = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QVariantAnimation* m_animation = nullptr;
    bool m_shown = false;
    double m_progress = 0;
};
