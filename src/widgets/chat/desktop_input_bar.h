#pragma once

#include "widgets/chat/chat_input_bar.h"

// The composer's input bar in the expanded layout: the field across a rounded card, the attach
// button and the action button under it, inset by the host's horizontal padding. With a
// pick-from-library callback the attach button ("Attach a document") opens a menu of "Upload a
// new file" and "Pick from your library"; without it ("Upload a new file") it asks for the file
// picker at once.
class DesktopInputBar final : public ChatInputBar {
    Q_OBJECT
public:
    DesktopInputBar(const ComposerInputs& inputs, const QString& hint, QWidget* parent = nullptr);

protected:
    void onAttachPressed() override;
};
