#include "theme/ui/rebuilt_part.h"

#include <QApplication>
#include <QBoxLayout>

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

PartFocus::PartFocus(const QWidget* part, const QWidget* host, Name name)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused) {
        return;
    }
    const bool inside = part && part->isAncestorOf(focused);
    m_held = inside || (host && focused == host);
    if (!inside) {
        return;
    }
    m_widget = focused;
    m_keyboard = focused->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    m_name = focused->objectName();
    if (name == Name::ownOrContainer) {
        // The containers looked at lie inside the part: none when the part itself is focused.
        for (QWidget* named = focused == part ? nullptr : focused->parentWidget();
             named && m_name.isEmpty() && named != part; named = named->parentWidget()) {
            m_name = named->objectName();
            m_container = !m_name.isEmpty();
        }
    }
}

QWidget* PartFocus::counterpart(QWidget* fresh, QWidget* scope) const
{
    if (m_widget && fresh->isAncestorOf(m_widget) && m_widget->isVisibleTo(fresh)) {
        return m_widget;
    }
    if (m_name.isEmpty()) {
        return nullptr;
    }
    QWidget* within = scope ? scope : fresh;
    QWidget* named = within != fresh && within->objectName() == m_name
                         ? within
                         : within->findChild<QWidget*>(m_name);
    if (named && m_container && named->focusPolicy() == Qt::NoFocus) {
        named = firstTabStopIn(named);
    }
    return named;
}

void swapRebuiltPart(QPointer<QWidget>& current, QWidget* fresh, QBoxLayout* layout)
{
    QWidget* host = layout->parentWidget();
    // The focus was in the old part, or on the host itself while a part without controls
    // (a loading view) was shown.
    const PartFocus focus(current, host);
    if (current) {
        current->hide();
        current->setParent(nullptr);
        current->deleteLater();
    }
    layout->addWidget(fresh);
    current = fresh;
    returnFocus(focus, fresh, host);
}

void returnFocus(const PartFocus& focus, QWidget* fresh, QWidget* host, Qt::FocusReason reason)
{
    if (!focus.held()) {
        return;
    }
    // Hiding the old part sent the focus on along the window's focus chain: it comes back to
    // the new part.
    QWidget* again = focus.counterpart(fresh);
    if (!again) {
        again = firstTabStopIn(fresh);
    }
    if (again) {
        again->setFocus(reason);
    } else if (host) {
        host->setFocus(Qt::OtherFocusReason);
    }
}
