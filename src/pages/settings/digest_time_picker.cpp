#include "pages/settings/digest_time_picker.h"

#include "pages/auth/auth_form_parts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant_picker_surface.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QTimeEdit>

namespace {

constexpr double kMinWidth = 280;
constexpr double kMaxWidth = 340;

void popFrom(QWidget* widget, const QVariant& value = {})
{
    if (ElegantRoute* route = ElegantRoute::of(widget)) {
        route->pop(value);
    }
}

} // namespace

QCoro::Task<std::optional<QTime>> showDigestTimePicker(QWidget* context, QTime initial,
                                                       QString title)
{
    auto* surface =
        new ElegantPickerSurface(kMinWidth, kMaxWidth, ElegantPickerSurface::kUnbounded);
    auto* content = new PaddedBox(Qt::Vertical, QMarginsF(24, 20, 24, 16), 16);
    content->box()->addWidget(new StyledTextLabel(
        title, AppTheme::headlineSmall, [](const QWidget* w) { return AppTheme::txtPrimary(w); }));

    auto* edit = new QTimeEdit(initial);
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    edit->setDisplayFormat(format);
    edit->setAccessibleName(title);
    edit->setFont(AppTheme::headlineMedium.font());
    content->box()->addWidget(edit);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    const QPointer<QWidget> guard(surface);
    const QPointer<QTimeEdit> editGuard(edit);
    row->addWidget(
        AuthFormParts::textButton(QStringLiteral("Cancel"), [guard] { popFrom(guard); }));
    auto* ok = new PrimaryButton(QStringLiteral("OK"), [guard, editGuard] {
        if (editGuard) {
            popFrom(guard, QVariant::fromValue(editGuard->time()));
        }
    });
    ok->setAccessibleName(QStringLiteral("OK"));
    row->addWidget(ok);
    content->box()->addWidget(buttons);
    surface->setContent(content);

    ElegantRoute* route = ElegantRoute::open(context, surface, ElegantRoute::Options{});
    if (!route) {
        co_return std::nullopt;
    }
    edit->setFocus(Qt::OtherFocusReason);
    const std::optional<QVariant> value = co_await route->result();
    if (!value || !value->canConvert<QTime>()) {
        co_return std::nullopt;
    }
    co_return value->toTime();
}
