#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

// The round button that brings the transcript back to its newest message: 36 across on the
// card colour with a hairline border and the medium shadow, a downward chevron. It fades in or
// out over 150 ms with its visible flag; while hidden it takes no input, so a click on its place
// reaches what lies below.
class ScrollToBottomButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDiameter = 36;
    static constexpr int kFadeMs = 150;

    explicit ScrollToBottomButton(std::function<void()> onTap, QWidget* parent = nullptr);

    void setShown(bool shown);
    [[nodiscard]] bool isShown() const { return m_shown; }
    [[nodiscard]] double opacity() const { return m_opacity; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate();

    std::function<void()> m_onTap;
    bool m_shown = false;
    bool m_pressed = false;
    double m_opacity = 0;
    QVariantAnimation* m_fade = nullptr;
};
