#pragma once

#include <QList>
#include <QString>

#include <optional>

// One kind of event that can be watched on a connected product.
struct TrackingSurface {
    // The value saved in a stream's watched surfaces.
    QString key;
    QString label;
    QString description;
    bool onByDefault = false;

    friend bool operator==(const TrackingSurface&, const TrackingSurface&) = default;
};

// The surfaces of the product when it is not empty and has any, else those of the provider,
// else none; in the order the settings page shows them.
[[nodiscard]] QList<TrackingSurface> trackingSurfacesFor(const std::optional<QString>& product,
                                                         const QString& provider);
