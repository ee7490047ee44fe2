#include "pages/profile/widgets/competitor_avatar.h"

#include "theme/text_styles.h"
#include "theme/competitor_colours.h"
#include "theme/zoom_scope.h"

#include <QLinearGradient>
#include <QPainter>

CompetitorAvatar::CompetitorAvatar(QString initials, double side, double radius, double fontSize,
                                   QWidget* parent)
    : QWidget(parent)
    , m_initials(std::move(initials))
    , m_side(side)
    , m_radius(radius)
    , m_fontSize(fontSize)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CompetitorAvatar::sizeHint() const
{
    const int side = ZoomScope::pxi(this, m_side);
    return {side, side};
}

void CompetitorAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(CompetitorColours::kAvatarFrom));
    gradient.setColorAt(1, QColor::fromRgba(CompetitorColours::kAvatarTo));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    const double radius = ZoomScope::px(this, m_radius);
    painter.drawRoundedRect(box, radius, radius);
    const QFont font = TextStyles::avatarLetter.withSize(m_fontSize)
                           .withWeight(600)
                           .font(ZoomScope::px(this, 1.0));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(CompetitorColours::kWhite));
    painter.drawText(box, Qt::AlignCenter, m_initials);
}
