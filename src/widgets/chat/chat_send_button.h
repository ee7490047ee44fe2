#pragma once

#include "theme/ui/design_button.h"
#include "widgets/chat/spin_clock.h"

#include <functional>

class QVariantAnimation;

// The round action button at the end of a chat input bar. Its look is one of: an arrow that
// sends, a square that stops a streaming reply, a microphone that starts dictation, a square
// that stops dictating, or a spinner (dimmed while uploads run). Filled with the brand gradient
// when it can act, else with a grey one; a change of look cross-fades over 200 ms. The
// accessible name follows the look; the tooltip is set by the bar.
class ChatSendButton final : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kDefaultSize = 32;
    static constexpr int kFadeMs = 200;

    enum class Look { send, stop, voice, stopDictation, spinner, dimmedSpinner };

    explicit ChatSendButton(std::function<void()> onPressed, double size = kDefaultSize,
                            QWidget* parent = nullptr);

    void setLook(Look look);
    [[nodiscard]] Look look() const { return m_look; }
    // The brand gradient (true) or the grey one.
    void setFilled(bool filled);
    [[nodiscard]] bool isFilled() const { return m_filled; }
    // The brand colour's glow under a filled button in the light theme.
    void setGlow(bool glow);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;
    void timerEvent(QTimerEvent* event) override;

private:
    void paintContent(QPainter& painter, const QRectF& box, Look look, double opacity) const;

    double m_size;
    Look m_look = Look::send;
    Look m_previous = Look::send;
    bool m_filled = true;
    bool m_glow = false;
    SpinClock m_spin;
    QVariantAnimation* m_fade = nullptr;
};
