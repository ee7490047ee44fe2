#include "theme/ui/elegant/elegant_sheet_scroll_link.h"

#include <QAbstractScrollArea>
#include <QWheelEvent>

#include <utility>

namespace {
// One wheel notch (120 units) in logical pixels.
constexpr double kPixelsPerNotch = 60;
} // namespace

ElegantSheetScrollLink::ElegantSheetScrollLink(QObject* sheet, std::function<bool()> canGrow,
                                               std::function<void(double pixels)> grow)
    : QObject(sheet)
    , m_canGrow(std::move(canGrow))
    , m_grow(std::move(grow))
{
}

void ElegantSheetScrollLink::attach(QAbstractScrollArea* area)
{
    if (area) {
        area->viewport()->installEventFilter(this);
    }
}

bool ElegantSheetScrollLink::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !m_canGrow || !m_grow) {
        return QObject::eventFilter(watched, event);
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const double pixels = !wheel->pixelDelta().isNull()
                              ? -wheel->pixelDelta().y()
                              : -wheel->angleDelta().y() / 120.0 * kPixelsPerNotch;
    if (pixels > 0 && m_canGrow()) {
        m_grow(pixels);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
