#pragma once

#include "pages/contact/contact_form_content.h"

#include <QWidget>

#include <functional>

class AppScaffold;
class ContactFormContent;

// "Contact us" of the settings: the contact form in a column at most 600 wide. A successful
// submission closes the page when `onClose` is given.
class SettingsContactPage final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsContactPage(ContactFormContent::Environment environment = {},
                                 std::function<void()> onClose = {}, QWidget* parent = nullptr);

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] ContactFormContent* form() const { return m_form; }

private:
    AppScaffold* m_scaffold = nullptr;
    ContactFormContent* m_form = nullptr;
};
