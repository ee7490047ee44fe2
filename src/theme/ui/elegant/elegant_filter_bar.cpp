#include "theme/ui/elegant/elegant_filter_bar.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

ElegantFilterBar::ElegantFilterBar(QWidget* child, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ElegantFilterBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    applyPadding();
    setChild(child);
}

void ElegantFilterBar::setChild(QWidget* child)
{
    if (child == m_child) {
        return;
    }
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    if (child) {
        layout()->addWidget(child);
    }
}

void ElegantFilterBar::applyPadding()
{
    const int pad = ZoomScope::pxi(this, kPadding);
    layout()->setContentsMargins(pad, pad, pad, pad);
}

void ElegantFilterBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyPadding();
    }
}

void ElegantFilterBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BoxDecoration decoration{AppTheme::bgSecondary(this),
                                   AppTheme::bdrHairline(this),
                                   ZoomScope::px(this, 0.5),
                                   CornerRadii::all(ZoomScope::px(this, kRadius)),
                                   {}};
    decoration.paint(p, QRectF(rect()));
}
