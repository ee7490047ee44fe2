#include "theme/ui/elegant/elegant_confirm_dialog.h"

#include "theme/control_styles.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

QCoro::Task<std::optional<bool>> showElegantConfirm(QWidget* context, QString title,
                                                    QString confirmLabel,
                                                    ElegantConfirmOptions options)
{
    auto* surface = new ElegantDialogSurface(nullptr);
    const QPointer<ElegantDialogSurface> guard(surface);
    QList<QWidget*> children{ElegantDialogSurface::makeTitle(title)};
    QList<double> gaps;
    if (options.bodyWidget) {
        gaps.append(12);
        children.append(options.bodyWidget);
    } else if (!options.body.isEmpty()) {
        gaps.append(12);
        children.append(ElegantDialogSurface::makeBody(options.body));
    }
    const auto dismiss = [guard] { ElegantDialogSurface::popWith(guard, false); };
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(options.cancelLabel, dismiss);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    const auto confirm = [guard] { ElegantDialogSurface::popWith(guard, true); };
    PrimaryButton* confirmButton = ElegantDialogSurface::makePrimaryButton(confirmLabel, confirm);
    confirmButton->setObjectName(QStringLiteral("dialogConfirm"));
    gaps.append(16);
    children.append(ElegantDialogSurface::makeButtonRow({cancel, confirmButton}, {12}));
    surface->setContent(ElegantDialogSurface::makeColumn(children, gaps));
    if (options.destructive) {
        confirmButton->setButtonStyle(ButtonStyles::danger);
        surface->setMainAction(dismiss, cancel);
    } else {
        surface->setMainAction(confirm, confirmButton);
    }

    const auto value = co_await ElegantDialogSurface::run(context, surface, {});
    co_return elegantRouteValue<bool>(value);
}
