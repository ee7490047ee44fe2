#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Whether the observation behind a decision or a stream is good enough, in declaration order.
// The wire string is the value name.
enum class SufficiencyRating { sufficient, marginal, insufficient, unknown };

// Exact comparison; absent or any other text gives unknown.
[[nodiscard]] SufficiencyRating sufficiencyRatingFromWire(const std::optional<QString>& text);
[[nodiscard]] QString wireString(SufficiencyRating rating);
// "SufficiencyRating.sufficient", ...
[[nodiscard]] QString enumText(SufficiencyRating rating);

// A rating with the service's note on it. Immutable; read only.
class SufficiencyAssessment final {
public:
    // Rating unknown, note "": what an absent assessment reads as.
    SufficiencyAssessment() = default;
    SufficiencyAssessment(SufficiencyRating rating, QString note)
        : m_rating(rating)
        , m_note(std::move(note))
    {
    }

    // Null or a value that is not an object gives the defaults. A non-text "rating" or "note" is
    // a type error.
    [[nodiscard]] static SufficiencyAssessment fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] SufficiencyRating rating() const { return m_rating; }
    [[nodiscard]] const QString& note() const { return m_note; }

private:
    SufficiencyRating m_rating = SufficiencyRating::unknown;
    QString m_note;
};
