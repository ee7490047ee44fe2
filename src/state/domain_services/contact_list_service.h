#pragma once

#include "models/contact_list.h"
#include "models/contact_list_member.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

class ContactListRepository;

// Contact lists and their members as the pages use them, over the repository given at
// construction (which must outlive every call). Ids are trimmed; a blank list id fails with
// "Contact list ID cannot be empty", a blank contact id with "Contact ID cannot be empty".
// Every failure is logged ("[ContactListService] ...") and passed on.
class ContactListService final {
public:
    explicit ContactListService(ContactListRepository& repository);

    [[nodiscard]] QCoro::Task<PaginatedResponse<ContactList>>
    getMyContactLists(PaginationParams request, std::optional<QString> search = std::nullopt);
    [[nodiscard]] QCoro::Task<PaginatedResponse<ContactList>>
    getPublicContactLists(PaginationParams request, std::optional<QString> search = std::nullopt);
    [[nodiscard]] QCoro::Task<PaginatedResponse<ContactList>>
    getCombinedContactLists(PaginationParams request, std::optional<QString> search = std::nullopt);
    [[nodiscard]] QCoro::Task<ContactList> getContactList(QString listId);
    [[nodiscard]] QCoro::Task<PaginatedResponse<ContactListMember>>
    getContactListMembers(QString listId, PaginationParams request,
                          std::optional<QString> search = std::nullopt);
    // The name must not be blank ("Contact list name cannot be empty"); blank tags are dropped.
    [[nodiscard]] QCoro::Task<ContactList>
    createContactList(ContactListType type, QString name,
                      std::optional<QString> description = std::nullopt,
                      std::optional<QStringList> tags = std::nullopt);
    [[nodiscard]] QCoro::Task<ContactListMember> addContactToList(QString listId,
                                                                  QString contactId);
    [[nodiscard]] QCoro::Task<void> removeContactFromList(QString listId, QString contactId);
    // One bulk request for the non-blank ids ("At least one contact ID is required" when none is
    // left); where the service has no bulk call (404 or 405), one request per id, in order,
    // stopping at the first failure.
    [[nodiscard]] QCoro::Task<void> addContactsToListBulk(QString listId, QStringList contactIds);
    [[nodiscard]] QCoro::Task<void> removeContactsFromListBulk(QString listId,
                                                               QStringList contactIds);
    [[nodiscard]] QCoro::Task<void> deleteContactList(QString listId);

private:
    [[nodiscard]] QCoro::Task<void> bulk(QString listId, QStringList contactIds, bool adding);

    ContactListRepository* m_repository;
};
