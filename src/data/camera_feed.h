#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The records of a camera feed of a place the user's business runs. Plain values built in code;
// their tone is this plain enum, which the pages map onto the design system's tones.
enum class CameraTone { critical, warning, success, info, neutral };

// Which live figure replaces a metric's value while the camera is running.
enum class CameraLiveKey { people, birds, activity, alerts };

struct CameraMetric {
    QString label;
    QString value;
    CameraTone tone = CameraTone::neutral;
    std::optional<CameraLiveKey> liveKey;

    // The same metric showing `text`.
    [[nodiscard]] CameraMetric withValue(const QString& text) const
    {
        return {label, text, tone, liveKey};
    }
    friend bool operator==(const CameraMetric&, const CameraMetric&) = default;
};

struct CameraZone {
    QString name;
    int count = 0;
    friend bool operator==(const CameraZone&, const CameraZone&) = default;
};

struct CameraAdvisory {
    // "Now", "Today", "This week" ...
    QString when;
    QString action;
    CameraTone tone = CameraTone::neutral;
};

// One camera of one place. `id` is also the camera id of the cameras route; several feeds may
// share one physical camera (`cameraKey`, the key the metrics endpoint knows).
struct CameraFeed {
    QString id;
    QString label;
    QString area;
    QString cameraKey;
    QString embedUrl;
    std::optional<QString> streamUrl;
    QList<CameraMetric> metrics;
    QList<CameraZone> zones;
    QStringList insights;
    QList<CameraAdvisory> advisories;
    QStringList alerts;
    QString activity;
    // The recent presence trend, oldest first (seven values).
    QList<double> trend;
    CameraTone tone = CameraTone::neutral;

    [[nodiscard]] bool hasAlerts() const { return !alerts.isEmpty(); }
};
