#include "widgets/proposals/manuscript_operation_glyph.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

#include <algorithm>

namespace {

// Not among the registry's drawings: painted from the icon font.
constexpr AppIcon kReorderIcon{0xE37D, "arrow-up-down"};

} // namespace

ManuscriptOperationGlyph::ManuscriptOperationGlyph(ManuscriptChangeOperation operation,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_icon(iconFor(operation))
{
    setObjectName(QStringLiteral("manuscriptOperationGlyph"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(wireString(operation));
}

AppIcon ManuscriptOperationGlyph::iconFor(ManuscriptChangeOperation operation)
{
    switch (operation) {
    case ManuscriptChangeOperation::add:
        return AppIcons::plus;
    case ManuscriptChangeOperation::replace:
        return AppIcons::refreshCw;
    case ManuscriptChangeOperation::retitle:
        return AppIcons::pencil;
    case ManuscriptChangeOperation::remove:
        return AppIcons::trash2;
    case ManuscriptChangeOperation::reorder:
        return kReorderIcon;
    }
    return AppIcons::refreshCw;
}

QSize ManuscriptOperationGlyph::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kDiameter);
    return {side, side};
}

void ManuscriptOperationGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::subtleOverlay(this, kOverlayOpacity));
    painter.drawEllipse(circle);
    const double icon = ZoomScope::px(this, kIconSize);
    AppIcons::paint(painter,
                    QRectF(circle.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                    m_icon, AppTheme::txtSecondary(this));
}
