#pragma once

#include "models/camera_live_metrics.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The live metrics of one camera: a plain GET of the media host's "/api/metrics?camera=<key>",
// outside the shared client, so without its token, brand headers and toasts. Keeps no state;
// calls are independent and may overlap.
class CameraMetricsService final {
public:
    static constexpr int kTimeoutMs = 4000;

    CameraMetricsService() = delete;

    // The reading, or none for any failure: an unreachable host, no answer within `timeoutMs`, a
    // status other than 200, a body that is no JSON object, a wrongly typed "metrics" or
    // "zone_occupancy". Never throws. The request is aborted (none) when `owner` is destroyed
    // first.
    [[nodiscard]] static QCoro::Task<std::optional<CameraLiveMetrics>>
    fetch(QString cameraKey, QPointer<QObject> owner = {}, int timeoutMs = kTimeoutMs);
};
