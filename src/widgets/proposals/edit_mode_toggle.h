#pragma once

#include <QWidget>

#include <functional>

class TextActionButton;

// The small text button at the end of a proposal card's heading: "Edit", or "Done editing"
// while the card is editing (12 px, secondary). Pressing it runs the toggle action, which may
// delete the toggle.
class EditModeToggle final : public QWidget {
    Q_OBJECT
public:
    EditModeToggle(bool editing, std::function<void()> onToggle, QWidget* parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] QString text() const;
    [[nodiscard]] TextActionButton* button() const { return m_button; }

    [[nodiscard]] static QString textFor(bool editing);

private:
    bool m_editing;
    TextActionButton* m_button = nullptr;
};
