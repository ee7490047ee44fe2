#include "models/presentation_proposal_spec_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<PresentationProposalSpecV1>
PresentationProposalSpecV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto title = optionalText(json, "title");
    if (!title) {
        return std::nullopt;
    }
    Fields fields{.title = std::move(*title)};
    JsonRead::forEachObject(json, "slides", [&](const Json& element) {
        fields.slides.append(PresentationProposalSlideV1::fromJson(element));
    });
    fields.theme = presentationThemeFromWire(optionalText(json, "theme"));
    const auto* watermark = find(json, "watermark");
    fields.watermark = !(watermark && watermark->is_boolean() && !watermark->get<bool>());
    fields.aspectRatio = presentationAspectRatioFromWire(optionalText(json, "aspectRatio"));
    fields.placementPreset = optionalText(json, "placementPreset");
    return PresentationProposalSpecV1(std::move(fields));
}

nlohmann::ordered_json PresentationProposalSpecV1::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["title"] = JsonWrite::text(m_f.title);
    json["slides"] = nlohmann::ordered_json::array();
    json["theme"] = JsonWrite::text(wireString(m_f.theme));
    json["watermark"] = m_f.watermark;
    json["aspectRatio"] = JsonWrite::text(wireString(m_f.aspectRatio));
    if (m_f.placementPreset) {
        json["placementPreset"] = JsonWrite::text(*m_f.placementPreset);
    }
    return json;
}

PresentationProposalSpecV1
PresentationProposalSpecV1::copyWith(std::optional<PresentationTheme> theme,
                                     std::optional<bool> watermark,
                                     std::optional<PresentationAspectRatio> aspectRatio) const
{
    Fields fields = m_f;
    fields.theme = theme.value_or(fields.theme);
    fields.watermark = watermark.value_or(fields.watermark);
    fields.aspectRatio = aspectRatio.value_or(fields.aspectRatio);
    return PresentationProposalSpecV1(std::move(fields));
}

PresentationProposalSpecV1
PresentationProposalSpecV1::copyWithPreset(const PlacementPreset& preset) const
{
    Fields fields = m_f;
    fields.aspectRatio = presentationAspectRatioFromWire(preset.aspectRatio());
    fields.placementPreset = preset.id();
    return PresentationProposalSpecV1(std::move(fields));
}
