#pragma once

#include <QString>

#include <optional>

// The demonstration camera feeds of a persona layout, from a fixed catalogue: "dashboard.poultry"
// has six, "dashboard.restaurant" and "dashboard.retail" one each, any other or no layout none.
class DemoCameraSource final {
public:
    explicit DemoCameraSource(std::optional<QString> personaLayoutId);

    [[nodiscard]] int feedCount() const { return m_feedCount; }
    [[nodiscard]] bool hasFeeds() const { return m_feedCount > 0; }

private:
    int m_feedCount = 0;
};
