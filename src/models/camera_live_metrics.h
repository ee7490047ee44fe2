#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The live reading of one camera, as the media host's metrics endpoint answers it.
struct CameraLiveMetrics {
    // "running" while the camera's analysis runs; anything else is idle.
    QString status = QStringLiteral("unknown");
    std::optional<QDateTime> lastUpdated;
    int totalHumans = 0;
    int totalChickens = 0;
    int avgHumanActivityScore = 0;
    int alertCount = 0;
    QMap<QString, int> zoneOccupancy;

    [[nodiscard]] bool isRunning() const { return status == QLatin1String("running"); }

    // Reads one reply object. "metrics" and "zone_occupancy" must be objects when present (else
    // JsonReadError); numbers are truncated, a missing or non-number figure reads 0, a zone whose
    // value is no number is skipped; an absent, null or unparsable "last_updated" is none.
    [[nodiscard]] static CameraLiveMetrics fromJson(const nlohmann::ordered_json& json);
};
