#include "state/zoom_provider.h"

#include "services/preferences_store.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr auto kZoomKey = "desktop_zoom_v1";

double clampZoom(double value)
{
    // Round to one decimal so repeated steps do not drift.
    return std::clamp(std::round(value * 10.0) / 10.0, ZoomProvider::kMin, ZoomProvider::kMax);
}
} // namespace

ZoomProvider::ZoomProvider(QObject* parent) : QObject(parent)
{
    if (const auto stored = PreferencesStore::instance().getDouble(QString::fromLatin1(kZoomKey))) {
        m_zoom = clampZoom(*stored);
    }
}

void ZoomProvider::setZoom(double zoom)
{
    const double next = clampZoom(zoom);
    if (qFuzzyCompare(next, m_zoom)) {
        return;
    }
    m_zoom = next;
    Q_EMIT changed();
    PreferencesStore::instance().setDouble(QString::fromLatin1(kZoomKey), m_zoom);
}
