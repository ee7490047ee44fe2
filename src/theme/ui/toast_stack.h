#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class OverlayHost;
class ToastView;
struct ToastItem;

// The content of a window's toast entry: one ToastView per toast of that window, in a column
// 16 px above the bottom edge, oldest on top and newest lowest, 8 px above each. At 600 px of
// window width and more the column hugs the right edge (16 px) and each card is 280 to 380 px
// wide; below it the cards span the window 12 px from each side.
//
// A control the toasts must never cover (the composer's send and microphone buttons) registers
// with standClearOf(): while it shows in the host's window and reaches into the column's band,
// the column starts 8 px above its top edge instead.
//
// The entry covers only the column and the room its shadows need, and it is masked to the
// cards (with that room), so the page stays usable between and around the toasts. Nothing in
// it takes the focus.
class ToastStack final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 600;
    static constexpr int kBottomGap = 16;
    static constexpr int kWideSideGap = 16;
    static constexpr int kNarrowSideGap = 12;
    static constexpr int kSpacing = 8;
    static constexpr int kMinWideWidth = 280;
    static constexpr int kMaxWideWidth = 380;
    // Room left around the cards for their shadows.
    static constexpr int kShadowRoom = 16;

    using Item = std::shared_ptr<const ToastItem>;
    // The toasts of the host, oldest first.
    using Items = std::function<QList<Item>()>;
    // Removes a toast at once; an item no longer listed changes nothing.
    using Dismiss = std::function<void(const Item& item)>;

    // The toasts come from `items` (the queue's list of the host) and a view's own close goes
    // to `dismiss`.
    ToastStack(OverlayHost* host, Items items, Dismiss dismiss);

    // Brings the views in line with the queue's items of the host: a view per new item, none
    // for removed items; a kept view keeps its animation and timer. Then lays out again.
    void rebuild();

    // Keeps the toasts of its window clear of `widget` while it shows; forgotten when the widget
    // is destroyed.
    static void standClearOf(QWidget* widget);

    // The entry's rectangle in the host for a host of `hostSize` (lays the column out).
    [[nodiscard]] QRect placementFor(const QSize& hostSize);

    // Oldest first.
    [[nodiscard]] QList<ToastView*> views() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lowest bottom edge the column may have in the host, given its horizontal band.
    [[nodiscard]] int clearBottom(int bottom, int left, int right) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeViews();

    QPointer<OverlayHost> m_host;
    Items m_items;
    Dismiss m_dismiss;
    QList<QPointer<ToastView>> m_views;
    QHash<const ToastItem*, QPointer<ToastView>> m_byItem;
    // Rest positions of m_views in host coordinates, and the entry's rectangle.
    QList<QRect> m_homes;
    QRect m_placement;
    bool m_wide = true;
};
