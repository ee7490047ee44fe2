#include "widgets/onboarding/substeps/oauth_provider_parts.h"

#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/zoom_scope.h"

#include <QPainter>

OauthProviderTile::OauthProviderTile(QColor colour, QString asset, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_asset(std::move(asset))
{
    setFixedSize(ZoomScope::pxi(this, 44), ZoomScope::pxi(this, 44));
}

void OauthProviderTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ZoomScope::px(this, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    const double side = width() * 0.5;
    AssetIconView::paintTinted(painter,
                               QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                               m_asset, AppTheme::tokens(this).onMedia);
}

OauthPanel::OauthPanel(bool error, QWidget* parent)
    : QWidget(parent)
    , m_error(error)
{
}

void OauthPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ZoomScope::px(this, 12);
    if (m_error) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).statusDanger, 0.04));
    } else {
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(AppTheme::bgSecondary(this));
    }
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
