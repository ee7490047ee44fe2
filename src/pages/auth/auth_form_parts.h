#pragma once

#include "theme/ui/clean_button.h"
#include "widgets/auth_layout.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

struct AppIcon;
class ElegantTextField;
class QVBoxLayout;
class QWidget;
class TextActionButton;

// The pieces every sign-in form is built from, so that the pages look and read alike.
class AuthFormParts final {
public:
    // The height of a form's main button.
    static constexpr double kButtonHeight = 48;

    struct Column {
        QWidget* widget = nullptr;
        QVBoxLayout* layout = nullptr;
    };
    // A form column made inside `page` (the frame takes it over later), its rows 16 apart.
    [[nodiscard]] static Column column(QWidget* page);
    // The sign-in frame filling `page`, which owns it.
    static AuthLayout* frame(QWidget* page, AuthLayout::Params params);
    // A footer made inside `page` holding `button` centred.
    [[nodiscard]] static QWidget* centredFooter(QWidget* page, TextActionButton* button);

    // A labelled single-line field; `obscured` hides the text behind "•" and puts a lock in
    // front. Each edit reports the whole text to `onEdited`.
    [[nodiscard]] static ElegantTextField* field(const QString& label, bool obscured,
                                                 std::function<void(const QString&)> onEdited,
                                                 QWidget* parent = nullptr);
    // Puts `icon` in front of the field's text (obscured fields get the lock by themselves).
    static void setLeadingIcon(ElegantTextField* field, const AppIcon& icon);
    // "New Password" and "Confirm Password", both obscured, reporting their edits.
    [[nodiscard]] static std::pair<ElegantTextField*, ElegantTextField*>
    newPasswordFields(std::function<void(const QString&)> onPassword,
                      std::function<void(const QString&)> onConfirmation, QWidget* parent);
    // The success notice of both password-reset screens.
    [[nodiscard]] static QString resetDoneText();
    // A form's main button, 48 high and as wide as the form.
    [[nodiscard]] static CleanButton* mainButton(const QString& text, CleanButtonVariant variant,
                                                 QWidget* parent = nullptr);
    // A text button in the accent colour ("Forgot password?", "Back to Login").
    [[nodiscard]] static TextActionButton*
    textButton(const QString& text, std::function<void()> onPressed, QWidget* parent = nullptr);
    // Enables `button` with `onPressed` when `enabled`, else disables it.
    static void enable(CleanButton* button, bool enabled, const std::function<void()>& onPressed);
    // Puts `text` in `field` unless it already shows it (keeps the cursor while typing).
    static void sync(ElegantTextField* field, const QString& text);

    AuthFormParts() = delete;
};
