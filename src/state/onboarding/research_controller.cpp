#include "state/onboarding/research_controller.h"

#include "services/rest/onboarding/onboarding_walker_api.h"

#include <utility>

namespace ResearchControllerDetail {

struct Beat {
    std::optional<IdentityHint> hint;
    nlohmann::ordered_json config;
    std::optional<OperatesChapterConfig> operates;
    QList<CompetitorProposalEntry> proposals;
};

// The identity hint, then the two chapters read from the beat's configuration (a malformed one
// throws).
QCoro::Task<Beat> hintAndChapters(std::shared_ptr<const OnboardingWalkerApi> api,
                                  nlohmann::ordered_json config)
{
    Beat beat;
    beat.hint = co_await api->getIdentityHint();
    beat.operates = OperatesChapterConfig::fromConfig(config);
    beat.proposals = CompetitorsChapterConfig::proposals(config);
    beat.config = std::move(config);
    co_return beat;
}

} // namespace ResearchControllerDetail

ResearchController::ResearchController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

QCoro::Task<RequestOutcome<ResearchController::Opening>>
ResearchController::open(QString profession)
{
    using Outcome = RequestOutcome<Opening>;
    // The newest read wins.
    m_opening.cancelAll();
    m_left = false;
    const std::shared_ptr<const OnboardingWalkerApi> api = m_in.api;
    // Both requests go out before either answer is awaited.
    auto listing =
        m_opening.run([api, profession] { return api->listResearchSubsteps(profession); });
    auto reading = m_opening.run([api] { return api->getState(); });
    auto listed = co_await std::move(listing);
    auto read = co_await std::move(reading);
    if (listed.dropped() || read.dropped()) {
        co_return Outcome::droppedOutcome();
    }
    if (listed.failed()) {
        co_return Outcome::withFailure(listed.error());
    }
    if (read.failed()) {
        co_return Outcome::withFailure(read.error());
    }
    Opening opening;
    opening.substeps = std::move(listed.value());
    opening.state = std::move(read.value());
    const WalkerState& state = *opening.state;
    if (opening.substeps.isEmpty() ||
        (state.currentSubstep && state.currentSubstep->kind != WalkerSubstepKind::research &&
         state.progress.completed < state.progress.total)) {
        opening.leave = true;
        m_left = true;
        co_return Outcome::withValue(std::move(opening));
    }
    const nlohmann::ordered_json config = state.currentSubstep
                                              ? state.currentSubstep->configObject()
                                              : nlohmann::ordered_json::object();
    auto beatRead = m_opening.run(
        [api, config] { return ResearchControllerDetail::hintAndChapters(api, config); });
    auto beat = co_await std::move(beatRead);
    if (beat.dropped()) {
        co_return Outcome::droppedOutcome();
    }
    if (beat.failed()) {
        co_return Outcome::withFailure(beat.error());
    }
    opening.hint = std::move(beat.value().hint);
    opening.config = std::move(beat.value().config);
    opening.operates = std::move(beat.value().operates);
    opening.proposals = std::move(beat.value().proposals);
    co_return Outcome::withValue(std::move(opening));
}

QCoro::Task<RequestOutcome<nlohmann::ordered_json>>
ResearchController::commitOperates(nlohmann::ordered_json outputs)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_in.api;
    return m_operates.run([api, outputs = std::move(outputs)]() mutable {
        return api->commitSubstep(std::move(outputs), QStringLiteral("footprint"),
                                  QStringLiteral("locations"));
    });
}

QCoro::Task<RequestOutcome<nlohmann::ordered_json>>
ResearchController::commitCompetitors(nlohmann::ordered_json outputs)
{
    const std::shared_ptr<const OnboardingWalkerApi> api = m_in.api;
    return m_competitors.run([api, outputs = std::move(outputs)]() mutable {
        return api->commitSubstep(std::move(outputs), QStringLiteral("competitors"),
                                  QStringLiteral("confirm"));
    });
}
