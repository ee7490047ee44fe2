#include "theme/zoom_scope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
QHash<const QWidget*, double>& factors()
{
    static QHash<const QWidget*, double> table;
    return table;
}

double scaled(double logical, double factor)
{
    const double value = logical * factor;
    if (logical > 0) {
        return std::max(value, 1.0);
    }
    if (logical < 0) {
        return std::min(value, -1.0);
    }
    return 0;
}
} // namespace

ZoomScope& ZoomScope::notifier()
{
    static auto* instance = new ZoomScope;
    return *instance;
}

void ZoomScope::setFactor(QWidget* scope, double factor)
{
    if (!scope) {
        return;
    }
    auto& table = factors();
    const auto it = table.constFind(scope);
    if (it != table.constEnd() && *it == factor) {
        return;
    }
    if (it == table.constEnd()) {
        QObject::connect(scope, &QObject::destroyed, [scope] { factors().remove(scope); });
    }
    table.insert(scope, factor);
    auto& self = notifier();
    if (!self.m_watching && qApp) {
        // From the first scope on, moves of widget trees are watched (see eventFilter).
        self.m_watching = true;
        qApp->installEventFilter(&self);
    }
    scope->updateGeometry();
    refreshBelow(scope);
    scope->update();
    Q_EMIT self.factorChanged(scope);
}

void ZoomScope::refreshBelow(QWidget* root)
{
    for (QWidget* child : root->findChildren<QWidget*>()) {
        child->updateGeometry();
        // Lets controls that keep a font of their own pick up the new size.
        QEvent event(QEvent::FontChange);
        QCoreApplication::sendEvent(child, &event);
    }
}

bool ZoomScope::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ParentChange || !watched->isWidgetType() || factors().isEmpty()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // No event comes before a move, so the factor a moved widget read is noted when it lands
    // somewhere zoomed; without a note it read 1.0. The widgets below the moved one hear nothing
    // of the move, so the whole tree is told as after a factor change.
    const double now = of(widget);
    const auto note = m_movedFactor.constFind(watched);
    const double was = note == m_movedFactor.constEnd() ? 1.0 : *note;
    if (now == 1.0) {
        m_movedFactor.remove(watched);
    } else {
        if (note == m_movedFactor.constEnd()) {
            connect(widget, &QObject::destroyed, this,
                    [this, watched] { m_movedFactor.remove(watched); });
        }
        m_movedFactor.insert(watched, now);
    }
    if (now != was) {
        widget->updateGeometry();
        QEvent fontChange(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &fontChange);
        refreshBelow(widget);
    }
    return false;
}

void ZoomScope::clear(QWidget* scope)
{
    if (factors().remove(scope) > 0 && scope) {
        scope->update();
        Q_EMIT notifier().factorChanged(scope);
    }
}

double ZoomScope::of(const QWidget* context)
{
    const auto& table = factors();
    if (table.isEmpty()) {
        return 1.0;
    }
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (const auto it = table.constFind(w); it != table.constEnd()) {
            return *it;
        }
    }
    return 1.0;
}

double ZoomScope::px(const QWidget* context, double logical)
{
    return scaled(logical, of(context));
}

int ZoomScope::pxi(const QWidget* context, double logical)
{
    const double value = px(context, logical);
    const int rounded = int(std::lround(value));
    if (logical != 0 && rounded == 0) {
        return logical > 0 ? 1 : -1;
    }
    return rounded;
}

QFont ZoomScope::font(const QWidget* context, const TextStyle& style)
{
    return style.font(of(context));
}
