#include "pages/auth/auth_form_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The password character of the program's fields (U+2022).
constexpr int kBullet = 0x2022;
constexpr double kLeadingIconSize = 18;

} // namespace

AuthFormParts::Column AuthFormParts::column(QWidget* page)
{
    // Made inside the page so that every control reads the page's zoom from the start.
    Column column;
    column.widget = new QWidget(page);
    column.layout = new QVBoxLayout(column.widget);
    column.layout->setContentsMargins(0, 0, 0, 0);
    column.layout->setSpacing(ZoomScope::pxi(page, 16));
    return column;
}

AuthLayout* AuthFormParts::frame(QWidget* page, AuthLayout::Params params)
{
    auto* frame = new AuthLayout(std::move(params), page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

QWidget* AuthFormParts::centredFooter(QWidget* page, TextActionButton* button)
{
    auto* footer = new QWidget(page);
    auto* row = new QVBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button, 0, Qt::AlignHCenter);
    return footer;
}

ElegantTextField* AuthFormParts::field(const QString& label, bool obscured,
                                       std::function<void(const QString&)> onEdited,
                                       QWidget* parent)
{
    auto* field = new ElegantTextField(parent);
    field->setLabelText(label);
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    if (line && obscured) {
        line->setEchoMode(QLineEdit::Password);
        // A style sheet replaces the palette's transparent base, so it names it again.
        line->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; "
                                           "lineedit-password-character: %1; }")
                                .arg(kBullet));
        setLeadingIcon(field, AppIcons::lock);
    }
    if (onEdited) {
        QObject::connect(field, &ElegantTextField::textEdited, field, std::move(onEdited));
    }
    return field;
}

void AuthFormParts::setLeadingIcon(ElegantTextField* field, const AppIcon& icon)
{
    field->setPrefix(new LineIconView(icon, kLeadingIconSize, [](const QWidget* context) {
        return AppTheme::txtTertiary(context);
    }));
}

std::pair<ElegantTextField*, ElegantTextField*>
AuthFormParts::newPasswordFields(std::function<void(const QString&)> onPassword,
                                 std::function<void(const QString&)> onConfirmation,
                                 QWidget* parent)
{
    return {field(QObject::tr("New Password"), true, std::move(onPassword), parent),
            field(QObject::tr("Confirm Password"), true, std::move(onConfirmation), parent)};
}

QString AuthFormParts::resetDoneText()
{
    return QObject::tr("Your password has been successfully reset! You can now log in with your "
                       "new password.");
}

CleanButton* AuthFormParts::mainButton(const QString& text, CleanButtonVariant variant,
                                       QWidget* parent)
{
    auto* button = new CleanButton(text, variant, {}, parent);
    button->setAccessibleName(text);
    button->setFixedHeight(ZoomScope::pxi(button, kButtonHeight));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

TextActionButton* AuthFormParts::textButton(const QString& text, std::function<void()> onPressed,
                                            QWidget* parent)
{
    auto* button = new TextActionButton(
        text, AppTheme::labelMedium,
        [](const QWidget* context) {
            return AppTheme::accentText(context, AppTheme::tokens(context).accent);
        },
        std::move(onPressed), parent);
    button->setAccessibleName(text);
    return button;
}

void AuthFormParts::enable(CleanButton* button, bool enabled,
                           const std::function<void()>& onPressed)
{
    button->setOnPressed(enabled ? onPressed : std::function<void()>());
}

void AuthFormParts::sync(ElegantTextField* field, const QString& text)
{
    if (field->text() != text) {
        field->setText(text);
    }
}
