#include "state/domain_services/contact_service.h"

#include "repositories/contact_repository.h"
#include "services/net/dio_client.h"
#include "services/net/rest_call.h"
#include "services/stores/data_cache.h"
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

// Runs call (which checks its input and calls the repository it is given) over a repository of
// its own, which lives until the call ends; a failure is logged with failure and passed on.
template <class Call> auto contactServiceCall(RestCall::FailureLine failure, Call call)
{
    using Result = std::invoke_result_t<Call&, ContactRepository&>;
    return RestCall::guarded(std::move(failure), [call]() -> Result {
        ContactRepository repository = contactServiceRepository();
        auto task = call(repository);
        co_return co_await std::move(task);
    });
}

} // namespace

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getMyContacts(PaginationParams request, std::optional<QString> search) const
{
    return contactServiceCall(kContactService.line(QStringLiteral("Failed to get my contacts: ")),
                              [request, search](ContactRepository& repository) {
                                  return repository.getMyContacts(request, search);
                              });
}

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getPublicContacts(PaginationParams request, std::optional<QString> search) const
{
    return contactServiceCall(
        kContactService.line(QStringLiteral("Failed to get public contacts: ")),
        [request, search](ContactRepository& repository) {
            return repository.getPublicContacts(request, search);
        });
}

QCoro::Task<PaginatedResponse<Contact>>
ContactService::getCombinedContacts(PaginationParams request, std::optional<QString> search) const
{
    return contactServiceCall(
        kContactService.line(QStringLiteral("Error getting combined contacts: ")),
        [request, search](ContactRepository& repository) {
            return repository.getCombinedContacts(request, contactServiceTrimmed(search));
        });
}

QCoro::Task<Contact> ContactService::getContact(QString id) const
{
    return contactServiceCall(kContactService.line(QStringLiteral("Error getting contact: ")),
                              [id](ContactRepository& repository) {
                                  return repository.getContact(contactServiceRequiredId(id));
                              });
}

QCoro::Task<Contact> ContactService::updateContact(QString id, ContactUpdate update) const
{
    return contactServiceCall(
        kContactService.line(QStringLiteral("Error updating contact: ")),
        [id, update](ContactRepository& repository) {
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
            changes.clearEmptied = update.clearEmptied;
            return repository.updateContact(trimmed, changes);
        });
}

QCoro::Task<Contact> ContactService::createContact(NewContact values) const
{
    return contactServiceCall(kContactService.line(QStringLiteral("Error creating contact: ")),
                              [values](ContactRepository& repository) {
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
                                  return repository.createContact(contact);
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
