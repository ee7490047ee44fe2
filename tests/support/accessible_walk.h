#pragma once

// Walking what a screen reader finds under a widget.

#include <QAccessible>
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

} // namespace AccessibleWalk
