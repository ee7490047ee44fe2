#include "pages/settings/desktop_context_check_row.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_tick_box.h"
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
    ElegantTickBox::paintBox(p, this, square, m_checked, AppTheme::tokens(this).accent);
}
