#include "theme/ui/custom_popup_menu.h"

#include "theme/ui/custom_popup_overlay.h"
#include "theme/ui/overlay_host.h"
#include "theme/zoom_scope.h"
#include "utils/shared_result.h"

#include <QPointer>

#include <algorithm>

QPoint CustomPopupMenu::position(QPoint wanted, QSize window, int itemCount, double scale)
{
    const double margin = kEdgeMargin * scale;
    const double width = kWidth * scale;
    double left = wanted.x();
    if (left + width > window.width() - margin) {
        left = window.width() - width - margin;
    }
    left = std::max(left, margin);
    const double estimate = (itemCount * kItemHeight + 2 * kVerticalPadding) * scale;
    double top = wanted.y();
    if (top + estimate > window.height() - margin) {
        top = window.height() - estimate - margin;
    }
    top = std::max(top, margin);
    return {int(std::lround(left)), int(std::lround(top))};
}

QCoro::Task<std::optional<QVariant>>
CustomPopupMenu::show(QWidget* context, QList<CustomPopupItem> items, QPoint globalPosition)
{
    OverlayHost* host = context ? OverlayHost::of(context) : nullptr;
    if (!host) {
        co_return std::nullopt;
    }
    SharedResult<std::optional<QVariant>> result;
    auto entry = std::make_shared<QPointer<OverlayHost::Entry>>();
    auto* body = new CustomPopupOverlay(
        std::move(items),
        [result, entry, host = QPointer<OverlayHost>(host)](const QVariant& value) mutable {
            result.complete(value);
            if (host && *entry) {
                host->remove(*entry);
            }
        },
        host);
    const QPoint at = position(host->mapFromGlobal(globalPosition), host->size(),
                               body->entryCount(), ZoomScope::of(host));

    OverlayHost::Options options;
    options.modal = true;
    options.dismissOnBarrier = true;
    options.onDismiss = [result]() mutable { result.complete(std::nullopt); };
    const QPointer<CustomPopupOverlay> guard(body);
    options.placement = [guard, at](const QSize&) {
        return guard ? QRect(at, guard->sizeHint()) : QRect();
    };
    *entry = host->push(OverlayHost::Layer::popup, body, options);
    // Any other removal (the host or window going away) ends the wait without a value.
    QObject::connect(*entry, &QObject::destroyed,
                     [result]() mutable { result.complete(std::nullopt); });
    const std::optional<QVariant> chosen = co_await result.wait();
    co_return std::optional<QVariant>(chosen);
}
