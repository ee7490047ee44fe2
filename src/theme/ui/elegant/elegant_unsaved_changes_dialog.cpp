#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"

#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

QCoro::Task<std::optional<UnsavedChangesChoice>>
showElegantUnsavedChanges(QWidget* context, QString message, QString title)
{
    auto* surface = new ElegantDialogSurface(nullptr);
    const QPointer<ElegantDialogSurface> guard(surface);
    const auto choose = [guard](UnsavedChangesChoice choice) {
        return
            [guard, choice] { ElegantDialogSurface::popWith(guard, QVariant::fromValue(choice)); };
    };
    QWidget* discard = ElegantDialogSurface::makeSecondaryButton(
        QStringLiteral("Discard"), choose(UnsavedChangesChoice::discard));
    discard->setObjectName(QStringLiteral("dialogDiscard"));
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(
        QStringLiteral("Cancel"), choose(UnsavedChangesChoice::cancel));
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    const auto save = choose(UnsavedChangesChoice::save);
    PrimaryButton* saveButton =
        ElegantDialogSurface::makePrimaryButton(QStringLiteral("Save"), save);
    saveButton->setObjectName(QStringLiteral("dialogSave"));
    surface->setContent(ElegantDialogSurface::makeColumn(
        {ElegantDialogSurface::makeTitle(title), ElegantDialogSurface::makeBody(message),
         ElegantDialogSurface::makeButtonRow({discard, cancel, saveButton}, {8, 8})},
        {8, 16}));
    surface->setMainAction(save, saveButton);

    ElegantRoute::Options options;
    options.countsAsModal = false;
    const auto value = co_await ElegantDialogSurface::run(context, surface, options);
    co_return elegantRouteValue<UnsavedChangesChoice>(value);
}
