#pragma once

#include "theme/control_styles.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// The card-coloured box of the program's sheets, drawn from SheetStyles::frame (colours read at
// paint time): top corners of radius 16, square bottom corners, and a drag handle (36 by 4,
// radius 2, 12 below the top edge, bdrMedium at 0.5).
//
// standard: a column of minimal height: the handle; with a title, the title as a section label
// (16 left and right, 12 above and below) over a divider at 0.04; then the body with 16 of
// padding on all sides, inside a vertical scroll view when scrollable. The body may shrink to
// the space left; without the scroll view it is cut at the bottom.
// full: the handle, then the child filling the rest.
//
// Takes no pointer input of its own: presses on the handle, the title or the padding reach the
// widget around it (which drags the sheet). Measures follow the surrounding ZoomScope.
class ElegantSheetFrame final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { standard, full };

    static constexpr double kTopRadius = SheetStyles::frame.radius.topLeft;
    static constexpr double kHandleWidth = SheetStyles::frame.handleWidth;
    static constexpr double kHandleHeight = SheetStyles::frame.handleHeight;
    static constexpr double kHandleTop = SheetStyles::frame.handleTop;
    static constexpr double kBodyPadding = 16;

    // Takes ownership of `child`.
    ElegantSheetFrame(Kind kind, QWidget* child, const QString& title = {}, bool scrollable = false,
                      QWidget* parent = nullptr);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The height the column wants at `width` (standard: handle, title and the whole body).
    [[nodiscard]] int naturalHeight(int width) const;
    // The handle bar, in frame coordinates.
    [[nodiscard]] QRectF handleRect() const;
    // The scroll view around the body, or null when not scrollable.
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMetrics();

    Kind m_kind;
    QPointer<QWidget> m_child;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_titleRow = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_bodyPad = nullptr;
    QScrollArea* m_scroll = nullptr;
};
