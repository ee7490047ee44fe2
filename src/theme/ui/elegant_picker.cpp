#include "theme/ui/elegant_picker.h"

#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/elegant_date_picker_panel.h"
#include "theme/ui/elegant_picker_list.h"
#include "theme/ui/elegant_picker_surface.h"

#include <QPointer>

namespace {
constexpr double kListMinWidth = 320;
constexpr double kListMaxWidth = 420;
constexpr double kListMaxHeight = 480;
constexpr double kDateMaxWidth = 380;

void popFrom(QWidget* widget, const QVariant& value = {})
{
    if (auto* route = ElegantRoute::of(widget)) {
        route->pop(value);
    }
}
} // namespace

QCoro::Task<std::optional<int>> showElegantPickerRows(QWidget* context, QStringList labels,
                                                      QList<bool> selected, QString title)
{
    auto* surface = new ElegantPickerSurface(kListMinWidth, kListMaxWidth, kListMaxHeight);
    auto* list = new ElegantPickerList(title, labels, selected);
    surface->setContent(list);
    const QPointer<ElegantPickerSurface> guard(surface);
    QObject::connect(list, &ElegantPickerList::chosen, surface,
                     [guard](int index) { popFrom(guard, index); });

    ElegantRoute* route = ElegantRoute::open(context, surface, ElegantRoute::Options{});
    if (!route) {
        co_return std::nullopt;
    }
    // After the push: the host notes the focus to give back before moving it into the entry.
    list->focusFirstRow();
    const std::optional<QVariant> value = co_await route->result();
    co_return elegantRouteValue<int>(value);
}

QCoro::Task<std::optional<QDateTime>> showElegantDatePicker(QWidget* context, QDateTime firstDate,
                                                            QDateTime lastDate,
                                                            QDateTime initialDate,
                                                            std::function<void()> onClear)
{
    auto* surface = new ElegantPickerSurface(0, kDateMaxWidth, ElegantPickerSurface::kUnbounded);
    auto* panel =
        new ElegantDatePickerPanel(firstDate.date(), lastDate.date(), initialDate, bool(onClear));
    surface->setContent(panel);
    const QPointer<ElegantPickerSurface> guard(surface);
    const QPointer<ElegantDatePickerPanel> panelGuard(panel);
    QObject::connect(panel, &ElegantDatePickerPanel::doneRequested, surface, [guard, panelGuard] {
        if (panelGuard) {
            popFrom(guard, panelGuard->highlightedDay());
        }
    });
    QObject::connect(panel, &ElegantDatePickerPanel::cancelRequested, surface,
                     [guard] { popFrom(guard); });
    QObject::connect(panel, &ElegantDatePickerPanel::clearRequested, surface, [guard, onClear] {
        // A copy: the callback may close the window around the dialog.
        const std::function<void()> clear = onClear;
        if (clear) {
            clear();
        }
        popFrom(guard);
    });

    ElegantRoute* route = ElegantRoute::open(context, surface, ElegantRoute::Options{});
    if (!route) {
        co_return std::nullopt;
    }
    // After the push, as for the list: the keyboard starts on the day grid.
    panel->calendar()->focusSelectedDay();
    const std::optional<QVariant> value = co_await route->result();
    co_return elegantRouteValue<QDateTime>(value);
}
