#include "theme/ui/elegant_time_picker.h"

#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

#include <QLocale>
#include <QPointer>
#include <QTimeEdit>

QCoro::Task<std::optional<QTime>> showElegantTimePicker(QWidget* context, QTime initial,
                                                        QString helpText)
{
    auto* surface = new ElegantDialogSurface(nullptr, 320);
    const QPointer<ElegantDialogSurface> guard(surface);
    auto* edit = new QTimeEdit(initial.isValid() ? initial : QTime(9, 0));
    edit->setObjectName(QStringLiteral("timePickerField"));
    edit->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    edit->setDisplayFormat(QStringLiteral("h:mm AP"));
    edit->setAccessibleName(helpText);
    edit->setMinimumHeight(40);
    QFont font = edit->font();
    font.setPixelSize(18);
    edit->setFont(font);
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(
        QStringLiteral("Cancel"), [guard] { ElegantDialogSurface::popWith(guard, false); });
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    const auto confirm = [guard] { ElegantDialogSurface::popWith(guard, true); };
    PrimaryButton* ok = ElegantDialogSurface::makePrimaryButton(QStringLiteral("OK"), confirm);
    ok->setObjectName(QStringLiteral("timePickerOk"));
    surface->setContent(
        ElegantDialogSurface::makeColumn({ElegantDialogSurface::makeTitle(helpText), edit,
                                          ElegantDialogSurface::makeButtonRow({cancel, ok}, {12})},
                                         {12, 16}));
    surface->setMainAction(confirm, edit);
    // The field dies with the surface: its time is read when OK is pressed.
    auto picked = std::make_shared<QTime>(edit->time());
    QObject::connect(edit, &QTimeEdit::timeChanged, edit,
                     [picked](const QTime& time) { *picked = time; });
    auto running = ElegantDialogSurface::run(context, surface, {});
    const auto value = co_await std::move(running);
    if (!value || !value->toBool()) {
        co_return std::nullopt;
    }
    co_return *picked;
}
