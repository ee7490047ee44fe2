#pragma once

#include "theme/ui/design_button.h"

#include <functional>

// The round action button at the end of a chat input bar: an arrow in the accent circle that
// sends ("Send"), a square that stops a streaming reply ("Stop"), or a microphone that starts
// dictation ("Voice input"). Disabled it is drawn muted.
class ChatSendButton final : public DesignButton {
    Q_OBJECT
public:
    static constexpr double kSize = 36;
    static constexpr double kIconSize = 18;

    enum class Look { send, stop, voice };

    explicit ChatSendButton(std::function<void()> onPressed, QWidget* parent = nullptr);

    void setLook(Look look);
    [[nodiscard]] Look look() const { return m_look; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyMetrics() override;

private:
    Look m_look = Look::send;
};
