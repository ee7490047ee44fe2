#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

// How often a proposed decision looks at its sources. Immutable; read only.
class ManifestCadence final {
public:
    // Requested "", 0 minutes: what an absent cadence reads as.
    ManifestCadence() = default;
    ManifestCadence(QString requested, qint64 clampedMinutes)
        : m_requested(std::move(requested))
        , m_clampedMinutes(clampedMinutes)
    {
    }

    // Null or a value that is not an object gives the defaults. A non-text "requested" or a
    // non-number "clampedMinutes" is a type error; the minutes drop their fraction.
    [[nodiscard]] static ManifestCadence fromJson(const nlohmann::ordered_json& json);

    // The cadence as asked for, in words.
    [[nodiscard]] const QString& requested() const { return m_requested; }
    // The cadence the service will run.
    [[nodiscard]] qint64 clampedMinutes() const { return m_clampedMinutes; }

private:
    QString m_requested;
    qint64 m_clampedMinutes = 0;
};
