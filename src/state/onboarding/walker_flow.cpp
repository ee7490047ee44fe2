#include "state/onboarding/walker_flow.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, const char*>, 20> kWalkerFlowRoutes{{
    {"module-picker", "/onboarding/module-picker"},
    {"team-invites", "/onboarding/team-invites"},
    {"connect", "/onboarding/connect"},
    {"achievement-proposal", "/onboarding/achievement-proposal"},
    {"conditional-connect", "/onboarding/conditional-connect"},
    {"footprint", "/onboarding/footprint"},
    {"subjects", "/onboarding/subjects"},
    {"competitors", "/onboarding/competitors"},
    {"important-dates", "/onboarding/important-dates"},
    {"goal-proposal", "/onboarding/goals"},
    {"strategize", "/onboarding/strategize"},
    {"connection-plan", "/onboarding/connection-plan"},
    {"watch-plan", "/onboarding/watch-plan"},
    {"plan-sheets", "/onboarding/plan-sheets"},
    {"review-plan", "/onboarding/review-plan"},
    {"rules-plan", "/onboarding/rules-plan"},
    {"brand-kit", "/onboarding/brand-kit"},
    {"cards", "/onboarding/area-cards"},
    {"tracking-plan", "/onboarding/tracking-plan"},
    {"decisions-plan", "/onboarding/decisions-plan"},
}};

std::optional<QString> walkerFlowBeatRoute(const WalkerCurrentSubstep& beat)
{
    if (beat.kind == WalkerSubstepKind::research) {
        return QString::fromLatin1(WalkerFlow::kResearchRoute);
    }
    if (beat.kind == WalkerSubstepKind::meta) {
        return WalkerFlow::routeForMetaModule(beat.moduleId);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> WalkerFlow::routeForMetaModule(const QString& moduleId)
{
    for (const auto& [module, route] : kWalkerFlowRoutes) {
        if (moduleId == QLatin1String(module)) {
            return QString::fromLatin1(route);
        }
    }
    return std::nullopt;
}

WalkerFlow::Next WalkerFlow::nextAfterRead(const WalkerState& state)
{
    if (!state.currentSubstep) {
        return {Next::Kind::finish, {}};
    }
    if (!state.personaSet) {
        return {Next::Kind::go, QString::fromLatin1(kPersonaPickRoute)};
    }
    if (auto route = walkerFlowBeatRoute(*state.currentSubstep)) {
        return {Next::Kind::go, *route};
    }
    return {Next::Kind::stay, {}};
}

WalkerFlow::Rendering WalkerFlow::renderingFor(const WalkerCurrentSubstep& beat)
{
    Rendering rendering;
    const QString names = beat.moduleId + QLatin1Char('/') + beat.substepId;
    switch (beat.kind) {
    case WalkerSubstepKind::research:
        rendering.kind = Rendering::Kind::researchCard;
        return rendering;
    case WalkerSubstepKind::meta:
        if (beat.moduleId == u"intro") {
            rendering.kind = Rendering::Kind::intro;
        } else if (routeForMetaModule(beat.moduleId)) {
            rendering.kind = Rendering::Kind::routedSkeleton;
        } else {
            rendering.kind = Rendering::Kind::updateBanner;
            rendering.diagnostic =
                QStringLiteral("[OnboardingWalker] Unrouted meta substep ") + names;
        }
        return rendering;
    case WalkerSubstepKind::module:
        break;
    }
    const nlohmann::ordered_json& config = beat.configObject();
    QString answerType = beat.answerType;
    rendering.config = config;
    const auto inner = config.find("config");
    if (inner != config.end() && inner->is_object()) {
        rendering.config = *inner;
        const auto innerType = inner->find("answerType");
        if (innerType != inner->end() && innerType->is_string() &&
            !innerType->get<std::string>().empty()) {
            answerType = QString::fromStdString(innerType->get<std::string>());
        }
    }
    try {
        rendering.answerType = SubstepAnswerTypes::fromWire(answerType);
        rendering.kind = Rendering::Kind::inlineCard;
    } catch (const std::invalid_argument&) {
        rendering.kind = Rendering::Kind::updateBanner;
        rendering.diagnostic = QStringLiteral("[OnboardingWalker] Unknown answerType ") +
                               answerType + QStringLiteral(" for ") + names;
    }
    return rendering;
}
