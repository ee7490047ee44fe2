#include "theme/ui/mobile_rail.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/ui/mobile_rail_tile.h"
#include "theme/ui/overlay_host.h"
#include "theme/zoom_scope.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {
// The panel's own surface: the card colour with the two inner corners rounded.
class RailSurface final : public QWidget {
public:
    explicit RailSurface(bool fromLeft)
        : m_fromLeft(fromLeft)
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(this, MobileRailPanel::kRadius);
        const QRectF box = rect();
        QPainterPath path;
        if (m_fromLeft) {
            path.moveTo(box.topLeft());
            path.lineTo(box.right() - r, box.top());
            path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
            path.lineTo(box.right(), box.bottom() - r);
            path.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
            path.lineTo(box.bottomLeft());
        } else {
            path.moveTo(box.topRight());
            path.lineTo(box.left() + r, box.top());
            path.quadTo(box.topLeft(), QPointF(box.left(), box.top() + r));
            path.lineTo(box.left(), box.bottom() - r);
            path.quadTo(box.bottomLeft(), QPointF(box.left() + r, box.bottom()));
            path.lineTo(box.bottomRight());
        }
        path.closeSubpath();
        p.fillPath(path, AppTheme::bgCard(this));
    }

private:
    bool m_fromLeft;
};

// A faint hairline inset from both sides.
class RailDivider final : public QWidget {
public:
    RailDivider() { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double inset = ZoomScope::px(this, MobileRailPanel::kDividerInset);
        p.fillRect(QRectF(inset, height() / 2.0, width() - 2 * inset, 1),
                   AppTheme::dividerClr(this));
    }
};
} // namespace

MobileRailPanel::MobileRailPanel(bool fromLeft, QList<MobileRailItem> primary,
                                 std::function<void()> onMore, QList<MobileRailItem> secondary,
                                 std::function<void()> onClosed, QWidget* parent)
    : QWidget(parent)
    , m_fromLeft(fromLeft)
    , m_onMore(std::move(onMore))
    , m_onClosed(std::move(onClosed))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(fromLeft ? tr("Setup rail") : tr("Inbox rail"));
    m_panel = new RailSurface(fromLeft);
    m_panel->setParent(this);
    auto* list = new QVBoxLayout(m_panel);
    const int pad = ZoomScope::pxi(this, kListPadding);
    list->setContentsMargins(0, pad, 0, pad);
    list->setSpacing(0);
    for (const auto& item : primary) {
        addTile(list, item, false);
    }
    if (!secondary.isEmpty()) {
        addDivider(list);
        for (const auto& item : secondary) {
            addTile(list, item, false);
        }
    }
    addDivider(list);
    addTile(list, MobileRailItem{tr("More"), std::nullopt, AppIcons::moreHorizontal, m_onMore},
            true);
    list->addStretch(1);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kDurationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_t = value.toDouble();
        place();
        update();
    });
    m_animation->start();
}

MobileRailPanel::~MobileRailPanel() = default;

void MobileRailPanel::addTile(QVBoxLayout* list, const MobileRailItem& item, bool muted)
{
    const auto action = item.onTap;
    auto* tile = new MobileRailTile(
        item.label, [this, action] { close(action); }, item.asset, item.icon, muted);
    list->addWidget(tile);
    m_tiles.append(tile);
}

void MobileRailPanel::addDivider(QVBoxLayout* list)
{
    list->addWidget(new RailDivider);
    ++m_dividers;
}

QList<MobileRailTile*> MobileRailPanel::tiles() const
{
    return m_tiles;
}

QRect MobileRailPanel::panelRect() const
{
    const int w = ZoomScope::pxi(this, kWidth);
    const int shift = static_cast<int>(std::round(w * (1.0 - m_t)));
    const int x = m_fromLeft ? -shift : width() - w + shift;
    return QRect(x, 0, w, height());
}

void MobileRailPanel::place()
{
    m_panel->setGeometry(panelRect());
}

void MobileRailPanel::resizeEvent(QResizeEvent*)
{
    place();
}

void MobileRailPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor scrim(QColor::fromRgba(KeldPalette::black));
    scrim.setAlphaF(kScrimOpacity * std::clamp(m_t, 0.0, 1.0));
    p.fillRect(rect(), scrim);
}

void MobileRailPanel::mousePressEvent(QMouseEvent* event)
{
    if (!panelRect().contains(event->position().toPoint())) {
        close();
    }
    event->accept();
}

void MobileRailPanel::close(std::function<void()> after)
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    m_animation->stop();
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    m_animation->setStartValue(m_t);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(static_cast<int>(std::round(kDurationMs * m_t)));
    // Queued: removing the entry deletes this panel and its animation.
    const auto finish = [this, after = std::move(after)] {
        QTimer::singleShot(0, qApp, [onClosed = m_onClosed, after] {
            if (onClosed) {
                onClosed();
            }
            if (after) {
                after();
            }
        });
    };
    connect(m_animation, &QVariantAnimation::finished, this, finish, Qt::SingleShotConnection);
    if (m_animation->duration() <= 0) {
        m_t = 0;
        finish();
        return;
    }
    m_animation->start();
}

MobileRailPanel* showMobileRail(QWidget* context, bool fromLeft, QList<MobileRailItem> primary,
                                std::function<void()> onMore, QList<MobileRailItem> secondary)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
        return nullptr;
    }
    auto entry = std::make_shared<QPointer<OverlayHost::Entry>>();
    QPointer<OverlayHost> hostGuard(host);
    auto* panel = new MobileRailPanel(fromLeft, std::move(primary), std::move(onMore),
                                      std::move(secondary), [hostGuard, entry] {
                                          if (hostGuard && *entry) {
                                              hostGuard->remove(*entry);
                                          }
                                      });
    OverlayHost::Options options;
    options.modal = true;
    // Escape removes the rail at once, without an action.
    options.dismissOnEscape = true;
    *entry = host->push(OverlayHost::Layer::sheet, panel, std::move(options));
    panel->setFocus(Qt::PopupFocusReason);
    return panel;
}
