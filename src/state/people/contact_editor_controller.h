#pragma once

#include "models/contact.h"
#include "models/special_day.h"
#include "services/net/request_scope.h"
#include "state/domain_services/contact_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// What the contact form holds: the texts as typed, the visibility switch and the special days.
struct ContactFormValues {
    bool isPrivate = false;
    QString name;
    QString description;
    QString email;
    QString phone;
    QString organization;
    QString title;
    QString tags;
    QList<SpecialDay> specialDays;

    // The form filled from a stored contact (tags joined with ", ").
    [[nodiscard]] static ContactFormValues of(const Contact& contact);
};

// The state of the new-contact and the edit-contact pages: in editing mode it first reads the
// contact and keeps it as the reference for change detection. Saving sends one request at a
// time. A new contact leaves out the empty optional texts; an edit always sends the tags and the
// special days, never the metadata or the WhatsApp number, and sends an emptied e-mail, phone,
// organization or title as null so the stored value is cleared. Changed special days count as
// a change even when their number stays.
//
// Lifetime: owned by the page. Destroying it cancels the read or the save in flight; nothing is
// announced after. UI thread only.
class ContactEditorController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, editing };

    struct Inputs {
        // Empty for a new contact.
        QString contactId;
        std::function<QCoro::Task<Contact>(QString id)> getContact;
        std::function<QCoro::Task<Contact>(ContactService::NewContact values)> createContact;
        std::function<QCoro::Task<Contact>(QString id, ContactService::ContactUpdate update)>
            updateContact;
        // Inside a team workspace: whether the member may write contacts.
        bool mayManage = true;
    };

    explicit ContactEditorController(Inputs inputs, QObject* parent = nullptr);
    ~ContactEditorController() override;

    [[nodiscard]] bool isEditing() const { return !m_inputs.contactId.isEmpty(); }
    [[nodiscard]] const QString& contactId() const { return m_inputs.contactId; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] const std::optional<Contact>& contact() const { return m_contact; }
    [[nodiscard]] bool isSaving() const { return m_save.isPending() || m_saved; }
    [[nodiscard]] bool mayManage() const { return m_inputs.mayManage; }

    // Editing: reads the contact. New: nothing.
    QCoro::Task<void> load();
    // New: any text typed (blanks count) or a special day added; the switch does not count.
    // Edit: any difference from the loaded contact (texts compared untrimmed).
    [[nodiscard]] bool hasUnsavedChanges(const ContactFormValues& values) const;
    // Sends the form (checked by the page first); nothing while a save runs or after one
    // succeeded. Announces saved() or saveFailed().
    QCoro::Task<void> save(ContactFormValues values);

    [[nodiscard]] static ContactService::NewContact newContactOf(const ContactFormValues& values);
    [[nodiscard]] static ContactService::ContactUpdate updateOf(const ContactFormValues& values);

Q_SIGNALS:
    void changed();
    void saved();
    // The toast's message (the title is the page's).
    void saveFailed(const QString& message);

private:
    Inputs m_inputs;
    Phase m_phase = Phase::editing;
    QString m_error;
    std::optional<Contact> m_contact;
    bool m_saved = false;
    PendingRequest m_load;
    PendingRequest m_save;
};
