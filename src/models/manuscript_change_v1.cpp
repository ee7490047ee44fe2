#include "models/manuscript_change_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// Indexed by the enumeration value.
constexpr std::array<const char*, 5> kOperationNames{"add", "replace", "retitle", "remove",
                                                     "reorder"};

} // namespace

std::optional<ManuscriptChangeOperation>
manuscriptChangeOperationFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kOperationNames.size(); ++i) {
        if (*text == QLatin1String(kOperationNames[i])) {
            return ManuscriptChangeOperation(i);
        }
    }
    return std::nullopt;
}

QString wireString(ManuscriptChangeOperation operation)
{
    return QLatin1String(kOperationNames.at(std::size_t(operation)));
}

QString enumText(ManuscriptChangeOperation operation)
{
    return QLatin1String("ManuscriptChangeOperation.") + wireString(operation);
}

std::optional<ManuscriptChangeV1> ManuscriptChangeV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    const auto operation = manuscriptChangeOperationFromWire(optionalText(json, "operation"));
    auto summary = optionalText(json, "summary");
    if (!operation || !summary) {
        return std::nullopt;
    }
    return ManuscriptChangeV1({
        .operation = *operation,
        .summary = std::move(*summary),
        .slug = optionalText(json, "slug"),
        .chapterTitle = optionalText(json, "chapterTitle"),
        .newTitle = optionalText(json, "newTitle"),
        .toIndex = JsonRead::truncatedNumber(json, "toIndex"),
        .body = optionalText(json, "body"),
    });
}

nlohmann::ordered_json ManuscriptChangeV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["operation"] = JsonWrite::text(wireString(m_f.operation));
    json["summary"] = JsonWrite::text(m_f.summary);
    if (m_f.slug) {
        json["slug"] = JsonWrite::text(*m_f.slug);
    }
    if (m_f.chapterTitle) {
        json["chapterTitle"] = JsonWrite::text(*m_f.chapterTitle);
    }
    if (m_f.newTitle) {
        json["newTitle"] = JsonWrite::text(*m_f.newTitle);
    }
    if (m_f.toIndex) {
        json["toIndex"] = *m_f.toIndex;
    }
    if (m_f.body) {
        json["body"] = JsonWrite::text(*m_f.body);
    }
    return json;
}
