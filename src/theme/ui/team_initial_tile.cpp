#include "theme/ui/team_initial_tile.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/zoom_scope.h"

#include <QLinearGradient>
#include <QPainter>

TeamInitialTile::TeamInitialTile(QString letter, double size, double radius,
                                 const TextStyle& letterStyle, bool active, QWidget* parent)
    : ScaledSquare(size, parent)
    , m_letter(std::move(letter))
    , m_radius(radius)
    , m_style(letterStyle)
    , m_active(active)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TeamInitialTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    painter.setPen(Qt::NoPen);
    if (m_active) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, AppTheme::color(kGradientStart));
        gradient.setColorAt(1, AppTheme::color(kGradientEnd));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(AppTheme::bgSecondary(this));
    }
    const double radius = ZoomScope::px(this, m_radius);
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(ZoomScope::font(this, m_style));
    painter.setPen(m_active ? QColor::fromRgba(KeldPalette::white) : AppTheme::txtSecondary(this));
    painter.drawText(box, Qt::AlignCenter, m_letter);
}
