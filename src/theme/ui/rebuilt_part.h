#pragma once

#include <QPointer>
#include <QWidget>

class QBoxLayout;

// Puts `fresh` in the place of `current` at the end of `layout` and makes it current. The old
// part leaves the widget tree at once (so nothing finds its children any more) and is deleted
// later, since the event that led here may come from one of its controls. The keyboard focus
// moves to the control of the same object name in the new part, else to its first control that
// Tab reaches, else to the layout's widget, so it never falls out to the window's frame.
void swapRebuiltPart(QPointer<QWidget>& current, QWidget* fresh, QBoxLayout* layout);
