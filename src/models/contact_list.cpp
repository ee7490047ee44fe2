#include "models/contact_list.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

ContactList readList(const Json& json)
{
    using namespace JsonRead;
    return ContactList({
        .id = strictText(json, "id"),
        .ownerId = optionalText(json, "ownerId"),
        .createdBy = optionalText(json, "createdBy"),
        .type = contactListTypeFromWire(optionalText(json, "type").value_or(QString())),
        .name = strictText(json, "name"),
        .description = optionalText(json, "description"),
        .tags = textList(json, "tags"),
        .metadata = JsonObject::strictCopyOf(json, "metadata"),
        .memberCount = strictInt(json, "memberCount", 0),
        .recordStatus = recordStatusFromWire(
            optionalText(json, "recordStatus").value_or(QStringLiteral("active"))),
        .createdAt = strictTime(json, "createdAt"),
        .updatedAt = strictTime(json, "updatedAt"),
    });
}

} // namespace

ContactListType contactListTypeFromWire(const QString& text)
{
    return text.compare(u"PUBLIC", Qt::CaseInsensitive) == 0 ? ContactListType::Public
                                                             : ContactListType::Private;
}

QString wireText(ContactListType value)
{
    return value == ContactListType::Public ? QStringLiteral("PUBLIC") : QStringLiteral("PRIVATE");
}

QString enumText(ContactListType value)
{
    return QStringLiteral("ContactListType.") + wireText(value);
}

ContactList ContactList::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    if (const Json* data = JsonRead::lenientObject(json, "data")) {
        std::optional<ContactList> inner;
        JsonRead::readNested("data", [&] { inner.emplace(readList(*data)); });
        return *std::move(inner);
    }
    return readList(json);
}

nlohmann::ordered_json ContactList::toJson() const
{
    auto json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["ownerId"] = JsonWrite::text(m_f.ownerId);
    json["createdBy"] = JsonWrite::text(m_f.createdBy);
    json["type"] = JsonWrite::text(wireText(m_f.type));
    json["name"] = JsonWrite::text(m_f.name);
    json["description"] = JsonWrite::text(m_f.description);
    json["tags"] = JsonWrite::textList(m_f.tags);
    json["metadata"] = m_f.metadata ? m_f.metadata->json() : Json();
    json["memberCount"] = m_f.memberCount;
    json["recordStatus"] = JsonWrite::text(wireText(m_f.recordStatus));
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}

QString ContactList::memberCountText() const
{
    if (m_f.memberCount == 0) {
        return QStringLiteral("No contacts");
    }
    if (m_f.memberCount == 1) {
        return QStringLiteral("1 contact");
    }
    return QStringLiteral("%1 contacts").arg(m_f.memberCount);
}
