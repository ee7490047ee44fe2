#pragma once

#include "pages/contact/contact_form_content.h"

#include <QWidget>

class AuthLayout;
class ThemeProvider;

// "Get in touch" at "/contact": the contact form in the sign-in frame, with its back control;
// open to signed-out users too. A successful submission leaves the page as back does.
class ContactUsPage final : public QWidget {
    Q_OBJECT
public:
    explicit ContactUsPage(ContactFormContent::Environment environment,
                           ThemeProvider* theme = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] AuthLayout* frame() const { return m_frame; }
    [[nodiscard]] ContactFormContent* form() const { return m_form; }

private:
    AuthLayout* m_frame = nullptr;
    ContactFormContent* m_form = nullptr;
};
