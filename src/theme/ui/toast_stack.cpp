#include "theme/ui/toast_stack.h"

#include "theme/ui/overlay_host.h"
#include "theme/ui/toast_view.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <utility>

ToastStack::ToastStack(OverlayHost* host, Items items, Dismiss dismiss)
    : m_host(host)
    , m_items(std::move(items))
    , m_dismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("toastStack"));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Notifications"));
}

namespace {
QList<QPointer<QWidget>>& standClearWidgets()
{
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

// Moves the toasts of a window when a control they stand clear of shows, hides, moves or
// changes its size: toasts already up (one shown while the page was still being built) go
// above it too.
class StandClearWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (OverlayHost* host = OverlayHost::of(static_cast<QWidget*>(watched))) {
                if (OverlayHost::Entry* entry = host->topEntry(OverlayHost::Layer::toast)) {
                    entry->reposition();
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
};
} // namespace

void ToastStack::standClearOf(QWidget* widget)
{
    auto& widgets = standClearWidgets();
    widgets.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
    if (widget && !widgets.contains(widget)) {
        widgets.append(widget);
        widget->installEventFilter(new StandClearWatcher(widget));
    }
}

int ToastStack::clearBottom(int bottom, int left, int right) const
{
    if (!m_host) {
        return bottom;
    }
    const int spacing = ZoomScope::pxi(this, kSpacing);
    for (const QPointer<QWidget>& widget : standClearWidgets()) {
        if (!widget || !widget->isVisible() || widget->window() != m_host->window() ||
            !m_host->isAncestorOf(widget)) {
            continue;
        }
        const QRect at(widget->mapTo(m_host, QPoint(0, 0)), widget->size());
        if (at.right() >= left && at.left() <= right && at.top() < bottom) {
            bottom = std::min(bottom, at.top() - spacing);
        }
    }
    return bottom;
}

void ToastStack::rebuild()
{
    const QList<Item> items = m_items ? m_items() : QList<Item>();
    QList<QPointer<ToastView>> next;
    QSet<const ToastItem*> listed;
    for (const Item& item : items) {
        listed.insert(item.get());
        QPointer<ToastView> view = m_byItem.value(item.get());
        if (!view) {
            const std::weak_ptr<const ToastItem> weak = item;
            view = new ToastView(
                item, m_wide,
                [weak, dismiss = m_dismiss] {
                    const auto shown = weak.lock();
                    if (shown && dismiss) {
                        dismiss(shown);
                    }
                },
                this);
            connect(view.data(), &ToastView::progressChanged, this, &ToastStack::placeViews);
            m_byItem.insert(item.get(), view);
            view->show();
        }
        next.append(view);
    }
    for (auto it = m_byItem.begin(); it != m_byItem.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        // Later: the view may be inside its own animation's handler.
        if (QPointer<ToastView> gone = it.value()) {
            gone->hide();
            gone->deleteLater();
        }
        it = m_byItem.erase(it);
    }
    m_views = next;
    if (auto* entry = qobject_cast<OverlayHost::Entry*>(parentWidget())) {
        entry->reposition();
    } else if (m_host) {
        // Not in the overlay yet: the cards are laid out now, the placement is asked for when
        // the overlay takes the stack.
        (void)placementFor(m_host->size());
    }
}

QRect ToastStack::placementFor(const QSize& hostSize)
{
    m_views.removeIf([](const QPointer<ToastView>& view) { return view.isNull(); });
    m_wide = hostSize.width() >= kWideFrom;
    const auto px = [this](int v) { return ZoomScope::pxi(this, v); };
    const int side = px(m_wide ? kWideSideGap : kNarrowSideGap);
    const int available = std::max(1, hostSize.width() - 2 * side);
    const int spacing = px(kSpacing);

    m_homes.clear();
    QRect column;
    const int bandLeft =
        m_wide ? hostSize.width() - side - std::min(available, px(kMaxWideWidth)) : side;
    int bottom = clearBottom(hostSize.height() - px(kBottomGap), bandLeft, hostSize.width() - side);
    for (auto it = m_views.crbegin(); it != m_views.crend(); ++it) {
        ToastView* view = *it;
        view->setWide(m_wide);
        const int width =
            m_wide ? view->widthFor(available, px(kMinWideWidth), px(kMaxWideWidth)) : available;
        const int height = view->heightForWidth(width);
        const int left = m_wide ? hostSize.width() - side - width : side;
        const QRect home(left, bottom - height, width, height);
        m_homes.prepend(home);
        column |= home.adjusted(0, -spacing, 0, 0);
        bottom = home.top() - spacing;
    }
    const int room = px(kShadowRoom);
    m_placement = column.isNull()
                      ? QRect()
                      : column.adjusted(-room, -room, room, room) & QRect(QPoint(0, 0), hostSize);
    placeViews();
    return m_placement;
}

QList<ToastView*> ToastStack::views() const
{
    QList<ToastView*> list;
    for (const auto& view : m_views) {
        if (view) {
            list.append(view);
        }
    }
    return list;
}

void ToastStack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeViews();
}

void ToastStack::placeViews()
{
    if (m_homes.size() != m_views.size()) {
        return;
    }
    const QPoint origin = m_placement.topLeft();
    const int room = ZoomScope::pxi(this, kShadowRoom);
    QRegion visible;
    for (qsizetype i = 0; i < m_views.size(); ++i) {
        ToastView* view = m_views.at(i);
        if (!view) {
            continue;
        }
        const QRect home = m_homes.at(i).translated(-origin);
        const QRect at = home.translated(view->slideOffset(home.size()));
        view->setGeometry(at);
        visible |= at.adjusted(-room, -room, room, room);
    }
    // Only the cards and their shadow room take the pointer; the page stays usable around them.
    if (auto* entry = qobject_cast<OverlayHost::Entry*>(parentWidget())) {
        const QRegion mask = visible & QRect(QPoint(0, 0), m_placement.size());
        if (mask.isEmpty()) {
            entry->clearMask();
        } else {
            entry->setMask(mask);
        }
    }
    update();
}

void ToastStack::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    for (const auto& view : std::as_const(m_views)) {
        if (!view || view->isHidden()) {
            continue;
        }
        const QList<BoxShadow> shadows = view->shadows();
        if (shadows.isEmpty()) {
            continue;
        }
        painter.setOpacity(view->progress());
        const BoxDecoration shadowOnly{
            Qt::transparent, Qt::transparent, 0,
            CornerRadii::all(ZoomScope::px(view, ToastView::kCornerRadius)), shadows};
        shadowOnly.paint(painter, QRectF(view->geometry()));
    }
}
