#pragma once

#include "models/substep_answer_type.h"
#include "models/walker_state.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// What the walker page does with a state it has read, and how it renders the current beat.
// Pure functions; the page applies them.
namespace WalkerFlow {

inline constexpr auto kResearchRoute = "/onboarding/research";
inline constexpr auto kPersonaPickRoute = "/onboarding/persona-pick";
inline constexpr auto kCompleteRoute = "/onboarding/complete";
inline constexpr auto kWalkerRoute = "/onboarding/walker";

// The step page of a meta beat, matched on the exact module id; none for modules rendered on
// the walker page or unknown to this client.
[[nodiscard]] std::optional<QString> routeForMetaModule(const QString& moduleId);

// What a successful state read leads to, in this order: no beat finishes the walk (even with
// no persona), no persona goes to the persona pick, a routed beat (research kind, or meta kind
// in the route table) goes to its route; anything else stays on the page.
struct Next {
    enum class Kind { finish, go, stay };
    Kind kind = Kind::stay;
    QString route;
};
[[nodiscard]] Next nextAfterRead(const WalkerState& state);

// How the current beat is rendered (the category review, which comes first, is the page's).
struct Rendering {
    enum class Kind {
        researchCard,
        intro,
        // A routed meta beat: the skeleton while the navigation runs.
        routedSkeleton,
        // The update banner: an unrouted meta beat or an unknown answer type.
        updateBanner,
        inlineCard,
    };
    Kind kind = Kind::updateBanner;
    // Inline cards: the answer type and the config handed on (the inner "config" object when
    // the beat's config holds one).
    SubstepAnswerType answerType = SubstepAnswerType::text;
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    // The diagnostic line written for a banner; empty otherwise.
    QString diagnostic;
};
[[nodiscard]] Rendering renderingFor(const WalkerCurrentSubstep& beat);

} // namespace WalkerFlow
