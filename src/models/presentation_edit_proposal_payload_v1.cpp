#include "models/presentation_edit_proposal_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// Indexed by the enumeration value.
constexpr std::array<const char*, 4> kSlideOperationNames{"add", "replace", "remove", "reorder"};

std::optional<SlideContentSummaryV1> slideSummaryOf(const nlohmann::ordered_json& json,
                                                    const char* key)
{
    std::optional<SlideContentSummaryV1> result;
    if (const auto* value = JsonRead::lenientObject(json, key)) {
        JsonRead::readNested(key, [&] { result = SlideContentSummaryV1::fromJson(*value); });
    }
    return result;
}

} // namespace

std::optional<PresentationEditOperation>
presentationEditOperationFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kSlideOperationNames.size(); ++i) {
        if (*text == QLatin1String(kSlideOperationNames[i])) {
            return PresentationEditOperation(i);
        }
    }
    return std::nullopt;
}

QString wireString(PresentationEditOperation operation)
{
    return QLatin1String(kSlideOperationNames.at(std::size_t(operation)));
}

QString enumText(PresentationEditOperation operation)
{
    return QLatin1String("PresentationEditOperation.") + wireString(operation);
}

std::optional<PresentationEditProposalPayloadV1>
PresentationEditProposalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto artifactId = optionalText(json, "artifactId");
    auto proposalIndexId = optionalText(json, "proposalIndexId");
    const auto operation = presentationEditOperationFromWire(optionalText(json, "operation"));
    if (!artifactId || !proposalIndexId || !operation) {
        return std::nullopt;
    }
    return PresentationEditProposalPayloadV1({
        .artifactId = std::move(*artifactId),
        .operation = *operation,
        .slideIndex = JsonRead::truncatedNumber(json, "slideIndex"),
        .toIndex = JsonRead::truncatedNumber(json, "toIndex"),
        .after = slideSummaryOf(json, "after"),
        .before = slideSummaryOf(json, "before"),
        .proposalIndexId = std::move(*proposalIndexId),
        .summary = optionalText(json, "summary"),
        .reasoning = optionalText(json, "reasoning"),
    });
}

nlohmann::ordered_json PresentationEditProposalPayloadV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["artifactId"] = JsonWrite::text(m_f.artifactId);
    json["operation"] = JsonWrite::text(wireString(m_f.operation));
    json["slideIndex"] = JsonWrite::wholeNumber(m_f.slideIndex);
    json["toIndex"] = JsonWrite::wholeNumber(m_f.toIndex);
    return json;
}
