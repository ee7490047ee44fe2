#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

ElegantHitlCard::ElegantHitlCard(const QMarginsF& padding, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_padding(padding)
{
    m_column->setSpacing(0);
    m_shadow = new ShadowUnderlay(this, [this] { return scaledDecoration(); });
    applyMetrics();
}

ElegantHitlCard::~ElegantHitlCard()
{
    delete m_shadow;
}

void ElegantHitlCard::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    applyMetrics();
}

BoxDecoration ElegantHitlCard::decorationFor(const QWidget* context)
{
    const QColor accent = AppTheme::color(AppTheme::accent);
    BoxDecoration d;
    d.fill = AppTheme::bgCard(context);
    d.borderColor = AppTheme::withOpacity(accent, kBorderOpacity);
    d.borderWidth = 1.0;
    d.radius = CornerRadii::all(kRadius);
    d.shadows = {{AppTheme::withOpacity(accent, 0.10), {0, 2}, 18, 0},
                 {AppTheme::withOpacity(KeldPalette::black, 0.04), {0, 1}, 6, 0}};
    return d;
}

BoxDecoration ElegantHitlCard::scaledDecoration() const
{
    return ::scaledDecoration(this, decorationFor(this));
}

void ElegantHitlCard::applyMetrics()
{
    m_column->setContentsMargins(
        ZoomScope::pxi(this, m_padding.left()), ZoomScope::pxi(this, m_padding.top()),
        ZoomScope::pxi(this, m_padding.right()), ZoomScope::pxi(this, m_padding.bottom()));
    if (m_shadow) {
        m_shadow->sync();
    }
    update();
}

void ElegantHitlCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    BoxDecoration d = scaledDecoration();
    d.shadows.clear();
    d.paint(painter, rect());
}

void ElegantHitlCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
