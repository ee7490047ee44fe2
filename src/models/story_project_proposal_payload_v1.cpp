#include "models/story_project_proposal_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// Indexed by the enumeration value.
constexpr std::array<const char*, 4> kWorkKindNames{"comic", "book", "story", "course"};

} // namespace

StoryWorkKind storyWorkKindFromWire(const std::optional<QString>& text)
{
    if (text) {
        for (std::size_t i = 0; i < kWorkKindNames.size(); ++i) {
            if (*text == QLatin1String(kWorkKindNames[i])) {
                return StoryWorkKind(i);
            }
        }
    }
    return StoryWorkKind::story;
}

QString wireString(StoryWorkKind kind)
{
    return QLatin1String(kWorkKindNames.at(std::size_t(kind)));
}

QString enumText(StoryWorkKind kind)
{
    return QLatin1String("StoryWorkKind.") + wireString(kind);
}

std::optional<StoryProjectProposalPayloadV1>
StoryProjectProposalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto proposalId = optionalText(json, "proposalId");
    auto title = optionalText(json, "title");
    if (!proposalId || !title) {
        return std::nullopt;
    }
    return StoryProjectProposalPayloadV1({
        .proposalId = std::move(*proposalId),
        .workKind = storyWorkKindFromWire(optionalText(json, "workKind")),
        .title = std::move(*title),
        .premise = strictText(json, "premise"),
        .characters = strictText(json, "characters"),
        .setting = strictText(json, "setting"),
        .visualStyle = strictText(json, "visualStyle"),
        .chapterPlan = JsonRead::textElements(json, "chapterPlan"),
        .cadence = optionalText(json, "cadence"),
        .targetDate = optionalText(json, "targetDate"),
    });
}

nlohmann::ordered_json StoryProjectProposalPayloadV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["proposalId"] = JsonWrite::text(m_f.proposalId);
    json["workKind"] = JsonWrite::text(wireString(m_f.workKind));
    json["title"] = JsonWrite::text(m_f.title);
    json["premise"] = JsonWrite::text(m_f.premise);
    json["characters"] = JsonWrite::text(m_f.characters);
    json["setting"] = JsonWrite::text(m_f.setting);
    json["visualStyle"] = JsonWrite::text(m_f.visualStyle);
    auto chapters = nlohmann::ordered_json::array();
    for (const QString& chapter : m_f.chapterPlan) {
        chapters.push_back(JsonWrite::text(chapter));
    }
    json["chapterPlan"] = std::move(chapters);
    if (m_f.cadence && !m_f.cadence->isEmpty()) {
        json["cadence"] = JsonWrite::text(*m_f.cadence);
    }
    if (m_f.targetDate && !m_f.targetDate->isEmpty()) {
        json["targetDate"] = JsonWrite::text(*m_f.targetDate);
    }
    return json;
}
