#include "widgets/markdown/markdown_url_box.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/zoom_scope.h"
#include "utils/markdown_sections.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr double kPadX = 12;
constexpr double kPadY = 10;
constexpr double kIcon = 16;
constexpr double kGap = 10;

} // namespace

MarkdownUrlBox::MarkdownUrlBox(QString url, QWidget* parent)
    : QWidget(parent)
    , m_url(std::move(url))
{
    setObjectName(QStringLiteral("markdownUrlBox"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(displayText());
    setAccessibleDescription(QStringLiteral("Opens in the browser"));
    setToolTip(m_url);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString MarkdownUrlBox::displayText() const
{
    return MarkdownSections::formatDisplayUrl(m_url);
}

QFont MarkdownUrlBox::textFont() const
{
    QFont font = ZoomScope::font(this, AppTheme::labelMedium.withWeight(500));
    font.setUnderline(true);
    return font;
}

int MarkdownUrlBox::textWidthFor(int width) const
{
    const double z = ZoomScope::of(this);
    return std::max(1, int(width - 2 * kPadX * z - 2 * (kIcon + kGap) * z));
}

QStringList MarkdownUrlBox::lines(int textWidth) const
{
    const QString text = displayText();
    QTextLayout layout(text, textFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList out;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(textWidth);
        if (out.size() == 1) {
            // The second line takes the rest, cut with an ellipsis.
            const QFontMetrics metrics(textFont());
            out.append(metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, textWidth));
            break;
        }
        out.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return out;
}

QSize MarkdownUrlBox::sizeHint() const
{
    const int w = std::max(width(), ZoomScope::pxi(this, 320));
    return {w, heightForWidth(w)};
}

int MarkdownUrlBox::heightForWidth(int width) const
{
    const QFontMetrics metrics(textFont());
    const int count = std::max<int>(1, int(lines(textWidthFor(width)).size()));
    const double z = ZoomScope::of(this);
    return int(
        std::ceil(2 * kPadY * z + std::max<double>(count * metrics.lineSpacing(), kIcon * z)));
}

void MarkdownUrlBox::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void MarkdownUrlBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double z = ZoomScope::of(this);
    const QColor secondary = AppTheme::txtSecondary(this);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8 * z, 8 * z);
    painter.fillPath(box, AppTheme::withOpacity(secondary, m_hovered ? 0.10 : 0.06));
    const QColor accent = AppTheme::tokens(this).accent;
    painter.setPen(
        QPen(hasFocus() ? AppTheme::tokens(this).focusRing : AppTheme::withOpacity(secondary, 0.14),
             hasFocus() ? 1.5 : 1));
    painter.drawPath(box);

    const double icon = kIcon * z;
    const double midY = height() / 2.0;
    AppIcons::paint(painter, QRectF(kPadX * z, midY - icon / 2, icon, icon), AppIcons::link,
                    secondary);
    AppIcons::paint(painter, QRectF(width() - kPadX * z - icon, midY - icon / 2, icon, icon),
                    AppIcons::externalLink, AppTheme::txtTertiary(this));

    painter.setFont(textFont());
    painter.setPen(accent);
    const QFontMetrics metrics(textFont());
    const QStringList shown = lines(textWidthFor(width()));
    const double textX = (kPadX + kIcon + kGap) * z;
    double y = midY - shown.size() * metrics.lineSpacing() / 2.0;
    for (const QString& line : shown) {
        painter.drawText(QPointF(textX, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
    if (m_selected) {
        painter.fillPath(box, AppTheme::withOpacity(accent, 0.22));
    }
}

void MarkdownUrlBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT activated(m_url);
    }
}

void MarkdownUrlBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        Q_EMIT activated(m_url);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MarkdownUrlBox::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void MarkdownUrlBox::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
