#pragma once

#include <QWidget>

#include <functional>

class ElegantTextField;

// The note to the agent under an approval card's body. Closed: a small left-aligned row with a
// note icon and "Add a note" ("Note added — tap to edit" once the trimmed note has text), which
// opens the field when tapped. Open: a two-to-four-line text field (at most 2,000 characters)
// and "Hide note", which closes it and keeps the text. The card owns the note's text; the field
// reports each edit through onEdited.
class HitlNoteField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 2000;

    struct Inputs {
        QString note;
        bool open = false;
        bool enabled = true;
        // Focus the text when the field is shown (it was just opened).
        bool focusOnOpen = false;
        std::function<void()> onToggle;
        std::function<void(const QString&)> onEdited;
    };

    explicit HitlNoteField(Inputs inputs, QWidget* parent = nullptr);

    // The open field, or null while closed.
    [[nodiscard]] ElegantTextField* textField() const { return m_field; }
    [[nodiscard]] bool isOpen() const { return m_open; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void toggle();

    bool m_open;
    bool m_enabled;
    bool m_focusOnOpen;
    std::function<void()> m_onToggle;
    ElegantTextField* m_field = nullptr;
};
