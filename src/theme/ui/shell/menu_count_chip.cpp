#include "theme/ui/shell/menu_count_chip.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr const ChipStyle& kMenuCountChipStyle = ChipStyles::count;

QColor menuCountChipColor(const QWidget* w, ColorRole role, double opacity)
{
    const QColor c = roleColor(AppTheme::tokens(w), role);
    return opacity >= 1 ? c : AppTheme::withOpacity(c, opacity);
}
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
    const QMarginsF& padding = kMenuCountChipStyle.padding;
    const double width =
        metrics.horizontalAdvance(text()) + ZoomScope::px(this, padding.left() + padding.right());
    const double height = TextStyles::captionEmphasis.lineHeight(ZoomScope::of(this)) +
                          ZoomScope::px(this, padding.top() + padding.bottom());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void MenuCountChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ChipStyle& s = kMenuCountChipStyle;
    // The outline stays one device-independent pixel at every zoom.
    const double half = s.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    const double radius = ZoomScope::px(this, s.radius);
    p.setPen(QPen(menuCountChipColor(this, s.border, s.borderOpacity), s.borderWidth));
    p.setBrush(menuCountChipColor(this, s.fill, s.fillOpacity));
    p.drawRoundedRect(box, std::min(radius, box.height() / 2), std::min(radius, box.height() / 2));
    p.setFont(ZoomScope::font(this, TextStyles::captionEmphasis));
    p.setPen(menuCountChipColor(this, s.label, 1));
    p.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

void MenuCountChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
}
