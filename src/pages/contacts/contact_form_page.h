#pragma once

#include "state/people/contact_editor_controller.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/primary_button.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class ElegantTextField;
class PageStates;
class ScreenFrame;
namespace PeopleParts {
class FieldFocus;
}

// The contact form of "/contacts/new" and "/contacts/:id/edit": visibility, name, description,
// e-mail, phone, organization, title, tags and the special days, checked only on save. A new
// contact closes after its toast; an edit closes with true (its page pop value) after a save and
// false when left without one. Leaving with unsaved input asks first.
class ContactFormPage : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<ContactEditorController> controller;
        // Goes to a location when there is nothing to pop back to.
        std::function<void(const QString& location)> go;
    };

    explicit ContactFormPage(Environment environment, QWidget* parent = nullptr);
    ~ContactFormPage() override;

    [[nodiscard]] ContactEditorController* controller() const { return m_controller.get(); }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] ContactFormValues values() const;
    [[nodiscard]] ElegantTextField* field(const QString& objectName) const;
    [[nodiscard]] ElegantSwitch* typeSwitch() const { return m_switch; }
    [[nodiscard]] const QList<SpecialDay>& specialDays() const { return m_days; }
    void addSpecialDay(SpecialDay day);
    void removeSpecialDay(int index);

    QCoro::Task<void> saveContact();
    QCoro::Task<void> handleBackPress();
    QCoro::Task<void> askForSpecialDay();

Q_SIGNALS:
    void fieldFocusChanged(bool focused);

private:
    [[nodiscard]] QWidget* buildForm();
    void rebuildDays();
    void refreshSaving();
    void fill(const ContactFormValues& values);
    void dismissKeyboard();
    void navigateBack(std::optional<bool> result);
    [[nodiscard]] bool validateAll();

    std::unique_ptr<ContactEditorController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    QList<ElegantTextField*> m_fields;
    QPointer<ElegantSwitch> m_switch;
    QPointer<QWidget> m_switchIcon;
    QPointer<QVBoxLayout> m_daysColumn;
    QPointer<PrimaryButton> m_saveButton;
    QList<SpecialDay> m_days;
    bool m_filled = false;
    PeopleParts::FieldFocus* m_focus = nullptr;
    bool m_left = false;
};

// "/contacts/new": the form of a new contact.
class NewContactPage final : public ContactFormPage {
    Q_OBJECT
public:
    using ContactFormPage::ContactFormPage;
};

// "/contacts/:id/edit": the form filled from the stored contact.
class EditContactPage final : public ContactFormPage {
    Q_OBJECT
public:
    using ContactFormPage::ContactFormPage;
};
