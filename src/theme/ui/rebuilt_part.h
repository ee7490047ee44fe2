#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QBoxLayout;

// Puts `fresh` in the place of `current` at the end of `layout` and makes it current. The old
// part leaves the widget tree at once (so nothing finds its children any more) and is deleted
// later, since the event that led here may come from one of its controls. The keyboard focus
// moves to the control of the same object name in the new part, else to its first control that
// Tab reaches, else to the layout's widget, so it never falls out to the window's frame.
void swapRebuiltPart(QPointer<QWidget>& current, QWidget* fresh, QBoxLayout* layout);

class PartFocus;

// Gives the focus noted in `focus` back after its part was replaced by `fresh`: to the focused
// control when it lives on in `fresh`, else to the control of the same name there, else to the
// first control of `fresh` that Tab reaches, else to `host`; nothing when the focus was not held.
// A control gets it for `reason` (its focus ring shows for Tab).
void returnFocus(const PartFocus& focus, QWidget* fresh, QWidget* host,
                 Qt::FocusReason reason = Qt::TabFocusReason);

// The first control inside `part`, in focus order, that takes the keyboard focus from Tab.
[[nodiscard]] QWidget* firstTabStopIn(QWidget* part);

// Where the keyboard focus is in a part about to be built anew, noted before the old part goes:
// hiding it sends the focus on along the window's focus chain, which can be as far as the
// window's frame.
class PartFocus {
public:
    // How the control is found again: by its own object name, or, for an inner piece without
    // one (the pressable surface of a chip), by the name of the nearest container that has one.
    enum class Name { own, ownOrContainer };

    // The focus counts when it is inside `part`, or on `host` (the part's holder, while a part
    // without controls is shown).
    PartFocus(const QWidget* part, const QWidget* host = nullptr, Name name = Name::own);

    [[nodiscard]] bool held() const { return m_held; }
    // The focused control inside the old part, while it lives.
    [[nodiscard]] QWidget* widget() const { return m_widget; }
    // Whether the focus came there by the keyboard.
    [[nodiscard]] bool byKeyboard() const { return m_keyboard; }
    // The control of `fresh` to give the focus back to: the focused control itself when it
    // lives on inside `fresh` (kept from the old part), else the control of the noted name in
    // `scope` (`fresh` when null; a named container's first control that Tab reaches), else
    // null.
    [[nodiscard]] QWidget* counterpart(QWidget* fresh, QWidget* scope = nullptr) const;

private:
    QPointer<QWidget> m_widget;
    QString m_name;
    // The name is a container's, not the control's own.
    bool m_container = false;
    bool m_held = false;
    bool m_keyboard = false;
};
