#pragma once

#include "models/research_step_records.h"
#include "models/walker_state.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <memory>
#include <optional>

class OnboardingWalkerApi;

// The research step's own requests, each pending one its busy state: the opening read (the
// pieces, the walker state and the identity hint; the loading state) and the commits of the
// "where you operate" and competitors chapters. The pieces, their sections and the rest of the
// step stay with the page. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller aborts what still runs; each caller
// still awaiting is told its answer was dropped and must touch nothing.
class ResearchController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        // The walker's calls; required.
        std::shared_ptr<const OnboardingWalkerApi> api;
    };

    // What the opening read found.
    struct Opening {
        QList<ResearchSubstepEntry> substeps;
        std::optional<WalkerState> state;
        std::optional<IdentityHint> hint;
        // The current beat's configuration and the two chapters read from it.
        nlohmann::ordered_json config = nlohmann::ordered_json::object();
        std::optional<OperatesChapterConfig> operates;
        QList<CompetitorProposalEntry> proposals;
        // No pieces, or the walker is on another kind of step: the step hands back to the
        // walker (the state stays loading).
        bool leave = false;
    };

    explicit ResearchController(Inputs inputs, QObject* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<const OnboardingWalkerApi>& api() const { return m_in.api; }
    [[nodiscard]] bool isLoading() const { return !m_opening.isIdle() || m_left; }
    [[nodiscard]] bool isOperatesSaving() const { return m_operates.isPending(); }
    [[nodiscard]] bool isCompetitorsSaving() const { return m_competitors.isPending(); }

    // Lists the pieces for `profession` and reads the walker state (both asked before either
    // answer is awaited; the first failure wins), then the identity hint, and reads the two
    // chapters from the beat (a malformed one fails the read). The newest read wins.
    [[nodiscard]] QCoro::Task<RequestOutcome<Opening>> open(QString profession);
    // Commits the chapter with `outputs`; answers the reply.
    [[nodiscard]] QCoro::Task<RequestOutcome<nlohmann::ordered_json>>
    commitOperates(nlohmann::ordered_json outputs);
    [[nodiscard]] QCoro::Task<RequestOutcome<nlohmann::ordered_json>>
    commitCompetitors(nlohmann::ordered_json outputs);

private:
    Inputs m_in;
    RequestScope m_opening;
    PendingRequest m_operates;
    PendingRequest m_competitors;
    bool m_left = false;
};
