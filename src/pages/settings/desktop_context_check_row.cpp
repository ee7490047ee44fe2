#include "pages/settings/desktop_context_check_row.h"

#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

DesktopContextCheckRow::DesktopContextCheckRow(const QString& text, QWidget* parent)
    : ElegantPressable(parent)
{
    auto* row = new QHBoxLayout(this);
    const int pad = ZoomScope::pxi(this, 6);
    row->setContentsMargins(pad + ZoomScope::pxi(this, kBox + kGap), pad, pad, pad);
    m_label = new StyledTextLabel(text, AppTheme::labelMedium, [](const QWidget* context) {
        return AppTheme::txtSecondary(context);
    });
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label, 1);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setAccessibleDescription(QStringLiteral("Not checked"));
    connect(this, &ElegantPressable::tapped, this, [this] { setChecked(!m_checked); });
}

void DesktopContextCheckRow::setChecked(bool checked)
{
    m_checked = checked;
    setAccessibleDescription(checked ? QStringLiteral("Checked") : QStringLiteral("Not checked"));
    update();
}

QString DesktopContextCheckRow::text() const
{
    return m_label->text();
}

void DesktopContextCheckRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPressable(p, QRectF(rect()), ZoomScope::px(this, 6));
    const double pad = ZoomScope::px(this, 6);
    const double box = ZoomScope::px(this, kBox);
    const double top = pad + std::max(0.0, (m_label->lineHeight() - box) / 2);
    const QRectF square(pad + 0.5, top + 0.5, box - 1, box - 1);
    const double radius = ZoomScope::px(this, 4);
    const QColor accent = QColor::fromRgba(AppTheme::accent);
    if (m_checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(square, radius, radius);
        QPainterPath tick;
        tick.moveTo(square.left() + box * 0.25, square.top() + box * 0.52);
        tick.lineTo(square.left() + box * 0.43, square.top() + box * 0.70);
        tick.lineTo(square.left() + box * 0.76, square.top() + box * 0.32);
        p.setPen(QPen(QColor::fromRgba(KeldPalette::white), ZoomScope::px(this, 2), Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.setPen(QPen(AppTheme::bdrStrong(this), ZoomScope::px(this, 1.5)));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(square, radius, radius);
    }
}
