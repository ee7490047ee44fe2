#pragma once

#include "models/user.h"
#include "state/contact/contact_form_controller.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CleanButton;
class IndeterminateSpinner;
class QBoxLayout;
class ElegantTextField;
class PrimaryButton;
class StyledTextLabel;

// The contact form without a page frame: e-mail (required), name, phone and a message, then
// "Submit" (a lead sent to the service) or "WhatsApp" (the same text handed to WhatsApp for the
// support number). Both buttons work only with a likely e-mail address and while nothing is
// being sent. A signed-in user's e-mail, name and phone fill the fields when it opens.
class ContactFormContent final : public QWidget {
    Q_OBJECT
public:
    // What the route builder hands the form.
    struct Environment {
        // Sends the lead; null: a controller of the form's own.
        std::unique_ptr<ContactFormController> controller;
        // The signed-in user, whose e-mail, name and phone fill the fields.
        std::optional<User> user;
        // Hands an address to the outside browser; true when it was taken (empty: never taken).
        std::function<bool(const QUrl& url)> openExternal;
    };

    // `onSent` is called after a successful submission (the settings page closes itself).
    explicit ContactFormContent(Environment environment = {}, std::function<void()> onSent = {},
                                QWidget* parent = nullptr);

    // A trimmed text that is not empty and has the form "x@y.z" without blanks.
    [[nodiscard]] static bool isLikelyEmail(const QString& text);

    [[nodiscard]] ElegantTextField* emailField() const { return m_email; }
    [[nodiscard]] ElegantTextField* nameField() const { return m_name; }
    [[nodiscard]] ElegantTextField* phoneField() const { return m_phone; }
    [[nodiscard]] ElegantTextField* messageField() const { return m_message; }
    [[nodiscard]] PrimaryButton* submitButton() const { return m_submit; }
    [[nodiscard]] CleanButton* whatsAppButton() const { return m_whatsApp; }
    // Empty while there is no error.
    [[nodiscard]] QString errorText() const { return m_errorText; }
    // WhatsApp above Submit, as on a form narrower than 340 logical pixels.
    [[nodiscard]] bool buttonsStacked() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshButtons();
    void placeSubmitting();
    void setError(const QString& text);
    void submit();
    void sendWhatsApp();

    std::unique_ptr<ContactFormController> m_controller;
    std::function<bool(const QUrl&)> m_openExternal;
    std::function<void()> m_onSent;
    ElegantTextField* m_email = nullptr;
    ElegantTextField* m_name = nullptr;
    ElegantTextField* m_phone = nullptr;
    ElegantTextField* m_message = nullptr;
    QWidget* m_errorBox = nullptr;
    StyledTextLabel* m_errorLabel = nullptr;
    QWidget* m_buttons = nullptr;
    QBoxLayout* m_buttonRow = nullptr;
    PrimaryButton* m_submit = nullptr;
    IndeterminateSpinner* m_submitting = nullptr;
    CleanButton* m_whatsApp = nullptr;
    QString m_errorText;
};
