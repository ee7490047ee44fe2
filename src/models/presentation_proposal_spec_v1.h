#pragma once

#include "models/placement_preset.h"
#include "models/presentation_aspect_ratio.h"
#include "models/presentation_proposal_slide_v1.h"
#include "models/presentation_theme.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What a presentation proposal would create: a titled outline and the deck's settings.
// Immutable.
class PresentationProposalSpecV1 final {
public:
    struct Fields {
        QString title = {};
        QList<PresentationProposalSlideV1> slides = {};
        PresentationTheme theme = PresentationTheme::light;
        // The deck carries the user's mark.
        bool watermark = true;
        PresentationAspectRatio aspectRatio = PresentationAspectRatio::widescreen;
        // The id of the chosen placement preset.
        std::optional<QString> placementPreset = {};
    };

    explicit PresentationProposalSpecV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "title". Every object element of "slides" is a slide; "watermark" is false
    // only for the literal false; unlisted theme and ratio texts give their defaults. A non-text
    // title, theme, ratio or preset, or a wrong type inside a slide, is a type error.
    [[nodiscard]] static std::optional<PresentationProposalSpecV1>
    fromJson(const nlohmann::ordered_json& json);
    // "title", "slides" (always [], the outline is not sent back), "theme", "watermark",
    // "aspectRatio", then "placementPreset" when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // Each argument given replaces its field.
    [[nodiscard]] PresentationProposalSpecV1
    copyWith(std::optional<PresentationTheme> theme = {}, std::optional<bool> watermark = {},
             std::optional<PresentationAspectRatio> aspectRatio = {}) const;
    // The preset's ratio and id; title, slides, theme and watermark stay.
    [[nodiscard]] PresentationProposalSpecV1 copyWithPreset(const PlacementPreset& preset) const;

    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QList<PresentationProposalSlideV1>& slides() const { return m_f.slides; }
    [[nodiscard]] PresentationTheme theme() const { return m_f.theme; }
    [[nodiscard]] bool watermark() const { return m_f.watermark; }
    [[nodiscard]] PresentationAspectRatio aspectRatio() const { return m_f.aspectRatio; }
    [[nodiscard]] const std::optional<QString>& placementPreset() const
    {
        return m_f.placementPreset;
    }

private:
    Fields m_f;
};
