#pragma once

#include "widgets/chat/chat_input_bar.h"

class StyledTextLabel;

// The composer's input bar in the narrow layouts: a card anchored to the bottom edge with
// rounded top corners, one row of the paperclip, the growing field and the action button. It
// shows the disclaimer itself (when asked) and, when given, the mode toggle inside the card
// under the row.
class HomeStyleInputBar final : public ChatInputBar {
    Q_OBJECT
public:
    // `modeToggle` (may be null) is taken over.
    HomeStyleInputBar(const ComposerInputs& inputs, const QString& hint,
                      const QString& disclaimer, QWidget* modeToggle = nullptr,
                      QWidget* parent = nullptr);

    // Null when the disclaimer is not shown.
    [[nodiscard]] StyledTextLabel* disclaimerLabel() const { return m_disclaimer; }
    [[nodiscard]] QWidget* modeToggle() const { return m_toggle; }

private:
    StyledTextLabel* m_disclaimer = nullptr;
    QWidget* m_toggle = nullptr;
};
