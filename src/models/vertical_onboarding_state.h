#pragma once

#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>

// The on-device answers of the vertical onboarding: the chosen vertical, the option chosen at
// each step (step key to option id, in answering order) and when it was completed. Immutable.
class VerticalOnboardingState final {
public:
    using Selections = QList<std::pair<QString, QString>>;

    // No vertical, no selections, no completion time.
    VerticalOnboardingState() = default;
    VerticalOnboardingState(std::optional<QString> verticalId, Selections selections,
                            std::optional<Timestamp> completedAt);

    [[nodiscard]] const std::optional<QString>& verticalId() const { return m_verticalId; }
    [[nodiscard]] const Selections& selections() const { return m_selections; }
    [[nodiscard]] const std::optional<Timestamp>& completedAt() const { return m_completedAt; }
    // The option id answered under key.
    [[nodiscard]] std::optional<QString> selection(const QString& key) const;
    [[nodiscard]] bool isEmpty() const;

    // Every value not given is kept: a copy can never clear verticalId or completedAt.
    [[nodiscard]] VerticalOnboardingState
    copyWith(std::optional<QString> verticalId = std::nullopt,
             std::optional<Selections> selections = std::nullopt,
             std::optional<Timestamp> completedAt = std::nullopt) const;
    // The selections with key answered by optionId: an earlier answer to key is replaced in its
    // place, a new key goes last.
    [[nodiscard]] Selections selectionsWith(const QString& key, const QString& optionId) const;
    [[nodiscard]] Selections selectionsWithout(const QString& key) const;

    // "verticalId" (text or null), "selections", "completedAt" (local ISO-8601 without a zone, or
    // null), always all three, in that order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    // Only the text-to-text pairs of "selections" are read; a "completedAt" that is no parsable
    // text reads as none. A "verticalId" that is neither text nor null throws JsonReadError.
    [[nodiscard]] static VerticalOnboardingState fromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const VerticalOnboardingState& a, const VerticalOnboardingState& b);

private:
    std::optional<QString> m_verticalId;
    Selections m_selections;
    std::optional<Timestamp> m_completedAt;
};
