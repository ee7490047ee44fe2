#include "widgets/chat/edit_message_button.h"

EditMessageButton::EditMessageButton(std::function<void()> onTap, QWidget* parent)
    : MessageIconButton(AppIcons::pencil, QStringLiteral("Edit"), std::move(onTap), parent)
{
}
