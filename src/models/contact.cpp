#include "models/contact.h"

#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The object elements under key of the metadata. Anything but absent, null or a list of
// objects gives an empty list and a debug line, so a page asking for the details never fails.
QList<JsonObject> detailList(const std::optional<JsonObject>& metadata, const char* key,
                             const QString& contactId)
{
    const Json* value = metadata ? metadata->find(key) : nullptr;
    if (!value) {
        return {};
    }
    bool wellFormed = value->is_array();
    if (wellFormed) {
        for (const Json& element : *value) {
            if (!element.is_object()) {
                wellFormed = false;
                break;
            }
        }
    }
    if (!wellFormed) {
        debugPrint(lcPeople(),
                   QStringLiteral("[Contact] %1: metadata \"%2\" is not a list of objects; "
                                  "shown as empty")
                       .arg(contactId, QString::fromUtf8(key)));
        return {};
    }
    QList<JsonObject> result;
    result.reserve(qsizetype(value->size()));
    for (const Json& element : *value) {
        result.append(JsonObject(element));
    }
    return result;
}

bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

ContactType contactTypeFromWire(const QString& text)
{
    return text == u"PRIVATE" ? ContactType::Private : ContactType::Public;
}

QString wireText(ContactType value)
{
    return value == ContactType::Private ? QStringLiteral("PRIVATE") : QStringLiteral("PUBLIC");
}

QString enumText(ContactType value)
{
    return QStringLiteral("ContactType.") + wireText(value);
}

Contact::Contact(Fields fields)
    : m_f(std::move(fields))
    , m_socialProfiles(detailList(m_f.metadata, "socialProfiles", m_f.id))
    , m_websites(detailList(m_f.metadata, "websites", m_f.id))
    , m_addresses(detailList(m_f.metadata, "addresses", m_f.id))
    , m_additionalEmails(detailList(m_f.metadata, "additionalEmails", m_f.id))
    , m_additionalPhones(detailList(m_f.metadata, "additionalPhones", m_f.id))
{
}

Contact Contact::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return Contact({
        .id = requiredText(json, "id"),
        .ownerId = optionalText(json, "ownerId"),
        .createdBy = optionalText(json, "createdBy"),
        .type = contactTypeFromWire(optionalText(json, "type").value_or(QString())),
        .name = requiredText(json, "name"),
        .description = optionalText(json, "description").value_or(QString()),
        .email = optionalText(json, "email"),
        .phone = optionalText(json, "phone"),
        .whatsappCc = optionalText(json, "whatsappCc"),
        .whatsapp = optionalText(json, "whatsapp"),
        .organization = optionalText(json, "organization"),
        .title = optionalText(json, "title"),
        .tags = textList(json, "tags"),
        .metadata = JsonObject::strictCopyOf(json, "metadata"),
        .recordStatus = recordStatusFromWire(
            optionalText(json, "recordStatus").value_or(QStringLiteral("active"))),
        .createdAt = strictTime(json, "createdAt"),
        .updatedAt = strictTime(json, "updatedAt"),
        .lists = objectList<ContactListInfo>(json, "lists"),
        .specialDays = objectList<SpecialDay>(json, "specialDays"),
    });
}

nlohmann::ordered_json Contact::toJson() const
{
    auto specialDays = Json::array();
    for (const SpecialDay& day : m_f.specialDays) {
        specialDays.push_back(day.toJson());
    }
    auto json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["ownerId"] = JsonWrite::text(m_f.ownerId);
    json["createdBy"] = JsonWrite::text(m_f.createdBy);
    json["type"] = JsonWrite::text(wireText(m_f.type));
    json["name"] = JsonWrite::text(m_f.name);
    json["description"] = JsonWrite::text(m_f.description);
    json["email"] = JsonWrite::text(m_f.email);
    json["phone"] = JsonWrite::text(m_f.phone);
    json["whatsappCc"] = JsonWrite::text(m_f.whatsappCc);
    json["whatsapp"] = JsonWrite::text(m_f.whatsapp);
    json["organization"] = JsonWrite::text(m_f.organization);
    json["title"] = JsonWrite::text(m_f.title);
    json["tags"] = JsonWrite::textList(m_f.tags);
    json["metadata"] = m_f.metadata ? m_f.metadata->json() : Json();
    json["recordStatus"] = JsonWrite::text(wireText(m_f.recordStatus));
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    json["specialDays"] = std::move(specialDays);
    return json;
}

std::optional<QString> Contact::fullWhatsapp() const
{
    if (!hasText(m_f.whatsapp)) {
        return std::nullopt;
    }
    if (hasText(m_f.whatsappCc)) {
        return *m_f.whatsappCc + u' ' + *m_f.whatsapp;
    }
    return m_f.whatsapp;
}

QString Contact::displayTitle() const
{
    if (hasText(m_f.title)) {
        if (hasText(m_f.organization)) {
            return *m_f.title + QStringLiteral(" at ") + *m_f.organization;
        }
        return *m_f.title;
    }
    return m_f.organization.value_or(QString());
}

QString Contact::contactInfo() const
{
    QStringList parts;
    if (hasText(m_f.email)) {
        parts.append(*m_f.email);
    }
    if (hasText(m_f.phone)) {
        parts.append(*m_f.phone);
    }
    return parts.join(QStringLiteral(" \u2022 "));
}
