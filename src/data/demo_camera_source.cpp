#include "data/demo_camera_source.h"

#include <array>
#include <utility>

namespace {
constexpr std::array kFeedCounts{
    std::pair{"dashboard.poultry", 6},
    std::pair{"dashboard.restaurant", 1},
    std::pair{"dashboard.retail", 1},
};
} // namespace

DemoCameraSource::DemoCameraSource(std::optional<QString> personaLayoutId)
{
    if (!personaLayoutId) {
        return;
    }
    for (const auto& [layout, count] : kFeedCounts) {
        if (*personaLayoutId == QLatin1String(layout)) {
            m_feedCount = count;
            return;
        }
    }
}
