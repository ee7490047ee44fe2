#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class ElegantDraggableSheet;

// What the content of a draggable sheet gives its scrolling list, so that the list and the
// sheet's size move together: scrolling towards the end first grows the sheet up to its maximum
// size, then scrolls the list. Scrolling back only scrolls the list (a wheel never shrinks or
// closes the sheet). Owned by the sheet.
class ElegantSheetScrollLink final : public QObject {
    Q_OBJECT
public:
    explicit ElegantSheetScrollLink(ElegantDraggableSheet* sheet);

    // Links `area` (may be called for several lists); forgotten when the area goes.
    void attach(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ElegantDraggableSheet> m_sheet;
};
