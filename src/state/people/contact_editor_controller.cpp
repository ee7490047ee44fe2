#include "state/people/contact_editor_controller.h"

#include "services/net/logged_call.h"
#include "services/net/translate_error.h"
#include "state/people/people_rules.h"

#include <stdexcept>

namespace {

std::optional<QString> editorFilled(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool editorSameDays(const QList<SpecialDay>& a, const QList<SpecialDay>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].type() != b[i].type() || a[i].displayName() != b[i].displayName() ||
            PeopleRules::specialDayDate(a[i]) != PeopleRules::specialDayDate(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

ContactFormValues ContactFormValues::of(const Contact& contact)
{
    ContactFormValues values;
    values.isPrivate = contact.type() == ContactType::Private;
    values.name = contact.name();
    values.description = contact.description();
    values.email = contact.email().value_or(QString());
    values.phone = contact.phone().value_or(QString());
    values.organization = contact.organization().value_or(QString());
    values.title = contact.title().value_or(QString());
    values.tags = contact.tags().join(QStringLiteral(", "));
    values.specialDays = contact.specialDays();
    return values;
}

ContactEditorController::ContactEditorController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    if (isEditing()) {
        m_phase = Phase::loading;
    }
}

ContactEditorController::~ContactEditorController() = default;

QCoro::Task<void> ContactEditorController::load()
{
    if (!isEditing()) {
        co_return;
    }
    m_phase = Phase::loading;
    m_error.clear();
    Q_EMIT changed();
    auto outcome = co_await m_load.run([&] { return m_inputs.getContact(m_inputs.contactId); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_error = RestCall::plainText(outcome.error());
        m_phase = Phase::error;
    } else {
        m_contact = outcome.value();
        m_phase = Phase::editing;
    }
    Q_EMIT changed();
}

bool ContactEditorController::hasUnsavedChanges(const ContactFormValues& values) const
{
    if (!isEditing()) {
        return !values.name.isEmpty() || !values.description.isEmpty() || !values.email.isEmpty() ||
               !values.phone.isEmpty() || !values.organization.isEmpty() ||
               !values.title.isEmpty() || !values.tags.isEmpty() || !values.specialDays.isEmpty();
    }
    if (!m_contact) {
        return false;
    }
    const ContactFormValues stored = ContactFormValues::of(*m_contact);
    return values.name != stored.name || values.description != stored.description ||
           values.email != stored.email || values.phone != stored.phone ||
           values.organization != stored.organization || values.title != stored.title ||
           values.tags != stored.tags || values.isPrivate != stored.isPrivate ||
           !editorSameDays(values.specialDays, stored.specialDays);
}

ContactService::NewContact ContactEditorController::newContactOf(const ContactFormValues& values)
{
    ContactService::NewContact contact;
    contact.name = values.name;
    contact.description = values.description;
    contact.email = editorFilled(values.email);
    contact.phone = editorFilled(values.phone);
    contact.organization = editorFilled(values.organization);
    contact.title = editorFilled(values.title);
    contact.tags = PeopleRules::splitTags(values.tags);
    if (!values.specialDays.isEmpty()) {
        contact.specialDays = values.specialDays;
    }
    contact.type = values.isPrivate ? ContactType::Private : ContactType::Public;
    return contact;
}

ContactService::ContactUpdate ContactEditorController::updateOf(const ContactFormValues& values)
{
    ContactService::ContactUpdate update;
    update.type = values.isPrivate ? ContactType::Private : ContactType::Public;
    update.name = values.name;
    update.description = values.description;
    // Given even when empty: an emptied field travels as null and clears the stored value.
    update.email = values.email;
    update.phone = values.phone;
    update.organization = values.organization;
    update.title = values.title;
    update.clearEmptied = true;
    update.tags = PeopleRules::splitTags(values.tags);
    update.specialDays = values.specialDays;
    return update;
}

QCoro::Task<void> ContactEditorController::save(ContactFormValues values)
{
    if (m_save.isPending() || m_saved) {
        co_return;
    }
    if (!m_inputs.mayManage) {
        Q_EMIT saveFailed(QStringLiteral("You don't have permission to manage contacts."));
        co_return;
    }
    const bool editing = isEditing();
    std::optional<std::exception_ptr> failure;
    if (editing) {
        const ContactService::ContactUpdate update = updateOf(values);
        auto running =
            m_save.run([&] { return m_inputs.updateContact(m_inputs.contactId, update); });
        Q_EMIT changed();
        auto outcome = co_await std::move(running);
        if (outcome.dropped()) {
            co_return;
        }
        if (outcome.failed()) {
            failure = outcome.error();
        }
    } else {
        const ContactService::NewContact contact = newContactOf(values);
        auto running = m_save.run([&] { return m_inputs.createContact(contact); });
        Q_EMIT changed();
        auto outcome = co_await std::move(running);
        if (outcome.dropped()) {
            co_return;
        }
        if (outcome.failed()) {
            failure = outcome.error();
        }
    }
    if (failure) {
        Q_EMIT changed();
        Q_EMIT saveFailed(friendlyErrorMessage(*failure));
        co_return;
    }
    m_saved = true;
    Q_EMIT changed();
    Q_EMIT saved();
}
