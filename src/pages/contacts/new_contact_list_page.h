#pragma once

#include "models/contact_list.h"
#include "state/people/new_contact_list_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class ElegantTextField;
class PrimaryButton;
namespace PeopleParts {
class FieldFocus;
}

// The page at "/contact-lists/new": visibility (Private first), a name, an optional description
// and optional tags. A save goes to "/contacts" without a toast; leaving with typed text asks
// first.
class NewContactListPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<NewContactListController> controller;
        std::function<void(const QString& location)> go;
    };

    explicit NewContactListPage(Environment environment, QWidget* parent = nullptr);
    ~NewContactListPage() override;

    [[nodiscard]] NewContactListController* controller() const { return m_controller.get(); }
    [[nodiscard]] ElegantTextField* nameField() const { return m_name; }
    [[nodiscard]] ElegantTextField* descriptionField() const { return m_description; }
    [[nodiscard]] ElegantTextField* tagsField() const { return m_tags; }
    [[nodiscard]] ContactListType visibility() const { return m_type; }
    void setVisibility(ContactListType type);
    [[nodiscard]] bool hasUnsavedChanges() const;

    QCoro::Task<void> save();
    QCoro::Task<void> handleBackPress();

Q_SIGNALS:
    void fieldFocusChanged(bool focused);

private:
    void refreshSaving();
    void dismissKeyboard();
    void leave();

    std::unique_ptr<NewContactListController> m_controller;
    Environment m_env;
    ElegantTextField* m_name = nullptr;
    ElegantTextField* m_description = nullptr;
    ElegantTextField* m_tags = nullptr;
    QWidget* m_segments = nullptr;
    PrimaryButton* m_saveButton = nullptr;
    ContactListType m_type = ContactListType::Private;
    PeopleParts::FieldFocus* m_focus = nullptr;
};
