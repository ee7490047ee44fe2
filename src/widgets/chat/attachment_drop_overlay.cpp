#include "widgets/chat/attachment_drop_overlay.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

AttachmentDropOverlay::AttachmentDropOverlay(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Drop files to attach"));
    setAccessibleDescription(QStringLiteral("Up to 10 files, 25MB each"));
}

void AttachmentDropOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = ZoomScope::px(this, 16);
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setBrush(AppTheme::withOpacity(AppTheme::bg(this), 0.88));
    const KeldTokens& tokens = AppTheme::tokens(this);
    painter.setPen(QPen(tokens.accent, ZoomScope::px(this, 2)));
    painter.drawRoundedRect(box, ZoomScope::px(this, 16), ZoomScope::px(this, 16));

    const TextStyle title = AppTheme::headlineMedium;
    const TextStyle line = AppTheme::caption;
    const QFont titleFont = ZoomScope::font(this, title);
    const QFont lineFont = ZoomScope::font(this, line);
    const double circle = ZoomScope::px(this, 72);
    const double titleHeight = title.lineHeight(ZoomScope::of(this));
    const double lineHeight = line.lineHeight(ZoomScope::of(this));
    const double total =
        circle + ZoomScope::px(this, 20) + titleHeight + ZoomScope::px(this, 8) + lineHeight;
    double top = box.center().y() - total / 2;
    const QRectF badge(box.center().x() - circle / 2, top, circle, circle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(tokens.accent, 0.12));
    painter.drawEllipse(badge);
    const double icon = ZoomScope::px(this, 32);
    AppIcons::paint(
        painter, QRectF(badge.center().x() - icon / 2, badge.center().y() - icon / 2, icon, icon),
        AppIcons::upload, tokens.accent);
    top += circle + ZoomScope::px(this, 20);
    painter.setFont(titleFont);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRectF(box.left(), top, box.width(), titleHeight), Qt::AlignCenter,
                     QStringLiteral("Drop files to attach"));
    top += titleHeight + ZoomScope::px(this, 8);
    painter.setFont(lineFont);
    painter.setPen(AppTheme::txtSecondary(this));
    painter.drawText(QRectF(box.left(), top, box.width(), lineHeight), Qt::AlignCenter,
                     QStringLiteral("Up to 10 files, 25MB each"));
}
