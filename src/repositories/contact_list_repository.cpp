#include "repositories/contact_list_repository.h"

#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kContactListRepository{lcPeople, "ContactListRepository"};

QString listPath(const QString& id)
{
    return QStringLiteral("/contact-lists/") + Conventions::pathSegment(id);
}

QString membersPath(const QString& listId)
{
    return listPath(listId) + QStringLiteral("/members");
}

// Kept out of the coroutines: GCC 12 miscompiles a braced JSON initializer inside one
// ("array used as initializer").
Json memberBody(const QString& contactId)
{
    return Json{{"contactId", JsonWrite::text(contactId)}};
}

Json bulkBody(const QStringList& contactIds)
{
    return Json{{"contactIds", JsonWrite::textList(contactIds)}};
}

} // namespace

ContactListRepository::ContactListRepository(DioClient& client)
    : m_client(&client)
{
}

template <class T>
QCoro::Task<PaginatedResponse<T>>
ContactListRepository::page(std::function<QString()> path, PaginationParams request,
                            std::optional<QString> search, QString failure)
{
    return RestCall::json(
        *m_client, kContactListRepository.repository(failure),
        [path, request, search] {
            HttpRequest get = HttpRequest::get(path());
            get.query = Conventions::pageQuery(request, search);
            return get;
        },
        [request](const Json& body) {
            if (!Conventions::statusEnvelope(body)) {
                return Conventions::emptyPage<T>(request);
            }
            return Conventions::extractedPage<T>(body, request);
        });
}

QCoro::Task<void> ContactListRepository::send(std::function<HttpRequest()> build, QString failure)
{
    return RestCall::send(*m_client, kContactListRepository.repository(failure), std::move(build));
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListRepository::getMyContactLists(PaginationParams request, std::optional<QString> search)
{
    return page<ContactList>([] { return QStringLiteral("/contact-lists/mine"); }, request,
                             std::move(search), QStringLiteral("Error getting my contact lists"));
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListRepository::getPublicContactLists(PaginationParams request,
                                             std::optional<QString> search)
{
    return page<ContactList>([] { return QStringLiteral("/contact-lists/public"); }, request,
                             std::move(search),
                             QStringLiteral("Error getting public contact lists"));
}

QCoro::Task<PaginatedResponse<ContactList>>
ContactListRepository::getCombinedContactLists(PaginationParams request,
                                               std::optional<QString> search)
{
    return page<ContactList>([] { return QStringLiteral("/contact-lists/combined"); }, request,
                             std::move(search),
                             QStringLiteral("Error getting combined contact lists"));
}

QCoro::Task<ContactList> ContactListRepository::getContactList(QString id)
{
    return RestCall::json(
        *m_client, kContactListRepository.repository(QStringLiteral("Error getting contact list")),
        [id] { return HttpRequest::get(listPath(id)); },
        [](const Json& body) { return ContactList::fromJson(body); });
}

QCoro::Task<ContactList>
ContactListRepository::createContactList(ContactListType type, QString name,
                                         std::optional<QString> description,
                                         std::optional<QStringList> tags)
{
    Json body = Json::object();
    body["type"] = JsonWrite::text(wireText(type));
    body["name"] = JsonWrite::text(name.trimmed());
    if (description && !description->isEmpty()) {
        body["description"] = JsonWrite::text(description->trimmed());
    }
    if (tags && !tags->isEmpty()) {
        body["tags"] = JsonWrite::textList(*tags);
    }
    return RestCall::json(
        *m_client, kContactListRepository.repository(QStringLiteral("Error creating contact list")),
        HttpRequest::post(QStringLiteral("/contact-lists"), std::move(body)),
        [](const Json& reply) { return ContactList::fromJson(reply); });
}

QCoro::Task<void> ContactListRepository::deleteContactList(QString id)
{
    return send([id] { return HttpRequest::del(listPath(id)); },
                QStringLiteral("Error deleting contact list"));
}

QCoro::Task<PaginatedResponse<ContactListMember>>
ContactListRepository::getContactListMembers(QString listId, PaginationParams request,
                                             std::optional<QString> search)
{
    return page<ContactListMember>([listId] { return membersPath(listId); }, request,
                                   std::move(search),
                                   QStringLiteral("Error getting contact list members"));
}

QCoro::Task<ContactListMember> ContactListRepository::addContactToList(QString listId,
                                                                       QString contactId)
{
    return RestCall::json(
        *m_client,
        kContactListRepository.repository(QStringLiteral("Error adding contact to list")),
        [listId, contactId] {
            return HttpRequest::post(membersPath(listId), memberBody(contactId));
        },
        [](const Json& body) { return ContactListMember::fromJson(body); });
}

QCoro::Task<void> ContactListRepository::removeContactFromList(QString listId, QString contactId)
{
    return send(
        [listId, contactId] {
            return HttpRequest::del(membersPath(listId) + QLatin1Char('/') +
                                    Conventions::pathSegment(contactId));
        },
        QStringLiteral("Error removing contact from list"));
}

QCoro::Task<void> ContactListRepository::addContactsToListBulk(QString listId,
                                                               QStringList contactIds)
{
    return send(
        [listId, contactIds] {
            return HttpRequest::post(membersPath(listId) + QStringLiteral("/bulk"),
                                     bulkBody(contactIds));
        },
        QStringLiteral("Error bulk-adding contacts to list"));
}

QCoro::Task<void> ContactListRepository::removeContactsFromListBulk(QString listId,
                                                                    QStringList contactIds)
{
    return send(
        [listId, contactIds] {
            return HttpRequest::post(membersPath(listId) + QStringLiteral("/bulk/remove"),
                                     bulkBody(contactIds));
        },
        QStringLiteral("Error bulk-removing contacts from list"));
}
