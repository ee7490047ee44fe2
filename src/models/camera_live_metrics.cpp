#include "models/camera_live_metrics.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using LiveJson = nlohmann::ordered_json;

int cameraLiveFigure(const LiveJson* metrics, const char* key)
{
    const LiveJson* value = metrics ? JsonRead::find(*metrics, key) : nullptr;
    if (!value || !value->is_number()) {
        return 0;
    }
    return int(std::trunc(value->get<double>()));
}

} // namespace

CameraLiveMetrics CameraLiveMetrics::fromJson(const LiveJson& json)
{
    JsonRead::requireObject(json);
    const LiveJson* metrics = JsonRead::strictObject(json, "metrics");
    const LiveJson* zones = JsonRead::strictObject(json, "zone_occupancy");
    CameraLiveMetrics reading;
    if (const LiveJson* status = JsonRead::find(json, "status")) {
        reading.status = JsonRead::textForm(*status);
    }
    if (const LiveJson* updated = JsonRead::find(json, "last_updated")) {
        const QDateTime when =
            QDateTime::fromString(JsonRead::textForm(*updated), Qt::ISODateWithMs);
        if (when.isValid()) {
            reading.lastUpdated = when;
        }
    }
    reading.totalHumans = cameraLiveFigure(metrics, "total_humans");
    reading.totalChickens = cameraLiveFigure(metrics, "total_chickens");
    reading.avgHumanActivityScore = cameraLiveFigure(metrics, "avg_human_activity_score");
    reading.alertCount = cameraLiveFigure(metrics, "alert_count");
    if (zones) {
        for (auto it = zones->begin(); it != zones->end(); ++it) {
            if (it.value().is_number()) {
                reading.zoneOccupancy.insert(QString::fromStdString(it.key()),
                                             int(std::trunc(it.value().get<double>())));
            }
        }
    }
    return reading;
}
