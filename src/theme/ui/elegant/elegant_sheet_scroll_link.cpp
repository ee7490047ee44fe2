#include "theme/ui/elegant/elegant_sheet_scroll_link.h"

#include "theme/ui/elegant/elegant_draggable_sheet.h"

#include <QAbstractScrollArea>
#include <QWheelEvent>

namespace {
// One wheel notch (120 units) in logical pixels.
constexpr double kPixelsPerNotch = 60;
} // namespace

ElegantSheetScrollLink::ElegantSheetScrollLink(ElegantDraggableSheet* sheet)
    : QObject(sheet)
    , m_sheet(sheet)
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
    if (event->type() != QEvent::Wheel || !m_sheet) {
        return QObject::eventFilter(watched, event);
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const double pixels = !wheel->pixelDelta().isNull()
                              ? -wheel->pixelDelta().y()
                              : -wheel->angleDelta().y() / 120.0 * kPixelsPerNotch;
    if (pixels > 0 && m_sheet->size() < m_sheet->maxSize()) {
        m_sheet->growBy(pixels);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
