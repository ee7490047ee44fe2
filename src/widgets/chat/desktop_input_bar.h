#pragma once

#include "widgets/chat/chat_input_bar.h"

// The composer's input bar in the expanded layout: the staged attachments and the field across
// a rounded card, the attach button and the action button under them, inset by the host's
// horizontal padding. Enter sends, Shift+Enter starts a new line. With a pick-from-library
// callback the attach button ("Attach a document") opens a menu of "Upload a new file" and
// "Pick from your library"; without it ("Upload a new file") it opens the file picker at once.
// Picked files are staged one after the other.
class DesktopInputBar final : public ChatInputBar {
    Q_OBJECT
public:
    DesktopInputBar(const ComposerInputs& inputs, const QString& hint, QWidget* parent = nullptr);

protected:
    void onAttachPressed() override;
};
