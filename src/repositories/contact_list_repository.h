#pragma once

#include "models/contact_list.h"
#include "models/contact_list_member.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"
#include "services/net/http_request.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

class DioClient;

// Contact lists and their members: pages of own, public and combined lists, one list, create
// and delete, the members page, and adding and removing members one at a time or in bulk.
// Every failure is logged once and rethrown unchanged (callers read the HTTP status of the bulk
// operations to fall back to single requests); a page reply that is not a success is the empty
// page. Holds only the client; the client must outlive every call.
class ContactListRepository final {
public:
    explicit ContactListRepository(DioClient& client);

    [[nodiscard]] QCoro::Task<PaginatedResponse<ContactList>>
    getMyContactLists(PaginationParams request, std::optional<QString> search = std::nullopt);
    [[nodiscard]] QCoro::Task<PaginatedResponse<ContactList>>
    getPublicContactLists(PaginationParams request, std::optional<QString> search = std::nullopt);
    [[nodiscard]] QCoro::Task<PaginatedResponse<ContactList>>
    getCombinedContactLists(PaginationParams request, std::optional<QString> search = std::nullopt);

    // No status is tested; the body must be an object (ContactList reads "data" itself).
    [[nodiscard]] QCoro::Task<ContactList> getContactList(QString id);
    // Body "type", "name" (trimmed), then "description" (trimmed) and "tags" when given and not
    // empty.
    [[nodiscard]] QCoro::Task<ContactList>
    createContactList(ContactListType type, QString name,
                      std::optional<QString> description = std::nullopt,
                      std::optional<QStringList> tags = std::nullopt);
    [[nodiscard]] QCoro::Task<void> deleteContactList(QString id);

    [[nodiscard]] QCoro::Task<PaginatedResponse<ContactListMember>>
    getContactListMembers(QString listId, PaginationParams request,
                          std::optional<QString> search = std::nullopt);
    // The member is read from the top-level keys of the body (no "data" is taken).
    [[nodiscard]] QCoro::Task<ContactListMember> addContactToList(QString listId,
                                                                  QString contactId);
    [[nodiscard]] QCoro::Task<void> removeContactFromList(QString listId, QString contactId);
    [[nodiscard]] QCoro::Task<void> addContactsToListBulk(QString listId, QStringList contactIds);
    [[nodiscard]] QCoro::Task<void> removeContactsFromListBulk(QString listId,
                                                               QStringList contactIds);

private:
    template <class T>
    [[nodiscard]] QCoro::Task<PaginatedResponse<T>>
    page(std::function<QString()> path, PaginationParams request, std::optional<QString> search,
         QString failure);
    // Builds the request inside the failure handling, so a refused id is logged like any
    // other failure; the body of the reply is not read.
    [[nodiscard]] QCoro::Task<void> send(std::function<HttpRequest()> build, QString failure);

    DioClient* m_client;
};
