#include "theme/ui/elegant/surfaces/elegant_card.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/shadow_underlay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

ElegantCard::ElegantCard(QWidget* child, QWidget* parent)
    : InkTapSurface(parent)
    , m_body(new QVBoxLayout(this))
{
    m_body->setSpacing(0);
    InkTapSurface::setRadius(CornerRadii::all(m_radius));
    setPadding(QMarginsF(kDefaultPadding, kDefaultPadding, kDefaultPadding, kDefaultPadding));
    m_shadow = new ShadowUnderlay(this, [this] { return scaledDecoration(this, decoration()); });
    setChild(child);
}

ElegantCard::ElegantCard(const CardStyle& style, QWidget* parent)
    : ElegantCard(nullptr, parent)
{
    m_style = &style;
    m_body->setDirection(style.body == Qt::Horizontal ? QBoxLayout::LeftToRight
                                                      : QBoxLayout::TopToBottom);
    m_body->setSpacing(int(style.spacing));
    setRadius(style.radius);
    setPadding(style.padding);
    if (m_shadow) {
        m_shadow->sync();
    }
}

ElegantCard::~ElegantCard()
{
    delete m_shadow;
}

void ElegantCard::setChild(QWidget* child)
{
    if (m_child == child) {
        return;
    }
    delete m_child;
    m_child = child;
    if (child) {
        m_body->insertWidget(0, child);
    }
}

void ElegantCard::setAccent(std::optional<QColor> accent)
{
    m_accent = accent;
    m_accentSource = {};
    update();
}

void ElegantCard::setAccentSource(ColorSource source)
{
    m_accentSource = std::move(source);
    m_accent.reset();
    update();
}

std::optional<QColor> ElegantCard::accent() const
{
    if (m_accentSource) {
        return m_accentSource(this);
    }
    return m_accent;
}

void ElegantCard::setElevation(ElegantElevation elevation)
{
    m_elevation = elevation;
    if (m_shadow) {
        m_shadow->sync();
    }
}

void ElegantCard::setRadius(double radius)
{
    m_radius = radius;
    InkTapSurface::setRadius(CornerRadii::all(radius));
    if (m_shadow) {
        m_shadow->update();
    }
}

void ElegantCard::setAccentBar(ColorSource colour)
{
    if (!m_style || m_accentBar || !colour) {
        return;
    }
    const CardStyle* style = m_style;
    m_accentBar = new DecoratedTapSurface(
        Qt::Vertical, {}, [style, colour = std::move(colour)](const QWidget* w) {
            BoxDecoration d;
            d.fill = colour(w);
            d.radius = CornerRadii{style->radius, 0, 0, style->radius};
            return d;
        });
    m_accentBar->setParent(this);
    m_accentBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_accentBar->setObjectName(QStringLiteral("cardAccent"));
    QMarginsF room = padding();
    room.setLeft(room.left() + style->accentBarWidth);
    setPadding(room);
    m_accentBar->setGeometry(0, 0, int(style->accentBarWidth), height());
    m_accentBar->show();
}

void ElegantCard::resizeEvent(QResizeEvent* event)
{
    InkTapSurface::resizeEvent(event);
    if (m_accentBar) {
        // Over the content and the wash: the bar follows the card's height.
        m_accentBar->setGeometry(0, 0, int(m_style->accentBarWidth), height());
        m_accentBar->raise();
    }
}

BoxDecoration ElegantCard::decorationFor(const QWidget* context,
                                         const std::optional<QColor>& accent,
                                         ElegantElevation elevation, double radius)
{
    BoxDecoration d;
    d.fill = AppTheme::bgCard(context);
    if (accent) {
        d.borderColor = AppTheme::withOpacity(*accent, kAccentBorderOpacity);
        d.borderWidth = 1.0;
    }
    d.radius = CornerRadii::all(radius);
    d.shadows = elegantElevationShadows(elevation);
    return d;
}

BoxDecoration ElegantCard::decorationFor(const QWidget* context, const CardStyle& style)
{
    const KeldTokens& t = AppTheme::tokens(context);
    BoxDecoration d;
    d.fill = roleColor(t, style.fill);
    d.borderColor = roleColor(t, style.border);
    d.borderWidth = style.borderWidth;
    d.radius = CornerRadii::all(style.radius);
    // The clean card's three layers, in the record's colours.
    d.shadows = AppTheme::visibleShadows({{roleColor(t, style.shadow1), {0, 1}, 4, 0},
                                          {roleColor(t, style.shadow2), {0, 4}, 16, -2},
                                          {roleColor(t, style.shadow3), {0, 10}, 32, -4}});
    return d;
}

BoxDecoration ElegantCard::decoration() const
{
    return m_style ? decorationFor(this, *m_style)
                   : decorationFor(this, accent(), m_elevation, m_radius);
}

void ElegantCard::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    BoxDecoration d = scaledDecoration(this, decoration());
    d.shadows.clear();
    // A page shows many cards of a few sizes in one look: their boxes are copied from kept
    // pictures. A styled card draws its box each time, as the surfaces of its record do: a kept
    // picture's antialiased edges may come out a level apart from theirs.
    if (m_style) {
        d.paint(painter, rect());
    } else {
        d.paintKept(painter, rect());
    }
    if (showsFocusRing() && !m_style) {
        painter.fillPath(outline, AppTheme::subtleOverlay(this, kFocusWash));
    }
}

void ElegantCard::changeEvent(QEvent* event)
{
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) &&
        m_shadow) {
        m_shadow->sync();
    }
    InkTapSurface::changeEvent(event);
}
