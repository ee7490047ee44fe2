#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <utility>

// How the walker serves a beat: a module beat is answered inline by a card, a research beat by
// the research step page, a meta beat by a step page of its own or the introduction.
enum class WalkerSubstepKind { module, research, meta };

// How far the walk has come. Counts read from any JSON number, the fraction dropped.
struct WalkerProgress final {
    qint64 completed = 0;
    qint64 total = 0;

    // Strict: a present value that is not a number fails the reading.
    [[nodiscard]] static WalkerProgress fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] bool operator==(const WalkerProgress&) const = default;
};

// One research piece's state on the service.
struct ResearchPieceStatus final {
    QString status;
    std::optional<QString> source;
    std::optional<QString> content;

    [[nodiscard]] static ResearchPieceStatus fromJson(const nlohmann::ordered_json& json);
    // "COMPLETED" or "SKIPPED".
    [[nodiscard]] bool isTerminal() const;
    [[nodiscard]] bool isAnsweredViaInterview() const;
};

// The beat the service says is current.
struct WalkerCurrentSubstep final {
    QString moduleId;
    QString substepId;
    WalkerSubstepKind kind = WalkerSubstepKind::meta;
    // The wire value of the inline renderer; kept as sent, the walker checks it.
    QString answerType = QStringLiteral("text");
    std::optional<QString> title;
    std::optional<QString> description;
    // The beat's inputs; never null, an object.
    std::shared_ptr<const nlohmann::ordered_json> config;

    // Throws JsonReadError when "moduleId" or "substepId" is missing or a strict key is mistyped.
    [[nodiscard]] static WalkerCurrentSubstep fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] const nlohmann::ordered_json& configObject() const;
};

// The reply of GET "/onboarding/state". Every key is read strictly: a present value of another
// JSON type makes the whole reading fail; null takes the default.
struct WalkerState final {
    // None: the walk is finished.
    std::optional<WalkerCurrentSubstep> currentSubstep;
    WalkerProgress progress;
    // In the reply's order; entries whose value is not an object are left out.
    QList<std::pair<QString, ResearchPieceStatus>> researchStatuses;
    bool personaSet = true;

    [[nodiscard]] static WalkerState fromJson(const nlohmann::ordered_json& json);
};

// The reply of POST "/onboarding/complete". The empty completion stands in where none is known.
struct WalkerCompletion final {
    QStringList modulesActivated;
    // "decisionsCount" when present, else "mandatesCount".
    qint64 mandatesCount = 0;
    qint64 subjectsCount = 0;
    qint64 streamsCount = 0;
    qint64 connectionsCount = 0;
    std::optional<QString> firstBriefingAt;

    [[nodiscard]] static WalkerCompletion fromJson(const nlohmann::ordered_json& json);
};
