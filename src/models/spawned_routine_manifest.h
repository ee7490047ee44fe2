#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A routine that a strategy draft would start. Immutable; read only.
class SpawnedRoutineManifest final {
public:
    SpawnedRoutineManifest(QString routineType, QString description, QString cadence)
        : m_routineType(std::move(routineType))
        , m_description(std::move(description))
        , m_cadence(std::move(cadence))
    {
    }

    // None without "routineType", "description" or "cadence"; a non-text one is a type error.
    [[nodiscard]] static std::optional<SpawnedRoutineManifest>
    fromJson(const nlohmann::ordered_json& json);

    // Its name.
    [[nodiscard]] const QString& routineType() const { return m_routineType; }
    [[nodiscard]] const QString& description() const { return m_description; }
    // When it runs, in words.
    [[nodiscard]] const QString& cadence() const { return m_cadence; }

private:
    QString m_routineType;
    QString m_description;
    QString m_cadence;
};
