#pragma once

#include "theme/box_decoration.h"
#include "theme/ui/elegant/elegant_route.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class ElegantSheetScrollLink;

// The program's modal sheets. Each opens in the sheet layer of the window around `context`,
// counts as an open modal (ModalPresence) from before it shows until its route ends, and
// resolves to the value its content popped it with (ElegantRoute::of(widget)->pop(value)), or
// to nothing when it was closed by Escape, a tap outside, dragging it away, a pop without a
// value or the window closing. Several sheets may be stacked. Interface thread only.
//
// The T versions give the value as a T (nothing for a value of another type); the Value
// versions give the QVariant itself.

struct ElegantSheetOptions {
    QString title;
    bool scrollable = false;
};

struct ElegantDraggableSheetOptions {
    // Fractions of the height available to the sheet; a drag down to the minimum closes it.
    double initialSize = 0.55;
    double maxSize = 0.93;
    double minSize = 0.35;
};

struct ElegantRawSheetOptions {
    QColor backgroundColor = Qt::transparent;
    // The toolkit's (black at 54 %) when unset.
    std::optional<QColor> barrierColor;
    // The theme's bottom-sheet outline (top corners of radius 20) when unset.
    std::optional<CornerRadii> shape;
    bool showDragHandle = false;
};

// Receives the widget the content will live in (its context).
using ElegantSheetBuilder = std::function<QWidget*(QWidget* context)>;
// Also receives the link that the content's scrolling list must attach to.
using ElegantDraggableSheetBuilder =
    std::function<QWidget*(QWidget* context, ElegantSheetScrollLink* scroll)>;

// A card at most 560 wide at the bottom centre, with the drag handle, the optional title and a
// padded body (scrolling when `scrollable`), over the blurred page. Takes ownership of `child`.
QCoro::Task<std::optional<QVariant>> showElegantSheetValue(QWidget* context, QWidget* child,
                                                           ElegantSheetOptions options = {});
// The same frame as wide as the window and as high as the window less 24.
QCoro::Task<std::optional<QVariant>> showElegantFullSheetValue(QWidget* context, QWidget* child);
// A sheet whose height the user drags between snap points; dragging it to the minimum closes it.
QCoro::Task<std::optional<QVariant>>
showElegantDraggableSheetValue(QWidget* context, ElegantDraggableSheetBuilder builder,
                               ElegantDraggableSheetOptions options = {});
// The bare route: the caller's content with the caller's colours, no frame and no blur.
QCoro::Task<std::optional<QVariant>> showElegantRawSheetValue(QWidget* context,
                                                              ElegantSheetBuilder builder,
                                                              ElegantRawSheetOptions options = {});

template <typename T = QVariant>
QCoro::Task<std::optional<T>> showElegantSheet(QWidget* context, QWidget* child,
                                               ElegantSheetOptions options = {})
{
    const auto value = co_await showElegantSheetValue(context, child, std::move(options));
    co_return elegantRouteValue<T>(value);
}

template <typename T = QVariant>
QCoro::Task<std::optional<T>> showElegantFullSheet(QWidget* context, QWidget* child)
{
    const auto value = co_await showElegantFullSheetValue(context, child);
    co_return elegantRouteValue<T>(value);
}

template <typename T = QVariant>
QCoro::Task<std::optional<T>> showElegantDraggableSheet(QWidget* context,
                                                        ElegantDraggableSheetBuilder builder,
                                                        ElegantDraggableSheetOptions options = {})
{
    const auto value =
        co_await showElegantDraggableSheetValue(context, std::move(builder), options);
    co_return elegantRouteValue<T>(value);
}

template <typename T = QVariant>
QCoro::Task<std::optional<T>> showElegantRawSheet(QWidget* context, ElegantSheetBuilder builder,
                                                  ElegantRawSheetOptions options = {})
{
    const auto value = co_await showElegantRawSheetValue(context, std::move(builder), options);
    co_return elegantRouteValue<T>(value);
}
