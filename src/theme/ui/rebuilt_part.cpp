#include "theme/ui/rebuilt_part.h"

#include <QApplication>
#include <QBoxLayout>

namespace {

// The first control inside `part`, in focus order, that takes the keyboard focus from Tab.
QWidget* firstTabStopIn(QWidget* part)
{
    for (QWidget* w = part->nextInFocusChain(); w && w != part && part->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(part)) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

void swapRebuiltPart(QPointer<QWidget>& current, QWidget* fresh, QBoxLayout* layout)
{
    QWidget* host = layout->parentWidget();
    QWidget* focused = QApplication::focusWidget();
    // The focus was in the old part, or on the host itself while a part without controls
    // (a loading view) was shown.
    const bool held =
        focused && ((current && current->isAncestorOf(focused)) || (host && focused == host));
    const QString focusName = held && focused != host ? focused->objectName() : QString();
    if (current) {
        current->hide();
        current->setParent(nullptr);
        current->deleteLater();
    }
    layout->addWidget(fresh);
    current = fresh;
    if (!held) {
        return;
    }
    // Hiding the old part sent the focus on along the window's focus chain, which can be as far
    // as the window's frame: it comes back to the new part.
    QWidget* again = focusName.isEmpty() ? nullptr : fresh->findChild<QWidget*>(focusName);
    if (!again) {
        again = firstTabStopIn(fresh);
    }
    if (again) {
        again->setFocus(Qt::TabFocusReason);
    } else if (host) {
        host->setFocus(Qt::OtherFocusReason);
    }
}
