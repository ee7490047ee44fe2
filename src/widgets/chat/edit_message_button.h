#pragma once

#include "widgets/chat/message_icon_button.h"

// The pencil under a user message; a tap turns the bubble into its editor.
class EditMessageButton final : public MessageIconButton {
    Q_OBJECT
public:
    explicit EditMessageButton(std::function<void()> onTap, QWidget* parent = nullptr);
};
