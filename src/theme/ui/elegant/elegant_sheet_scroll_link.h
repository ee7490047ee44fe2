#pragma once

#include <QObject>

#include <functional>

class QAbstractScrollArea;

// What the content of a draggable sheet gives its scrolling list, so that the list and the
// sheet's size move together: scrolling towards the end first grows the sheet up to its maximum
// size, then scrolls the list. Scrolling back only scrolls the list (a wheel never shrinks or
// closes the sheet). Owned by the sheet.
class ElegantSheetScrollLink final : public QObject {
    Q_OBJECT
public:
    // `canGrow` answers whether the sheet is below its maximum size; `grow` grows it by a number
    // of logical pixels. Both are called only while `sheet`, the owner, is alive.
    ElegantSheetScrollLink(QObject* sheet, std::function<bool()> canGrow,
                           std::function<void(double pixels)> grow);

    // Links `area` (may be called for several lists); forgotten when the area goes.
    void attach(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_canGrow;
    std::function<void(double pixels)> m_grow;
};
