#include "models/brand_kit.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Text when present (else a type error), parsed leniently: unparsable gives fallback.
Timestamp lenientlyParsed(const Json& json, const char* key, const Timestamp& fallback)
{
    const std::optional<QString> text = JsonRead::optionalText(json, key);
    if (!text) {
        return fallback;
    }
    return Timestamp::parseIso8601(*text).value_or(fallback);
}

std::optional<QStringList> optionalTextList(const Json& json, const char* key)
{
    if (!JsonRead::find(json, key)) {
        return std::nullopt;
    }
    return JsonRead::textList(json, key);
}

void putIfPresent(Json& json, const char* key, const std::optional<QString>& value)
{
    if (value) {
        json[key] = JsonWrite::text(*value);
    }
}

} // namespace

BrandKit BrandKit::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const Timestamp now = Timestamp::now();
    return BrandKit({
        .id = strictText(json, "id"),
        .userId = strictText(json, "userId"),
        .name = strictText(json, "name"),
        .isDefault = strictFlag(json, "isDefault"),
        .logoFileId = optionalText(json, "logoFileId"),
        .monogramFileId = optionalText(json, "monogramFileId"),
        .letterheadTemplateFileId = optionalText(json, "letterheadTemplateFileId"),
        .deckTemplateFileId = optionalText(json, "deckTemplateFileId"),
        .watermarkFileId = optionalText(json, "watermarkFileId"),
        .fontFileIds = optionalTextList(json, "fontFileIds"),
        .brandColors = JsonObject::strictCopyOf(json, "brandColors"),
        .bodyFont = optionalText(json, "bodyFont"),
        .headingFont = optionalText(json, "headingFont"),
        .legalFooter = optionalText(json, "legalFooter"),
        .houseTone = optionalText(json, "houseTone"),
        .fontLicenseAttested = optionalFlag(json, "fontLicenseAttested"),
        .designLanguage = optionalText(json, "designLanguage"),
        .status = strictText(json, "status", QStringLiteral("ACTIVE")),
        .createdAt = lenientlyParsed(json, "createdAt", now),
        .updatedAt = lenientlyParsed(json, "updatedAt", now),
    });
}

Json BrandKit::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::text(m_f.id);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["name"] = JsonWrite::text(m_f.name);
    json["isDefault"] = m_f.isDefault;
    putIfPresent(json, "logoFileId", m_f.logoFileId);
    putIfPresent(json, "monogramFileId", m_f.monogramFileId);
    putIfPresent(json, "letterheadTemplateFileId", m_f.letterheadTemplateFileId);
    putIfPresent(json, "deckTemplateFileId", m_f.deckTemplateFileId);
    putIfPresent(json, "watermarkFileId", m_f.watermarkFileId);
    if (m_f.fontFileIds) {
        json["fontFileIds"] = JsonWrite::textList(*m_f.fontFileIds);
    }
    if (m_f.brandColors) {
        json["brandColors"] = m_f.brandColors->json();
    }
    putIfPresent(json, "bodyFont", m_f.bodyFont);
    putIfPresent(json, "headingFont", m_f.headingFont);
    putIfPresent(json, "legalFooter", m_f.legalFooter);
    putIfPresent(json, "houseTone", m_f.houseTone);
    if (m_f.fontLicenseAttested) {
        json["fontLicenseAttested"] = *m_f.fontLicenseAttested;
    }
    putIfPresent(json, "designLanguage", m_f.designLanguage);
    json["status"] = JsonWrite::text(m_f.status);
    json["createdAt"] = JsonWrite::time(m_f.createdAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    return json;
}
