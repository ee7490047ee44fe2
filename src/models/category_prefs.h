#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The channels and relevance threshold of one notification category.
class CategoryPrefs final {
public:
    struct Fields {
        bool push = true;
        bool email = false;
        bool inApp = true;
        std::optional<qint64> minRelevanceScore = {};
    };

    // What copyWith changes; a value left out keeps the current one.
    struct Changes {
        std::optional<bool> push = {};
        std::optional<bool> email = {};
        std::optional<bool> inApp = {};
        std::optional<qint64> minRelevanceScore = {};
    };

    // Push on, e-mail off, in-app on, no threshold.
    CategoryPrefs() = default;
    explicit CategoryPrefs(const Fields& fields)
        : m_f(fields)
    {
    }

    // Fails on a flag that is not true or false and a threshold that is not a number (a
    // fractional one is truncated).
    [[nodiscard]] static CategoryPrefs fromJson(const nlohmann::ordered_json& json);
    // "push", "email", "inApp", then "minRelevanceScore" only when set.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    // A copy cannot remove a present threshold.
    [[nodiscard]] CategoryPrefs copyWith(const Changes& changes) const;

    [[nodiscard]] bool push() const { return m_f.push; }
    [[nodiscard]] bool email() const { return m_f.email; }
    [[nodiscard]] bool inApp() const { return m_f.inApp; }
    [[nodiscard]] const std::optional<qint64>& minRelevanceScore() const
    {
        return m_f.minRelevanceScore;
    }

private:
    Fields m_f;
};
