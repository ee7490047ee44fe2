#pragma once

#include "theme/ui/elegant/surfaces/elegant_tone.h"

#include <QString>

#include <optional>

// One object of an environment's rail (the cameras page: one camera feed).
struct EnvironmentRailItem {
    // Compared with the selected id and handed to the selection callback.
    QString id;
    QString title;
    QString subtitle;
    // Paints the dot, the badge and the selection bar.
    ElegantTone tone = ElegantTone::neutral;
    // Short trailing text such as an alert count; none shows the status dot instead.
    std::optional<QString> badge;

    [[nodiscard]] bool operator==(const EnvironmentRailItem&) const = default;
};
