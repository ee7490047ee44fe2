#include "repositories/contact_repository.h"

#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kContactRepository{lcPeople, "ContactRepository"};

Contact contactOf(const Json& body)
{
    return Contact::fromJson(Conventions::unwrappedPayload(body));
}

QString contactPath(const QString& id)
{
    return QStringLiteral("/contacts/") + Conventions::pathSegment(id);
}

Json specialDaysJson(const QList<SpecialDay>& days)
{
    Json list = Json::array();
    for (const SpecialDay& day : days) {
        list.push_back(day.toJson());
    }
    return list;
}

void putTrimmedIfFilled(Json& body, const char* key, const std::optional<QString>& value)
{
    if (value && !value->isEmpty()) {
        body[key] = JsonWrite::text(value->trimmed());
    }
}

void putTrimmedIfGiven(Json& body, const char* key, const std::optional<QString>& value,
                       bool emptyAsNull = false)
{
    if (!value) {
        return;
    }
    const QString trimmed = value->trimmed();
    if (emptyAsNull && trimmed.isEmpty()) {
        body[key] = nullptr;
        return;
    }
    body[key] = JsonWrite::text(trimmed);
}

Json createBody(const ContactRepository::NewContact& values)
{
    Json body = Json::object();
    body["type"] = JsonWrite::text(wireText(values.type));
    body["name"] = JsonWrite::text(values.name.trimmed());
    body["description"] = JsonWrite::text(values.description.trimmed());
    putTrimmedIfFilled(body, "email", values.email);
    putTrimmedIfFilled(body, "phone", values.phone);
    putTrimmedIfFilled(body, "organization", values.organization);
    putTrimmedIfFilled(body, "title", values.title);
    if (!values.tags.isEmpty()) {
        body["tags"] = JsonWrite::textList(values.tags);
    }
    if (values.specialDays && !values.specialDays->isEmpty()) {
        body["specialDays"] = specialDaysJson(*values.specialDays);
    }
    return body;
}

Json updateBody(const ContactRepository::ContactChanges& changes)
{
    Json body = Json::object();
    if (changes.type) {
        body["type"] = JsonWrite::text(wireText(*changes.type));
    }
    putTrimmedIfGiven(body, "name", changes.name);
    putTrimmedIfGiven(body, "description", changes.description);
    putTrimmedIfGiven(body, "email", changes.email, changes.clearEmptied);
    putTrimmedIfGiven(body, "phone", changes.phone, changes.clearEmptied);
    putTrimmedIfGiven(body, "organization", changes.organization, changes.clearEmptied);
    putTrimmedIfGiven(body, "title", changes.title, changes.clearEmptied);
    if (changes.tags) {
        body["tags"] = JsonWrite::textList(*changes.tags);
    }
    if (changes.metadata) {
        body["metadata"] = changes.metadata->json();
    }
    if (changes.specialDays) {
        body["specialDays"] = specialDaysJson(*changes.specialDays);
    }
    return body;
}

} // namespace

ContactRepository::ContactRepository(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<PaginatedResponse<Contact>>
ContactRepository::getMyContacts(PaginationParams request, std::optional<QString> search)
{
    return page(QStringLiteral("/contacts/mine"), request, std::move(search),
                QStringLiteral("Error getting my contacts"));
}

QCoro::Task<PaginatedResponse<Contact>>
ContactRepository::getPublicContacts(PaginationParams request, std::optional<QString> search)
{
    return page(QStringLiteral("/contacts/public"), request, std::move(search),
                QStringLiteral("Error getting public contacts"));
}

QCoro::Task<PaginatedResponse<Contact>>
ContactRepository::getCombinedContacts(PaginationParams request, std::optional<QString> search)
{
    return page(QStringLiteral("/contacts/combined"), request, std::move(search),
                QStringLiteral("Error getting combined contacts"));
}

QCoro::Task<PaginatedResponse<Contact>> ContactRepository::page(QString path,
                                                                PaginationParams request,
                                                                std::optional<QString> search,
                                                                QString failure)
{
    HttpRequest get = HttpRequest::get(path);
    get.query = Conventions::pageQuery(request, search);
    return RestCall::json(*m_client, kContactRepository.repository(failure), std::move(get),
                          [request](const Json& body) {
                              if (!Conventions::statusEnvelope(body)) {
                                  return Conventions::emptyPage<Contact>(request);
                              }
                              return Conventions::extractedPage<Contact>(body, request);
                          });
}

QCoro::Task<Contact> ContactRepository::getContact(QString id)
{
    return RestCall::json(
        *m_client, kContactRepository.repository(QStringLiteral("Error getting contact")),
        [id] { return HttpRequest::get(contactPath(id)); }, contactOf);
}

QCoro::Task<Contact> ContactRepository::createContact(NewContact values)
{
    return RestCall::json(
        *m_client, kContactRepository.repository(QStringLiteral("Error creating contact")),
        HttpRequest::post(QStringLiteral("/contacts"), createBody(values)), contactOf);
}

QCoro::Task<Contact> ContactRepository::updateContact(QString id, ContactChanges changes)
{
    return RestCall::json(
        *m_client, kContactRepository.repository(QStringLiteral("Error updating contact")),
        [id, changes] { return HttpRequest::put(contactPath(id), updateBody(changes)); },
        contactOf);
}

QCoro::Task<void> ContactRepository::deleteContact(QString id)
{
    return RestCall::send(*m_client,
                          kContactRepository.repository(QStringLiteral("Error deleting contact")),
                          [id] { return HttpRequest::del(contactPath(id)); });
}
