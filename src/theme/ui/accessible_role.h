#pragma once

#include <QAccessible>

#include <optional>

class QWidget;

// What a click target of our own drawing is to a screen reader. The design system's pressable
// surfaces answer as a button unless told otherwise; a control that acts as something else (a
// menu item, a list row, a link, a tab, a switch) says so once, and keeps its state (checked,
// selected, expanded) current, so every page built from the controls inherits the right role.
// A surface answers the press action by activating as Space would.
namespace AccessibleRole {

// The role the widget answers with (by default a button for a pressable surface).
void set(QWidget* widget, QAccessible::Role role);
// A pressable surface that takes no tap just now (a card, a bar around a field): without a role
// of its own it answers as a plain box, not as a button.
void setInert(QWidget* widget, bool inert);
// Checkable with this checked state, or not checkable (nullopt).
void setChecked(QWidget* widget, std::optional<bool> checked);
// Selectable and selected, or selectable and not.
void setSelected(QWidget* widget, bool selected);
// Expandable and expanded or collapsed, or not expandable (nullopt).
void setExpanded(QWidget* widget, std::optional<bool> expanded);

// Installs the interface factory that gives these widgets their role. Idempotent; the
// pressable surfaces call it when they are made, the app once at start-up.
void install();

} // namespace AccessibleRole
