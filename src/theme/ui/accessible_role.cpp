#include "theme/ui/accessible_role.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kRole = "keldAccessibleRole";
constexpr const char* kChecked = "keldAccessibleChecked";
constexpr const char* kSelected = "keldAccessibleSelected";
constexpr const char* kExpanded = "keldAccessibleExpanded";
constexpr const char* kInert = "keldAccessibleInert";

// The classes whose instances are click targets of their own: without a role of their own they
// are buttons.
bool isPressableClass(const QString& className)
{
    return className == QLatin1String("InkTapSurface") ||
           className == QLatin1String("ElegantPressable");
}

// The roles one acts on by pressing; a surface of another role (a dialog's frame) only holds the
// focus.
bool isPressable(QAccessible::Role role)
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

class PressableAccessible final : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget* widget)
        : QAccessibleWidget(widget, roleOf(widget))
    {
    }

    QAccessible::Role role() const override { return roleOf(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QVariant checked = widget()->property(kChecked);
        if (checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        const QVariant selected = widget()->property(kSelected);
        if (selected.isValid()) {
            state.selectable = true;
            state.selected = selected.toBool();
        }
        const QVariant expanded = widget()->property(kExpanded);
        if (expanded.isValid()) {
            state.expandable = true;
            state.expanded = expanded.toBool();
            state.collapsed = !expanded.toBool();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled() && isPressable(role())) {
            names << (widget()->property(kChecked).isValid() ? toggleAction() : pressAction());
        }
        names << QAccessibleWidget::actionNames();
        return names;
    }

    void doAction(const QString& name) override
    {
        if (!widget()->isEnabled() || !isPressable(role()) ||
            (name != pressAction() && name != toggleAction())) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // The surface activates on Space as it does for the keyboard; it may be gone after.
        QPointer<QWidget> target = widget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(target, &press);
        if (target) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                              QStringLiteral(" "));
            QCoreApplication::sendEvent(target, &release);
        }
    }

private:
    static QAccessible::Role roleOf(const QWidget* widget)
    {
        const QVariant role = widget->property(kRole);
        if (role.isValid()) {
            return QAccessible::Role(role.toInt());
        }
        // A surface that takes no tap (a card, the composer's bar) is only the box around
        // other controls: nothing to press, so no button.
        return widget->property(kInert).toBool() ? QAccessible::Client : QAccessible::Button;
    }
};

// A box that hands its focus to a child (a field around its editor): the child is what the
// focus reaches, so the box itself is not announced as focusable.
class ProxiedAccessible final : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        state.focused = false;
        return state;
    }
};

QAccessibleInterface* pressableFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    // Asked for each class of the object's chain, most derived first: a widget that was given a
    // role answers at once, so its role is looked up on the first ask only (a property lookup
    // walks every property name of the chain); a pressable surface answers once the chain
    // reaches its base.
    const bool mostDerived = className == QLatin1String(widget->metaObject()->className());
    if ((mostDerived && widget->property(kRole).isValid()) || isPressableClass(className)) {
        return new PressableAccessible(widget);
    }
    if (className == QLatin1String("QWidget") && widget->focusProxy()) {
        return new ProxiedAccessible(widget);
    }
    return nullptr;
}

void announceState(QWidget* widget, void (*mark)(QAccessible::State&))
{
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessible::State changed;
    mark(changed);
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

namespace AccessibleRole {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    (void)installed;
}

void set(QWidget* widget, QAccessible::Role role)
{
    install();
    if (widget->property(kRole) == QVariant(int(role))) {
        return;
    }
    widget->setProperty(kRole, int(role));
    // An interface made before the role was known (setting the name makes one) is dropped, so
    // the next query makes ours. Without a screen reader and before a name, none can exist yet:
    // asking would only make one for nothing while the control is built.
    const bool mayHaveOne = QAccessible::isActive() || !widget->accessibleName().isEmpty() ||
                            !widget->accessibleDescription().isEmpty();
    if (!mayHaveOne) {
        return;
    }
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<PressableAccessible*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void setInert(QWidget* widget, bool inert)
{
    widget->setProperty(kInert, inert);
}

void setChecked(QWidget* widget, std::optional<bool> checked)
{
    const QVariant next = checked ? QVariant(*checked) : QVariant();
    if (widget->property(kChecked) == next) {
        return;
    }
    widget->setProperty(kChecked, next);
    announceState(widget, [](QAccessible::State& s) { s.checked = true; });
}

void setSelected(QWidget* widget, bool selected)
{
    if (widget->property(kSelected) == QVariant(selected)) {
        return;
    }
    widget->setProperty(kSelected, selected);
    announceState(widget, [](QAccessible::State& s) { s.selected = true; });
}

void setExpanded(QWidget* widget, std::optional<bool> expanded)
{
    const QVariant next = expanded ? QVariant(*expanded) : QVariant();
    if (widget->property(kExpanded) == next) {
        return;
    }
    widget->setProperty(kExpanded, next);
    announceState(widget, [](QAccessible::State& s) {
        s.expanded = true;
        s.collapsed = true;
    });
}

} // namespace AccessibleRole
