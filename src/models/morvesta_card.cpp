#include "models/morvesta_card.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

MorvestaCard MorvestaCard::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const Timestamp now = Timestamp::now();
    return MorvestaCard({
        .id = strictText(json, "id"),
        .cardId = strictText(json, "cardId"),
        .leaderId = optionalText(json, "leaderId"),
        .supportLink = strictText(json, "supportLink"),
        .qrCode = strictText(json, "qrCode"),
        .qrCodeDataUrl = optionalText(json, "qrCodeDataUrl"),
        .isActive = strictFlag(json, "isActive", true),
        .createdAt = strictTime(json, "createdAt").value_or(now),
        .updatedAt = strictTime(json, "updatedAt").value_or(now),
        .leader = object<MorvestaCardLeaderInfo>(json, "leader"),
    });
}

nlohmann::ordered_json MorvestaCard::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["cardId"] = JsonWrite::text(m_f.cardId);
    json["leaderId"] = JsonWrite::text(m_f.leaderId);
    json["supportLink"] = JsonWrite::text(m_f.supportLink);
    json["qrCode"] = JsonWrite::text(m_f.qrCode);
    json["qrCodeDataUrl"] = JsonWrite::text(m_f.qrCodeDataUrl);
    json["isActive"] = m_f.isActive;
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}
