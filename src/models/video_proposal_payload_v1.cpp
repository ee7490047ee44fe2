#include "models/video_proposal_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

QString VideoProposalPayloadV1::summaryOfScript(const QString& script)
{
    if (script.size() <= kSummaryLength) {
        return script;
    }
    qsizetype cut = kSummaryLength;
    if (script.at(cut - 1).isHighSurrogate() && script.at(cut).isLowSurrogate()) {
        --cut;
    }
    return script.left(cut).trimmed() + QChar(0x2026);
}

std::optional<VideoProposalPayloadV1>
VideoProposalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto script = optionalText(json, "script");
    if (!script) {
        return std::nullopt;
    }
    Fields f;
    f.script = std::move(*script);
    f.durationSec = JsonRead::roundedNumber(json, "durationSec", f.durationSec);
    f.proposalId = strictText(json, "proposalId");
    const auto summary = lenientText(json, "summary");
    f.summary =
        summary && !summary->trimmed().isEmpty() ? summary->trimmed() : summaryOfScript(f.script);
    f.style = strictText(json, "style", f.style);
    f.aspect = strictText(json, "aspect", f.aspect);
    f.quality = strictText(json, "quality", f.quality);
    f.writingStyle = strictText(json, "writingStyle", f.writingStyle);
    f.visualStyle = strictText(json, "visualStyle", f.visualStyle);
    f.narrationText = optionalText(json, "narrationText");
    f.covers = strictText(json, "covers", f.script);
    f.scriptIsProse = strictFlag(json, "scriptIsProse", f.scriptIsProse);
    f.scriptWordCount = JsonRead::countedNumber(json, "scriptWordCount").value_or(0);
    f.narration = strictFlag(json, "narration", f.narration);
    f.backgroundMusic = strictFlag(json, "backgroundMusic", f.backgroundMusic);
    return VideoProposalPayloadV1(std::move(f));
}

nlohmann::ordered_json VideoProposalPayloadV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["proposalId"] = JsonWrite::text(m_f.proposalId);
    json["script"] = JsonWrite::text(m_f.script);
    json["narrationText"] = JsonWrite::text(m_f.narrationText);
    json["covers"] = JsonWrite::text(m_f.covers);
    json["summary"] = JsonWrite::text(m_f.summary);
    json["style"] = JsonWrite::text(m_f.style);
    json["durationSec"] = m_f.durationSec;
    json["aspect"] = JsonWrite::text(m_f.aspect);
    json["quality"] = JsonWrite::text(m_f.quality);
    json["writingStyle"] = JsonWrite::text(m_f.writingStyle);
    json["visualStyle"] = JsonWrite::text(m_f.visualStyle);
    json["scriptIsProse"] = m_f.scriptIsProse;
    json["scriptWordCount"] = m_f.scriptWordCount;
    json["narration"] = m_f.narration;
    json["backgroundMusic"] = m_f.backgroundMusic;
    return json;
}

VideoProposalPayloadV1 VideoProposalPayloadV1::copyWith(const Changes& changes) const
{
    Fields f = m_f;
    f.style = changes.style.value_or(f.style);
    f.durationSec = changes.durationSec.value_or(f.durationSec);
    f.aspect = changes.aspect.value_or(f.aspect);
    f.quality = changes.quality.value_or(f.quality);
    f.writingStyle = changes.writingStyle.value_or(f.writingStyle);
    f.visualStyle = changes.visualStyle.value_or(f.visualStyle);
    f.narration = changes.narration.value_or(f.narration);
    f.backgroundMusic = changes.backgroundMusic.value_or(f.backgroundMusic);
    return VideoProposalPayloadV1(std::move(f));
}
