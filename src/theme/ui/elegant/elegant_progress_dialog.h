#pragma once

#include "theme/ui/elegant/elegant_route.h"

#include <QVariant>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// A dialog for work that must not be walked away from: the content `builder` makes sits in the
// small dialogs' card over the dimmed barrier, and neither a tap outside nor Escape closes it.
// The content ends it with closeElegantProgressDialog(itself or any widget inside it, value).
// Counts as an open modal while it is up; nothing when `context` has no window to open on.
[[nodiscard]] QCoro::Task<std::optional<QVariant>>
showElegantProgressDialogValue(QWidget* context, std::function<QWidget*()> builder);

// Ends the progress dialog holding `from` with `value` (an invalid value: no result).
void closeElegantProgressDialog(QWidget* from, const QVariant& value = {});

// The typed form: the value the dialog was closed with, or nothing when it was closed without
// one or with a value of another type.
template <typename T>
[[nodiscard]] QCoro::Task<std::optional<T>>
showElegantProgressDialog(QWidget* context, std::function<QWidget*()> builder)
{
    const std::optional<QVariant> value =
        co_await showElegantProgressDialogValue(context, std::move(builder));
    co_return elegantRouteValue<T>(value);
}
