#include "state/domain_services/contact_list_service.h"

#include "repositories/contact_list_repository.h"
#include "services/net/dio_exception.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <stdexcept>

namespace {

QString contactListRequiredListId(const QString& id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty()) {
        throw std::invalid_argument("Contact list ID cannot be empty");
    }
    return trimmed;
}

QString contactListRequiredContactId(const QString& id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty()) {
        throw std::invalid_argument("Contact ID cannot be empty");
    }
    return trimmed;
}

std::optional<QString> contactListTrimmed(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

constexpr RestCall::Origin kContactListService{lcPeople, "ContactListService"};

RestCall::FailureLine contactListFailure(const char* what)
{
    return kContactListService.line(QLatin1String(what));
}

// The HTTP status of a failure that says the service has no bulk call, else none.
std::optional<int> contactListBulkUnavailable(const DioException& error)
{
    const std::optional<int> status = error.statusCode();
    if (status && (*status == 404 || *status == 405)) {
        return status;
    }
    return std::nullopt;
}

QStringList contactListKeptIds(const QStringList& contactIds)
{
    QStringList ids;
    for (const QString& id : contactIds) {
        if (!id.trimmed().isEmpty()) {
            ids.append(id.trimmed());
        }
    }
    return ids;
}

} // namespace

ContactListService::ContactListService(ContactListRepository& repository)
    : m_repository(&repository)
{
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListService::getMyContactLists(PaginationParams request, std::optional<QString> search)
{
    return RestCall::guarded(contactListFailure("Error getting my contact lists: "),
                             m_repository->getMyContactLists(request, contactListTrimmed(search)));
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListService::getPublicContactLists(PaginationParams request, std::optional<QString> search)
{
    return RestCall::guarded(
        contactListFailure("Error getting public contact lists: "),
        m_repository->getPublicContactLists(request, contactListTrimmed(search)));
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListService::getCombinedContactLists(PaginationParams request, std::optional<QString> search)
{
    return RestCall::guarded(
        contactListFailure("Error getting combined contact lists: "),
        m_repository->getCombinedContactLists(request, contactListTrimmed(search)));
}

QCoro::Task<ContactList> ContactListService::getContactList(QString listId)
{
    return RestCall::guarded(contactListFailure("Error getting contact list: "),
                             [repository = m_repository, listId]() -> QCoro::Task<ContactList> {
                                 auto list =
                                     repository->getContactList(contactListRequiredListId(listId));
                                 co_return co_await std::move(list);
                             });
}

QCoro::Task<PaginatedResponse<ContactListMember>>
ContactListService::getContactListMembers(QString listId, PaginationParams request,
                                          std::optional<QString> search)
{
    return RestCall::guarded(contactListFailure("Error getting contact list members: "),
                             [repository = m_repository, listId, request,
                              search]() -> QCoro::Task<PaginatedResponse<ContactListMember>> {
                                 const QString id = contactListRequiredListId(listId);
                                 auto page = repository->getContactListMembers(
                                     id, request, contactListTrimmed(search));
                                 co_return co_await std::move(page);
                             });
}

QCoro::Task<ContactList> ContactListService::createContactList(ContactListType type, QString name,
                                                               std::optional<QString> description,
                                                               std::optional<QStringList> tags)
{
    return RestCall::guarded(
        contactListFailure("Error creating contact list: "),
        [repository = m_repository, type, name, description, tags]() -> QCoro::Task<ContactList> {
            const QString trimmedName = name.trimmed();
            if (trimmedName.isEmpty()) {
                throw std::invalid_argument("Contact list name cannot be empty");
            }
            std::optional<QStringList> keptTags;
            if (tags) {
                QStringList kept;
                for (const QString& tag : *tags) {
                    if (!tag.trimmed().isEmpty()) {
                        kept.append(tag.trimmed());
                    }
                }
                keptTags = kept;
            }
            auto list = repository->createContactList(type, trimmedName,
                                                      contactListTrimmed(description), keptTags);
            co_return co_await std::move(list);
        });
}

QCoro::Task<ContactListMember> ContactListService::addContactToList(QString listId,
                                                                    QString contactId)
{
    return RestCall::guarded(
        contactListFailure("Error adding contact to list: "),
        [repository = m_repository, listId, contactId]() -> QCoro::Task<ContactListMember> {
            const QString list = contactListRequiredListId(listId);
            const QString contact = contactListRequiredContactId(contactId);
            auto member = repository->addContactToList(list, contact);
            co_return co_await std::move(member);
        });
}

QCoro::Task<void> ContactListService::removeContactFromList(QString listId, QString contactId)
{
    return RestCall::guarded(contactListFailure("Error removing contact from list: "),
                             [repository = m_repository, listId, contactId]() -> QCoro::Task<void> {
                                 const QString list = contactListRequiredListId(listId);
                                 const QString contact = contactListRequiredContactId(contactId);
                                 auto removing = repository->removeContactFromList(list, contact);
                                 co_await std::move(removing);
                             });
}

QCoro::Task<void> ContactListService::addContactsToListBulk(QString listId, QStringList contactIds)
{
    return bulk(std::move(listId), std::move(contactIds), true);
}

QCoro::Task<void> ContactListService::removeContactsFromListBulk(QString listId,
                                                                 QStringList contactIds)
{
    return bulk(std::move(listId), std::move(contactIds), false);
}

QCoro::Task<void> ContactListService::bulk(QString listId, QStringList contactIds, bool adding)
{
    const auto run = [repository = m_repository, listId, contactIds,
                      adding]() -> QCoro::Task<void> {
        const QString list = contactListRequiredListId(listId);
        const QStringList ids = contactListKeptIds(contactIds);
        if (ids.isEmpty()) {
            throw std::invalid_argument("At least one contact ID is required");
        }
        std::optional<int> unavailable;
        try {
            auto sending = adding ? repository->addContactsToListBulk(list, ids)
                                  : repository->removeContactsFromListBulk(list, ids);
            co_await std::move(sending);
        } catch (const DioException& error) {
            unavailable = contactListBulkUnavailable(error);
            if (!unavailable) {
                throw;
            }
        }
        if (!unavailable) {
            co_return;
        }
        consolePrint(
            lcPeople(),
            (adding ? QStringLiteral("[ContactListService] Bulk add not available (status ")
                    : QStringLiteral("[ContactListService] Bulk remove not available (status ")) +
                QString::number(*unavailable) +
                (adding ? QStringLiteral("). Falling back to sequential adds.")
                        : QStringLiteral("). Falling back to sequential removes.")));
        for (const QString& id : ids) {
            if (adding) {
                auto one = repository->addContactToList(list, id);
                co_await std::move(one);
            } else {
                auto one = repository->removeContactFromList(list, id);
                co_await std::move(one);
            }
        }
    };
    return RestCall::guarded(contactListFailure(adding
                                                    ? "Error bulk adding contacts to list: "
                                                    : "Error bulk removing contacts from list: "),
                             run);
}

QCoro::Task<void> ContactListService::deleteContactList(QString listId)
{
    return RestCall::guarded(contactListFailure("Error deleting contact list: "),
                             [repository = m_repository, listId]() -> QCoro::Task<void> {
                                 auto deleting = repository->deleteContactList(
                                     contactListRequiredListId(listId));
                                 co_await std::move(deleting);
                             });
}
