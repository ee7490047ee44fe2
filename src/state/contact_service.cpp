#include "state/contact_service.h"

#include "repositories/contact_repository.h"
#include "services/dio_client.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/contact_validation.h"

#include <exception>
#include <stdexcept>

namespace {

ContactRepository& contactServiceRepository()
{
    static ContactRepository repository(DioClient::instance());
    return repository;
}

QString contactServiceRequiredId(const QString& id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty()) {
        throw std::invalid_argument("Contact ID cannot be empty");
    }
    return trimmed;
}

void contactServiceCheckEmail(const std::optional<QString>& email)
{
    if (email && !email->isEmpty() && !isValidRecipientEmail(*email)) {
        throw std::invalid_argument("Invalid email format");
    }
}

std::optional<QString> contactServiceTrimmed(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    return text->trimmed();
}

QStringList contactServiceTidyTags(const QStringList& tags)
{
    QStringList kept;
    for (const QString& tag : tags) {
        const QString trimmed = tag.trimmed();
        if (!trimmed.isEmpty()) {
            kept.append(trimmed);
        }
    }
    return kept;
}

} // namespace

QCoro::Task<Contact> ContactService::getContact(QString id) const
{
    std::exception_ptr failure;
    try {
        const QString trimmed = contactServiceRequiredId(id);
        auto contact = co_await contactServiceRepository().getContact(trimmed);
        co_return contact;
    } catch (...) {
        failure = std::current_exception();
    }
    consolePrint(QStringLiteral("[ContactService] Error getting contact: ") +
                 AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}

QCoro::Task<Contact> ContactService::updateContact(QString id, ContactUpdate update) const
{
    std::exception_ptr failure;
    try {
        const QString trimmed = contactServiceRequiredId(id);
        if (update.name && update.name->trimmed().isEmpty()) {
            throw std::invalid_argument("Contact name cannot be empty");
        }
        if (update.description && update.description->trimmed().isEmpty()) {
            throw std::invalid_argument("Contact description cannot be empty");
        }
        contactServiceCheckEmail(update.email);
        ContactRepository::ContactChanges changes;
        changes.type = update.type;
        changes.name = contactServiceTrimmed(update.name);
        changes.description = contactServiceTrimmed(update.description);
        changes.email = contactServiceTrimmed(update.email);
        changes.phone = contactServiceTrimmed(update.phone);
        changes.organization = contactServiceTrimmed(update.organization);
        changes.title = contactServiceTrimmed(update.title);
        if (update.tags) {
            changes.tags = contactServiceTidyTags(*update.tags);
        }
        changes.metadata = update.metadata;
        changes.specialDays = update.specialDays;
        auto contact = co_await contactServiceRepository().updateContact(trimmed, changes);
        co_return contact;
    } catch (...) {
        failure = std::current_exception();
    }
    consolePrint(QStringLiteral("[ContactService] Error updating contact: ") +
                 AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}
