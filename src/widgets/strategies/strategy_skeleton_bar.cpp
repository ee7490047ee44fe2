#include "widgets/strategies/strategy_skeleton_bar.h"

#include "theme/app_theme.h"

#include <QPainter>

StrategySkeletonBar::StrategySkeletonBar(int height, int width, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    if (width > 0) {
        setFixedWidth(width);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StrategySkeletonBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::shimmerBg(this));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
}
