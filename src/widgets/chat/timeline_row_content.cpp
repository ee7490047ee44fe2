#include "widgets/chat/timeline_row_content.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "widgets/chat/expandable_reveal.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

TimelineRowContent::TimelineRowContent(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new InkTapSurface;
    m_header->setRadius(CornerRadii::all(4));
    m_headerRow = new QHBoxLayout(m_header);
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->setSpacing(6);
    column->addWidget(m_header);
    m_detail = new ExpandableReveal(kRevealMs);
    column->addWidget(m_detail);
}

void TimelineRowContent::setHeader(const QString& text, const QList<QWidget*>& marks)
{
    m_headerLabel = new ClampedTextLabel(
        text, TextStyles::caption, [](const QWidget* w) { return AppTheme::warmTextMutedClr(w); },
        1);
    m_headerLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_headerRow->addWidget(m_headerLabel, 0, Qt::AlignVCenter);
    for (QWidget* mark : marks) {
        m_headerRow->addWidget(mark, 0, Qt::AlignVCenter);
    }
    m_headerRow->addStretch(1);
    refreshAccessibility();
}

void TimelineRowContent::setDetail(DetailBuilder build, bool wholeRowToggles, double chevronSize,
                                   double chevronOpacity)
{
    m_buildDetail = std::move(build);
    m_wholeRowToggles = wholeRowToggles;
    m_chevronOpacity = chevronOpacity;
    m_chevron = new LineIconView(AppIcons::chevronDown, chevronSize, [this](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::warmTextMutedClr(w), m_chevronOpacity);
    });
    // Before the stretch that ends the header row.
    m_headerRow->insertWidget(m_headerRow->count() - 1, m_chevron, 0, Qt::AlignVCenter);
    m_header->setOnTap([this] { toggle(); });
    refreshAccessibility();
}

QString TimelineRowContent::headerText() const
{
    return m_headerLabel ? m_headerLabel->text() : QString();
}

void TimelineRowContent::setExpanded(bool expanded, bool animate)
{
    if (!canExpand() || expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    if (expanded && !m_detail->content()) {
        m_detail->setContent(m_buildDetail());
    }
    m_detail->setOpen(expanded, animate);
    m_chevron->setIcon(
        expanded ? AppIcons::chevronUp : AppIcons::chevronDown, [this](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::warmTextMutedClr(w), m_chevronOpacity);
        });
    refreshAccessibility();
    Q_EMIT expandedChanged(expanded);
}

void TimelineRowContent::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_wholeRowToggles && event->button() == Qt::LeftButton && m_expanded &&
        m_detail->geometry().contains(event->position().toPoint())) {
        toggle();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TimelineRowContent::refreshAccessibility()
{
    m_header->setAccessibleName(headerText());
    if (canExpand()) {
        m_header->setAccessibleDescription(m_expanded ? QStringLiteral("Hide details")
                                                      : QStringLiteral("Show details"));
    }
}
