#include "theme/ui/elegant/elegant_modal_sheet.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/backdrop_blur.h"
#include "theme/ui/elegant/elegant_draggable_sheet.h"
#include "theme/ui/elegant/elegant_sheet_frame.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/overlay_host.h"
#include "theme/zoom_scope.h"

#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kSheetMaxWidth = 560;
constexpr double kFullSheetTopGap = 24;
constexpr double kToolkitHandleBlock = 48;

QImage pageBehind(QWidget* context)
{
    OverlayHost* host = OverlayHost::of(context);
    return host ? BackdropBlur::grabBehind(host, nullptr) : QImage();
}

int wantedHeight(QWidget* widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                       : widget->sizeHint().height();
}

QRect bottomCentre(const QSize& area, int width, int height)
{
    width = std::clamp(width, 0, area.width());
    height = std::clamp(height, 0, area.height());
    return {(area.width() - width) / 2, area.height() - height, width, height};
}

QCoro::Task<std::optional<QVariant>> runRoute(QWidget* context, ElegantSheetSurface* surface)
{
    ElegantRoute* route = ElegantRoute::open(context, surface, {});
    if (!route) {
        co_return std::nullopt;
    }
    std::optional<QVariant> value = co_await route->result();
    co_return value;
}

} // namespace

QCoro::Task<std::optional<QVariant>> showElegantSheetValue(QWidget* context, QWidget* child,
                                                           ElegantSheetOptions options)
{
    auto* frame = new ElegantSheetFrame(ElegantSheetFrame::Kind::standard, child, options.title,
                                        options.scrollable);
    auto placement = [](const QSize& area, QWidget* sheet) {
        auto* f = static_cast<ElegantSheetFrame*>(sheet);
        const int width =
            std::min(area.width(), ZoomScope::pxi(sheet->parentWidget(), kSheetMaxWidth));
        return bottomCentre(area, width, f->naturalHeight(width));
    };
    auto* surface = new ElegantSheetSurface(frame, placement, {}, pageBehind(context));
    std::optional<QVariant> value = co_await runRoute(context, surface);
    co_return value;
}

QCoro::Task<std::optional<QVariant>> showElegantFullSheetValue(QWidget* context, QWidget* child)
{
    auto* frame = new ElegantSheetFrame(ElegantSheetFrame::Kind::full, child);
    auto placement = [](const QSize& area, QWidget* sheet) {
        const int gap = ZoomScope::pxi(sheet->parentWidget(), kFullSheetTopGap);
        return bottomCentre(area, area.width(), area.height() - gap);
    };
    auto* surface = new ElegantSheetSurface(frame, placement, {}, pageBehind(context));
    std::optional<QVariant> value = co_await runRoute(context, surface);
    co_return value;
}

QCoro::Task<std::optional<QVariant>>
showElegantDraggableSheetValue(QWidget* context, ElegantDraggableSheetBuilder builder,
                               ElegantDraggableSheetOptions options)
{
    auto* sheet = new ElegantDraggableSheet(builder, options.initialSize, options.maxSize, nullptr,
                                            options.minSize);
    auto placement = [](const QSize& area, QWidget* widget) {
        auto* s = static_cast<ElegantDraggableSheet*>(widget);
        const int width = std::min(
            area.width(), ZoomScope::pxi(widget->parentWidget(), ElegantDraggableSheet::kMaxWidth));
        return bottomCentre(area, width, qRound(s->size() * area.height()));
    };
    ElegantSheetSurface::Options surfaceOptions;
    surfaceOptions.dragToClose = false;
    auto* surface = new ElegantSheetSurface(sheet, placement, surfaceOptions, pageBehind(context));
    std::optional<QVariant> value = co_await runRoute(context, surface);
    co_return value;
}

QCoro::Task<std::optional<QVariant>> showElegantRawSheetValue(QWidget* context,
                                                              ElegantSheetBuilder builder,
                                                              ElegantRawSheetOptions options)
{
    auto* wrapper = new QWidget;
    wrapper->setObjectName(QStringLiteral("ElegantRawSheet"));
    auto* column = new QVBoxLayout(wrapper);
    column->setContentsMargins(0, options.showDragHandle ? qRound(kToolkitHandleBlock) : 0, 0, 0);
    if (QWidget* content = builder ? builder(wrapper) : nullptr) {
        column->addWidget(content);
    }
    ElegantSheetSurface::Options surfaceOptions;
    surfaceOptions.blurredPage = false;
    // The raw bottom sheet's record gives the barrier and the outline unless the options do.
    const SheetStyle& style = SheetStyles::bottomSheet;
    surfaceOptions.barrier =
        options.barrierColor.value_or(roleColor(AppTheme::tokens(context), style.scrim));
    surfaceOptions.sheetBackground = options.backgroundColor;
    surfaceOptions.sheetShape = options.shape.value_or(style.radius);
    surfaceOptions.toolkitHandle = options.showDragHandle;
    auto placement = [](const QSize& area, QWidget* sheet) {
        return bottomCentre(area, area.width(), wantedHeight(sheet, area.width()));
    };
    auto* surface = new ElegantSheetSurface(wrapper, placement, surfaceOptions);
    std::optional<QVariant> value = co_await runRoute(context, surface);
    co_return value;
}
