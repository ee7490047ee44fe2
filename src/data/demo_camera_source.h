#pragma once

#include "data/camera_feed.h"

#include <QList>
#include <QString>

#include <optional>

// The demonstration camera feeds of a persona layout, from a fixed catalogue: "dashboard.poultry"
// has six sheds, "dashboard.restaurant" and "dashboard.retail" one floor each, any other or no
// layout none. The addresses follow the media host at the time of construction.
class DemoCameraSource final {
public:
    explicit DemoCameraSource(std::optional<QString> personaLayoutId);

    // The feeds in rail order; empty for a layout outside the catalogue.
    [[nodiscard]] const QList<CameraFeed>& feeds() const { return m_feeds; }
    [[nodiscard]] int feedCount() const { return int(m_feeds.size()); }
    [[nodiscard]] bool hasFeeds() const { return !m_feeds.isEmpty(); }

    // The names of the demonstration café and mall.
    static constexpr const char* kDemoCafe = "Harbour Café";
    static constexpr const char* kDemoMall = "Riverside Mall";

private:
    QList<CameraFeed> m_feeds;
};
