#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

ElegantBulletRow::ElegantBulletRow(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(new StyledTextLabel(text, TextStyles::bodyMediumTight, StyledTextLabel::ColorSource(),
                                 this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    setAccessibleName(text);
    applyMetrics();
}

QRectF ElegantBulletRow::dotRect() const
{
    const double size = ZoomScope::px(this, kDotSize);
    return {0, ZoomScope::px(this, kDotTop), size, size};
}

void ElegantBulletRow::applyMetrics()
{
    const int left = ZoomScope::pxi(this, kDotSize) + ZoomScope::pxi(this, kDotGap);
    layout()->setContentsMargins(left, 0, 0, 0);
    updateGeometry();
}

void ElegantBulletRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::txtPrimary(this));
    painter.drawEllipse(dotRect());
}

void ElegantBulletRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
