#pragma once

// Walking what a screen reader finds under a widget.

#include "theme/ui/shell/right_tooltip.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace AccessibleWalk {

// The roles a screen reader announces as a box with a name and nothing to press.
inline bool isGeneric(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Border:
    case QAccessible::Whitespace:
    case QAccessible::Window:
        return true;
    default:
        return false;
    }
}

inline QString describe(QWidget* widget)
{
    QStringList chain;
    for (QWidget* w = widget; w && chain.size() < 4; w = w->parentWidget()) {
        chain << QString::fromLatin1(w->metaObject()->className());
    }
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->accessibleName(),
             chain.join(QStringLiteral(" < ")));
}

// Every widget under `root` that would show with it and takes the focus from the keyboard, yet
// answers as focusable with a generic role. A scrolled region takes the focus for its arrow keys
// and is no click target.
inline QStringList genericFocusTargets(QWidget* root)
{
    QStringList found;
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(root) || !(widget->focusPolicy() & Qt::TabFocus) ||
            widget->inherits("QAbstractScrollArea")) {
            continue;
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface || (iface->state().focusable && isGeneric(iface->role()))) {
            found << describe(widget);
        }
    }
    return found;
}

// The roles one acts on by pressing.
inline bool isPressable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::Link:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

inline QList<QWidget*> shownUnder(QWidget* root)
{
    QList<QWidget*> shown;
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->isVisibleTo(root)) {
            shown << widget;
        }
    }
    return shown;
}

// Every control under `root` that a screen reader would announce as something to press or to
// focus, yet without a name to read out; and every focus target of no size, which the keyboard
// would reach and the user never see.
inline QStringList namelessTargets(QWidget* root)
{
    QStringList found;
    for (QWidget* widget : shownUnder(root)) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface || widget->inherits("QAbstractScrollArea")) {
            continue;
        }
        const bool focusable = iface->state().focusable && !widget->focusProxy();
        const bool named = !iface->text(QAccessible::Name).trimmed().isEmpty();
        if ((isPressable(iface->role()) || (focusable && !isGeneric(iface->role()))) && !named) {
            found << QStringLiteral("no name: ") + describe(widget);
        }
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
            (widget->width() == 0 || widget->height() == 0)) {
            found << QStringLiteral("no size: ") + describe(widget);
        }
    }
    return found;
}

// Whether `widget` shows text of its own: a button's label or a label inside it.
inline bool showsText(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button && !button->text().trimmed().isEmpty()) {
        return true;
    }
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    for (QWidget* child : inside) {
        if (!child->isVisibleTo(widget)) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(child);
            label && !label->text().trimmed().isEmpty()) {
            return true;
        }
        if (child->inherits("StyledTextLabel") || child->inherits("ClampedTextLabel") ||
            child->inherits("FontTextLabel")) {
            return true;
        }
    }
    return false;
}

// Every button under `root` that shows only an icon and tells neither by a tooltip (the
// platform's or the rail's hover label) what it does.
inline QStringList iconOnlyWithoutTooltip(QWidget* root)
{
    QStringList found;
    for (QWidget* widget : shownUnder(root)) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        // Buttons of the platform's kind and the design system's pressables; the tap surfaces
        // under rows and chips paint their own labels.
        const bool button =
            qobject_cast<QAbstractButton*>(widget) || widget->inherits("ElegantPressable");
        // The composer's send and microphone button tells by hover only while it stops a reply,
        // waits for uploads or stops dictating; its name says the rest.
        if (!button || widget->inherits("ChatSendButton") || !iface ||
            iface->role() != QAccessible::Button || !iface->state().focusable ||
            showsText(widget)) {
            continue;
        }
        // The rail's hover label sits on the control or on the frame drawn around it.
        bool hoverLabel = false;
        for (QWidget* w : {widget, widget->parentWidget()}) {
            const QList<RightTooltip*> labels =
                w ? w->findChildren<RightTooltip*>(QString(), Qt::FindDirectChildrenOnly)
                  : QList<RightTooltip*>{};
            for (RightTooltip* label : labels) {
                hoverLabel = hoverLabel || !label->message().isEmpty();
            }
        }
        if (widget->toolTip().trimmed().isEmpty() && !hoverLabel) {
            found << describe(widget);
        }
    }
    return found;
}

} // namespace AccessibleWalk
