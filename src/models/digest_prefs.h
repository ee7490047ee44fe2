#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Whether the daily digests go out by e-mail, and the hours of the day (0..23) of the three.
class DigestPrefs final {
public:
    struct Fields {
        bool emailEnabled = true;
        qint64 morningHour = 8;
        qint64 middayHour = 13;
        qint64 eveningHour = 19;
    };

    // What copyWith changes; a value left out keeps the current one.
    struct Changes {
        std::optional<bool> emailEnabled = {};
        std::optional<qint64> morningHour = {};
        std::optional<qint64> middayHour = {};
        std::optional<qint64> eveningHour = {};
    };

    // E-mail on, at 8, 13 and 19.
    DigestPrefs() = default;
    explicit DigestPrefs(const Fields& fields)
        : m_f(fields)
    {
    }

    // Fails on a flag that is not true or false and an hour that is not a number (a fractional
    // one is truncated).
    [[nodiscard]] static DigestPrefs fromJson(const nlohmann::ordered_json& json);
    // All four keys: "emailEnabled", "morningHour", "middayHour", "eveningHour".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] DigestPrefs copyWith(const Changes& changes) const;

    [[nodiscard]] bool emailEnabled() const { return m_f.emailEnabled; }
    [[nodiscard]] qint64 morningHour() const { return m_f.morningHour; }
    [[nodiscard]] qint64 middayHour() const { return m_f.middayHour; }
    [[nodiscard]] qint64 eveningHour() const { return m_f.eveningHour; }

private:
    Fields m_f;
};
