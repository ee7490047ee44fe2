#include "widgets/chat/attachment_tile_remove_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

AttachmentTileRemoveButton::AttachmentTileRemoveButton(double size, std::function<void()> onPressed,
                                                       QWidget* parent)
    : DesignButton(parent)
    , m_size(size)
{
    setObjectName(QStringLiteral("AttachmentRemoveButton"));
    setPressedCallback(std::move(onPressed));
    setFixedSize(sizeHint());
}

QSize AttachmentTileRemoveButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_size);
    return {side, side};
}

void AttachmentTileRemoveButton::applyMetrics()
{
    setFixedSize(sizeHint());
}

void AttachmentTileRemoveButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const KeldTokens& tokens = AppTheme::tokens(this);
    QColor fill = tokens.removeButtonFill;
    if (isHovered() || isDown()) {
        fill = fill.darker(isDown() ? 130 : 115);
    }
    painter.setPen(QPen(AppTheme::bgCard(this), 1.5));
    painter.setBrush(fill);
    painter.drawEllipse(box);
    const double icon = box.width() * 0.62;
    AppIcons::paint(painter,
                    QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon),
                    AppIcons::close, tokens.removeButtonGlyph);
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(box.width() / 2), true);
    }
}
