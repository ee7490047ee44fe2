#include "state/contact_service.h"

#include "repositories/contact_repository.h"
#include "services/data_cache.h"
#include "services/dio_client.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/contact_validation.h"

#include <exception>
#include <stdexcept>

namespace {

// The repository holds only the client, so each call makes its own over the current shared
// client.
ContactRepository contactServiceRepository()
{
    return ContactRepository(DioClient::instance());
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

void contactServiceLog(const char* what, const std::exception_ptr& failure)
{
    consolePrint(QStringLiteral("[ContactService] ") + QLatin1String(what) +
                 AsyncErrors::describe(failure));
}

} // namespace

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getMyContacts(PaginationParams request, std::optional<QString> search) const
{
    std::exception_ptr failure;
    try {
        ContactRepository repository = contactServiceRepository();
        auto page = co_await repository.getMyContacts(request, search);
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    contactServiceLog("Failed to get my contacts: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getPublicContacts(PaginationParams request, std::optional<QString> search) const
{
    std::exception_ptr failure;
    try {
        ContactRepository repository = contactServiceRepository();
        auto page = co_await repository.getPublicContacts(request, search);
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    contactServiceLog("Failed to get public contacts: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getCombinedContacts(PaginationParams request, std::optional<QString> search) const
{
    std::exception_ptr failure;
    try {
        ContactRepository repository = contactServiceRepository();
        const std::optional<QString> trimmed = contactServiceTrimmed(search);
        auto page = co_await repository.getCombinedContacts(request, trimmed);
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    contactServiceLog("Error getting combined contacts: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<Contact> ContactService::getContact(QString id) const
{
    std::exception_ptr failure;
    try {
        ContactRepository repository = contactServiceRepository();
        const QString trimmed = contactServiceRequiredId(id);
        auto contact = co_await repository.getContact(trimmed);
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
        ContactRepository repository = contactServiceRepository();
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
        auto contact = co_await repository.updateContact(trimmed, changes);
        co_return contact;
    } catch (...) {
        failure = std::current_exception();
    }
    consolePrint(QStringLiteral("[ContactService] Error updating contact: ") +
                 AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}

QCoro::Task<Contact> ContactService::createContact(NewContact values) const
{
    std::exception_ptr failure;
    try {
        ContactRepository repository = contactServiceRepository();
        const QString name = values.name.trimmed();
        if (name.isEmpty()) {
            throw std::invalid_argument("Contact name cannot be empty");
        }
        const QString description = values.description.trimmed();
        if (description.isEmpty()) {
            throw std::invalid_argument("Contact description cannot be empty");
        }
        contactServiceCheckEmail(values.email);
        ContactRepository::NewContact contact;
        contact.type = values.type;
        contact.name = name;
        contact.description = description;
        contact.email = contactServiceTrimmed(values.email);
        contact.phone = contactServiceTrimmed(values.phone);
        contact.organization = contactServiceTrimmed(values.organization);
        contact.title = contactServiceTrimmed(values.title);
        contact.tags = contactServiceTidyTags(values.tags);
        contact.specialDays = values.specialDays;
        auto created = co_await repository.createContact(contact);
        co_return created;
    } catch (...) {
        failure = std::current_exception();
    }
    contactServiceLog("Error creating contact: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<void> ContactService::deleteContact(QString id) const
{
    std::exception_ptr failure;
    try {
        ContactRepository repository = contactServiceRepository();
        const QString trimmed = contactServiceRequiredId(id);
        co_await repository.deleteContact(trimmed);
        DataCache::clear(QString::fromLatin1(kCombinedCacheKey));
        DataCache::clear(QString::fromLatin1(kPublicCacheKey));
        DataCache::clear(QString::fromLatin1(kPrivateCacheKey));
        DataCache::clear(QString::fromLatin1(kContactCachePrefix) + trimmed);
        consolePrint(QStringLiteral("[ContactService] Cleared contact caches after deletion"));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    contactServiceLog("Error deleting contact: ", failure);
    std::rethrow_exception(failure);
}
