#include "state/contact_service.h"

#include "repositories/contact_repository.h"
#include "services/data_cache.h"
#include "services/dio_client.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/contact_validation.h"
#include "utils/log_categories.h"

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

constexpr RestCall::Origin kContactService{lcPeople, "ContactService"};

} // namespace

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getMyContacts(PaginationParams request, std::optional<QString> search) const
{
    return RestCall::guarded(kContactService.line(QStringLiteral("Failed to get my contacts: ")),
                             [request, search]() -> QCoro::Task<PaginatedResponse<Contact>> {
                                 ContactRepository repository = contactServiceRepository();
                                 auto page = repository.getMyContacts(request, search);
                                 co_return co_await std::move(page);
                             });
}

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getPublicContacts(PaginationParams request, std::optional<QString> search) const
{
    return RestCall::guarded(
        kContactService.line(QStringLiteral("Failed to get public contacts: ")),
        [request, search]() -> QCoro::Task<PaginatedResponse<Contact>> {
            ContactRepository repository = contactServiceRepository();
            auto page = repository.getPublicContacts(request, search);
            co_return co_await std::move(page);
        });
}

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getCombinedContacts(PaginationParams request, std::optional<QString> search) const
{
    return RestCall::guarded(
        kContactService.line(QStringLiteral("Error getting combined contacts: ")),
        [request, search]() -> QCoro::Task<PaginatedResponse<Contact>> {
            ContactRepository repository = contactServiceRepository();
            auto page = repository.getCombinedContacts(request, contactServiceTrimmed(search));
            co_return co_await std::move(page);
        });
}

QCoro::Task<Contact> ContactService::getContact(QString id) const
{
    return RestCall::guarded(kContactService.line(QStringLiteral("Error getting contact: ")),
                             [id]() -> QCoro::Task<Contact> {
                                 ContactRepository repository = contactServiceRepository();
                                 auto contact = repository.getContact(contactServiceRequiredId(id));
                                 co_return co_await std::move(contact);
                             });
}

QCoro::Task<Contact> ContactService::updateContact(QString id, ContactUpdate update) const
{
    return RestCall::guarded(
        kContactService.line(QStringLiteral("Error updating contact: ")),
        [id, update]() -> QCoro::Task<Contact> {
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
            auto contact = repository.updateContact(trimmed, changes);
            co_return co_await std::move(contact);
        });
}

QCoro::Task<Contact> ContactService::createContact(NewContact values) const
{
    return RestCall::guarded(kContactService.line(QStringLiteral("Error creating contact: ")),
                             [values]() -> QCoro::Task<Contact> {
                                 ContactRepository repository = contactServiceRepository();
                                 const QString name = values.name.trimmed();
                                 if (name.isEmpty()) {
                                     throw std::invalid_argument("Contact name cannot be empty");
                                 }
                                 const QString description = values.description.trimmed();
                                 if (description.isEmpty()) {
                                     throw std::invalid_argument(
                                         "Contact description cannot be empty");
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
                                 auto created = repository.createContact(contact);
                                 co_return co_await std::move(created);
                             });
}

QCoro::Task<void> ContactService::deleteContact(QString id) const
{
    return RestCall::guarded(
        kContactService.line(QStringLiteral("Error deleting contact: ")),
        [id]() -> QCoro::Task<void> {
            ContactRepository repository = contactServiceRepository();
            const QString trimmed = contactServiceRequiredId(id);
            auto deleting = repository.deleteContact(trimmed);
            co_await std::move(deleting);
            DataCache::clear(QString::fromLatin1(kCombinedCacheKey));
            DataCache::clear(QString::fromLatin1(kPublicCacheKey));
            DataCache::clear(QString::fromLatin1(kPrivateCacheKey));
            DataCache::clear(QString::fromLatin1(kContactCachePrefix) + trimmed);
            consolePrint(lcPeople(),
                         QStringLiteral("[ContactService] Cleared contact caches after deletion"));
        });
}
