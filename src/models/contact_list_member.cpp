#include "models/contact_list_member.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ContactListMember ContactListMember::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return ContactListMember({
        .id = optionalText(json, "id").value_or(QString()),
        .contactListId = optionalText(json, "contactListId").value_or(QString()),
        .contactId = optionalText(json, "contactId").value_or(QString()),
        .contact = object<Contact>(json, "contact"),
        .addedAt = strictTime(json, "addedAt"),
        .addedBy = optionalText(json, "addedBy"),
    });
}

nlohmann::ordered_json ContactListMember::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["contactListId"] = JsonWrite::text(m_f.contactListId);
    json["contactId"] = JsonWrite::text(m_f.contactId);
    json["contact"] = m_f.contact ? m_f.contact->toJson() : nlohmann::ordered_json();
    json["addedAt"] = JsonWrite::time(m_f.addedAt);
    json["addedBy"] = JsonWrite::text(m_f.addedBy);
    return json;
}
