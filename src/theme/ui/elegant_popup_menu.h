#pragma once

#include "theme/app_icons.h"
#include "theme/ui/elegant_popup_handle.h"

#include <QList>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

// Which edge of the anchor the menu lines up with: `start` puts the menu's left edge on the
// anchor's left edge, `end` its right edge on the anchor's right edge.
enum class PopupAlign { start, end };

// One row of a menu. `value` is reported when the row is chosen; callers wrap their own type
// with QVariant::fromValue and compare with QVariant equality.
struct ElegantPopupItem {
    QVariant value;
    QString label;
    std::optional<AppIcon> icon;
    // An SVG file (resource or file path) drawn instead of `icon`, tinted in the row's icon
    // colour; empty for none.
    QString iconAsset;
    bool enabled = true;
    // Shown at the right of the label ("Ctrl+Shift+D"); empty for none.
    QString shortcut;
    // A thin separator above the row.
    bool dividerBefore = false;
    // The row in the warning colour.
    bool destructive = false;
    // The current choice: check mark, accent colour, heavier label.
    bool selected = false;
    // A colour of the row's own (a status's tone), read at paint time: an 8-pixel dot in it takes
    // the icon's place, and a selected row's label and check mark take it instead of the accent.
    std::function<QColor(const QWidget*)> tone;
    // The row's height in logical pixels; 0 for the menu's kRowHeight.
    double height = 0;
};

// The body of the program's anchored menu: a card of rows that scrolls when it is taller than
// 0.7 of the window. It reports a tap on an enabled row through `onSelected` and never closes
// anything itself: whoever placed it removes it. Up and Down move the highlight over enabled
// rows (wrapping), Home and End jump, Enter and Space choose the highlighted row.
//
// The widget is larger than its card by shadowMargins(); place it with boxRectFor().
class ElegantPopupMenu final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDefaultWidth = 240;
    static constexpr double kRowHeight = 36;
    static constexpr double kDividerHeight = 9;
    static constexpr double kVerticalPadding = 6;
    static constexpr double kMaxHeightFraction = 0.7;

    // `header` (optional) is shown above the rows and taken over. In a multi-select menu a tap
    // toggles the row's check mark (starting from the items marked selected) and reports the
    // value; the menu stays as it is otherwise.
    ElegantPopupMenu(QList<ElegantPopupItem> items, std::function<void(const QVariant&)> onSelected,
                     double width = kDefaultWidth, Qt::Corner scaleOrigin = Qt::TopLeftCorner,
                     QWidget* header = nullptr, bool multiSelect = false,
                     QWidget* parent = nullptr);
    ~ElegantPopupMenu() override;

    // Room around the card for its shadow, at the current zoom.
    [[nodiscard]] QMargins shadowMargins() const;
    // The card's width and its height before the 0.7 cap, at the current zoom.
    [[nodiscard]] int boxWidth() const;
    [[nodiscard]] int naturalBoxHeight() const;
    // The widget geometry that puts the card at `boxTopLeft`, at most `maxBoxHeight` high.
    [[nodiscard]] QRect geometryForBox(QPoint boxTopLeft, int maxBoxHeight) const;

    [[nodiscard]] int rowCount() const;
    // The widget of row `index` (hit-testing in tests and accessibility), or null.
    [[nodiscard]] QWidget* rowWidget(int index) const;
    // The highlighted row (pointer or keyboard), or -1.
    [[nodiscard]] int currentRow() const { return m_current; }
    // Whether row `index` shows its check mark.
    [[nodiscard]] bool isRowSelected(int index) const;
    [[nodiscard]] const QList<ElegantPopupItem>& items() const { return m_items; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void applyMetrics();
    void setCurrent(int index);
    void choose(int index);

    QList<ElegantPopupItem> m_items;
    std::function<void(const QVariant&)> m_onSelected;
    double m_width;
    Qt::Corner m_scaleOrigin;
    QPointer<QWidget> m_header;
    bool m_multiSelect;
    QList<QVariant> m_selected;
    QList<QWidget*> m_rows;
    QList<QWidget*> m_separators;
    QWidget* m_headerDivider = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_current = -1;
    bool m_animated = false;
};

struct ElegantPopupOptions {
    PopupAlign align = PopupAlign::start;
    // A single-select menu closes before the callback runs unless this is false.
    bool dismissOnSelect = true;
    // Shown above the rows; taken over (deleted when nothing is shown).
    QWidget* header = nullptr;
    double menuWidth = ElegantPopupMenu::kDefaultWidth;
    // Rows toggle their check mark, every toggle is reported, and the menu stays open.
    bool multiSelect = false;
};

// Where the card of a menu goes, in the overlay's coordinates: `anchor` is the anchor's
// rectangle and `area` the overlay's size. The side is chosen with an estimate of 48 per row
// plus 16 (at most 0.7 of the area); `menuHeight` is the card's real height, used to put a menu
// that opens above right over the anchor. `scale` is the zoom factor of the metrics.
[[nodiscard]] QPointF elegantPopupPosition(const QRectF& anchor, const QSizeF& area,
                                           double menuWidth, int itemCount, double menuHeight,
                                           PopupAlign align, double scale = 1.0);

// Opens the menu in the popup layer of the window's overlay host, anchored to `anchor`, and
// returns at once. A press outside the menu, Escape, a choice of a single-select menu (unless
// options.dismissOnSelect is false), the handle's dismiss() or the anchor's destruction close
// it; the handle ends up dismissed whichever way. An anchor that is not shown (or not inside an
// overlay host) gives an already dismissed handle and no menu; onSelected is never called then.
// The position is computed once; the height follows the window.
ElegantPopupHandle showElegantPopup(QWidget* anchor, QList<ElegantPopupItem> items,
                                    std::function<void(const QVariant&)> onSelected,
                                    ElegantPopupOptions options = {});
// The same, with `onSelected` run only while `context` (the page or part that owns what the
// choice acts on) lives: a choice is delivered from the popup layer and may come after the anchor
// and its page are gone, so a handler that uses its context freely needs no guard of its own.
ElegantPopupHandle showElegantPopup(QWidget* anchor, QList<ElegantPopupItem> items,
                                    const QObject* context,
                                    std::function<void(const QVariant&)> onSelected,
                                    ElegantPopupOptions options = {});

// A row in the warning colour that ends something (Delete, Remove, Stop watching).
[[nodiscard]] ElegantPopupItem destructivePopupItem(const QVariant& value, const QString& label,
                                                    const AppIcon& icon);
