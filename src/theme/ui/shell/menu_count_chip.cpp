#include "theme/ui/shell/menu_count_chip.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr double kMenuCountChipRadius = 8;
constexpr double kMenuCountChipPadX = 6;
constexpr double kMenuCountChipPadY = 1;
constexpr double kBorderOpacity = 0.18;
} // namespace

MenuCountChip::MenuCountChip(qint64 count, QWidget* parent)
    : QWidget(parent)
    , m_count(count)
{
    setObjectName(QStringLiteral("MenuCountChip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QString MenuCountChip::text() const
{
    return QString::number(m_count);
}

QSize MenuCountChip::sizeHint() const
{
    const QFontMetricsF metrics(ZoomScope::font(this, TextStyles::captionEmphasis));
    const double width =
        metrics.horizontalAdvance(text()) + 2 * ZoomScope::px(this, kMenuCountChipPadX);
    const double height = TextStyles::captionEmphasis.lineHeight(ZoomScope::of(this)) +
                          2 * ZoomScope::px(this, kMenuCountChipPadY);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void MenuCountChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = ZoomScope::px(this, kMenuCountChipRadius);
    p.setPen(QPen(AppTheme::withOpacity(AppTheme::txtSecondary(this), kBorderOpacity), 1));
    p.setBrush(AppTheme::bgCard(this));
    p.drawRoundedRect(box, std::min(radius, box.height() / 2), std::min(radius, box.height() / 2));
    p.setFont(ZoomScope::font(this, TextStyles::captionEmphasis));
    p.setPen(AppTheme::txtSecondary(this));
    p.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

void MenuCountChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
}
