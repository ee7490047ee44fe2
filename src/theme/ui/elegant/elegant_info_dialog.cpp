#include "theme/ui/elegant/elegant_info_dialog.h"

#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

QCoro::Task<void> showElegantInfoDialog(QWidget* context, QString title, QString body,
                                        ElegantInfoDialogOptions options)
{
    auto* surface = new ElegantDialogSurface(nullptr);
    const QPointer<ElegantDialogSurface> guard(surface);
    const auto dismiss = [guard] { ElegantDialogSurface::popWith(guard); };
    PrimaryButton* button = ElegantDialogSurface::makePrimaryButton(options.dismissLabel, dismiss);
    button->setObjectName(QStringLiteral("dialogDismiss"));
    surface->setContent(ElegantDialogSurface::makeColumn(
        {ElegantDialogSurface::makeTitle(title), ElegantDialogSurface::makeBody(body),
         ElegantDialogSurface::makeButtonRow({button}, {})},
        {8, 16}));
    surface->setMainAction(dismiss, button);
    co_await ElegantDialogSurface::run(context, surface, {});
}
