#include "state/contact_list_service.h"

#include "repositories/contact_list_repository.h"
#include "services/dio_exception.h"
#include "utils/async_errors.h"
#include "utils/console.h"

#include <exception>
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

void contactListLog(const char* what, const std::exception_ptr& failure)
{
    consolePrint(QStringLiteral("[ContactListService] ") + QLatin1String(what) +
                 AsyncErrors::describe(failure));
}

// The HTTP status of a failure that says the service has no bulk call, else none.
std::optional<int> contactListBulkUnavailable(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status && (*status == 404 || *status == 405)) {
            return status;
        }
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

ContactListService::ContactListService(ContactListRepository& repository)
    : m_repository(&repository)
{
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListService::getMyContactLists(PaginationParams request, std::optional<QString> search)
{
    std::exception_ptr failure;
    try {
        auto page = co_await m_repository->getMyContactLists(request, contactListTrimmed(search));
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error getting my contact lists: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListService::getPublicContactLists(PaginationParams request, std::optional<QString> search)
{
    std::exception_ptr failure;
    try {
        auto page =
            co_await m_repository->getPublicContactLists(request, contactListTrimmed(search));
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error getting public contact lists: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListService::getCombinedContactLists(PaginationParams request,
                                            std::optional<QString> search)
{
    std::exception_ptr failure;
    try {
        auto page =
            co_await m_repository->getCombinedContactLists(request, contactListTrimmed(search));
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error getting combined contact lists: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<ContactList> ContactListService::getContactList(QString listId)
{
    std::exception_ptr failure;
    try {
        const QString id = contactListRequiredListId(listId);
        auto list = co_await m_repository->getContactList(id);
        co_return list;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error getting contact list: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<PaginatedResponse<ContactListMember>>
ContactListService::getContactListMembers(QString listId, PaginationParams request,
                                          std::optional<QString> search)
{
    std::exception_ptr failure;
    try {
        const QString id = contactListRequiredListId(listId);
        auto page =
            co_await m_repository->getContactListMembers(id, request, contactListTrimmed(search));
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error getting contact list members: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<ContactList> ContactListService::createContactList(ContactListType type, QString name,
                                                               std::optional<QString> description,
                                                               std::optional<QStringList> tags)
{
    std::exception_ptr failure;
    try {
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
        auto list = co_await m_repository->createContactList(
            type, trimmedName, contactListTrimmed(description), keptTags);
        co_return list;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error creating contact list: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<ContactListMember> ContactListService::addContactToList(QString listId,
                                                                    QString contactId)
{
    std::exception_ptr failure;
    try {
        const QString list = contactListRequiredListId(listId);
        const QString contact = contactListRequiredContactId(contactId);
        auto member = co_await m_repository->addContactToList(list, contact);
        co_return member;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error adding contact to list: ", failure);
    std::rethrow_exception(failure);
}

QCoro::Task<void> ContactListService::removeContactFromList(QString listId, QString contactId)
{
    std::exception_ptr failure;
    try {
        const QString list = contactListRequiredListId(listId);
        const QString contact = contactListRequiredContactId(contactId);
        co_await m_repository->removeContactFromList(list, contact);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error removing contact from list: ", failure);
    std::rethrow_exception(failure);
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
    std::exception_ptr failure;
    try {
        const QString list = contactListRequiredListId(listId);
        QStringList ids;
        for (const QString& id : contactIds) {
            if (!id.trimmed().isEmpty()) {
                ids.append(id.trimmed());
            }
        }
        if (ids.isEmpty()) {
            throw std::invalid_argument("At least one contact ID is required");
        }
        std::exception_ptr bulkFailure;
        try {
            if (adding) {
                co_await m_repository->addContactsToListBulk(list, ids);
            } else {
                co_await m_repository->removeContactsFromListBulk(list, ids);
            }
        } catch (...) {
            bulkFailure = std::current_exception();
        }
        if (bulkFailure) {
            const std::optional<int> status = contactListBulkUnavailable(bulkFailure);
            if (!status) {
                std::rethrow_exception(bulkFailure);
            }
            consolePrint(
                (adding ? QStringLiteral("[ContactListService] Bulk add not available (status ")
                        : QStringLiteral(
                              "[ContactListService] Bulk remove not available (status ")) +
                QString::number(*status) +
                (adding ? QStringLiteral("). Falling back to sequential adds.")
                        : QStringLiteral("). Falling back to sequential removes.")));
            for (const QString& id : ids) {
                if (adding) {
                    co_await m_repository->addContactToList(list, id);
                } else {
                    co_await m_repository->removeContactFromList(list, id);
                }
            }
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog(adding ? "Error bulk adding contacts to list: "
                          : "Error bulk removing contacts from list: ",
                   failure);
    std::rethrow_exception(failure);
}

QCoro::Task<void> ContactListService::deleteContactList(QString listId)
{
    std::exception_ptr failure;
    try {
        const QString list = contactListRequiredListId(listId);
        co_await m_repository->deleteContactList(list);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    contactListLog("Error deleting contact list: ", failure);
    std::rethrow_exception(failure);
}
