#include "theme/ui/elegant/elegant_progress_dialog.h"

#include "theme/ui/elegant/elegant_dialog_surface.h"

#include <QWidget>

QCoro::Task<std::optional<QVariant>>
showElegantProgressDialogValue(QWidget* context, std::function<QWidget*()> builder)
{
    auto* surface = new ElegantDialogSurface(builder ? builder() : nullptr);
    surface->setObjectName(QStringLiteral("ElegantProgressDialog"));
    ElegantRoute::Options options;
    options.dismissible = false;
    options.countsAsModal = true;
    std::optional<QVariant> value = co_await ElegantDialogSurface::run(context, surface, options);
    co_return value;
}

void closeElegantProgressDialog(QWidget* from, const QVariant& value)
{
    ElegantDialogSurface::popWith(from, value);
}
