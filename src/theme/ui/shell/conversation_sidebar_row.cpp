#include "theme/ui/shell/conversation_sidebar_row.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLineGap = 2;
constexpr double kTimeGap = 8;

TextStyle titleStyle(bool active)
{
    TextStyle style = TextStyles::compactTitle;
    style.weight = active ? 600 : 500;
    return style;
}

} // namespace

ConversationSidebarRow::ConversationSidebarRow(Data data, QWidget* parent)
    : SidebarListRow(parent)
    , m_data(std::move(data))
{
    AccessibleRole::set(this, QAccessible::ListItem);
    AccessibleRole::setSelected(this, m_data.active);
    setObjectName(QStringLiteral("ConversationRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_data.title);
    QString description = m_data.time;
    if (m_data.preview) {
        description += QStringLiteral(", ") + *m_data.preview;
    }
    setAccessibleDescription(description);
}

void ConversationSidebarRow::setForcedHover(bool hovered)
{
    m_forcedHover = hovered;
    update();
}

QSize ConversationSidebarRow::sizeHint() const
{
    const double scale = ZoomScope::of(this);
    double height = 2 * kPadV + titleStyle(m_data.active).lineHeight();
    if (m_data.preview) {
        height += kLineGap + TextStyles::caption.lineHeight();
    }
    return {ZoomScope::pxi(this, 200), int(std::ceil(height * scale))};
}

QSize ConversationSidebarRow::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ConversationSidebarRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto px = [this](double v) { return ZoomScope::px(this, v); };
    const QRectF box = QRectF(rect()).adjusted(px(kInset), 0, -px(kInset), 0);
    const QPainterPath path = roundedRectPath(box, CornerRadii::all(px(kRadius)));
    if (m_data.active) {
        p.fillPath(path, AppTheme::withOpacity(AppTheme::brandPrimary, 0.10));
    }
    if (isHovered() || m_forcedHover) {
        p.fillPath(path, AppTheme::subtleOverlay(this, 0.04));
    }
    const QRectF content = box.adjusted(px(kPadH), px(kPadV), -px(kPadH), -px(kPadV));

    const QFont timeFont = ZoomScope::font(this, TextStyles::caption.withSize(11).withHeight(1.35));
    const QFontMetricsF timeMetrics(timeFont);
    const double timeWidth = timeMetrics.horizontalAdvance(m_data.time);
    const TextStyle title = titleStyle(m_data.active);
    const double titleLine = px(title.lineHeight());
    const QRectF titleLineBox(content.left(), content.top(), content.width(), titleLine);

    p.setFont(timeFont);
    p.setPen(AppTheme::txtTertiary(this));
    p.drawText(titleLineBox, Qt::AlignRight | Qt::AlignVCenter, m_data.time);

    const QFont titleFont = ZoomScope::font(this, title);
    const double titleWidth = std::max(0.0, content.width() - timeWidth - px(kTimeGap));
    p.setFont(titleFont);
    p.setPen(AppTheme::txtPrimary(this));
    p.drawText(QRectF(content.left(), content.top(), titleWidth, titleLine),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(titleFont).elidedText(m_data.title, Qt::ElideRight, titleWidth));

    if (m_data.preview) {
        const QFont previewFont = ZoomScope::font(this, TextStyles::caption);
        const QRectF line(content.left(), content.top() + titleLine + px(kLineGap), content.width(),
                          px(TextStyles::caption.lineHeight()));
        QString text = *m_data.preview;
        text.replace(u'\n', u' ');
        p.setFont(previewFont);
        p.setPen(AppTheme::txtSecondary(this));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(previewFont).elidedText(text, Qt::ElideRight, line.width()));
    }
    if (showsFocusRing()) {
        paintFocusRing(p, box, px(kRadius));
    }
}

void ConversationSidebarRow::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(QPoint(width() / 2, height() / 2));
    Q_EMIT contextMenuRequested(at);
}
