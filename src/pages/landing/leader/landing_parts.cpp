#include "pages/landing/leader/landing_parts.h"

#include "models/menu_counts.h"
#include "state/navigation_sink.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_list_section_card.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/menu_count_chip.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace LandingParts {

QWidget* sectionTitle(const QString& text)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 0, 0, 12);
    auto* label = new StyledTextLabel(text, TextStyles::overline,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    label->setObjectName(QStringLiteral("sectionTitle"));
    layout->addWidget(label);
    return box;
}

QList<ElegantListRow> menuRows(const MenuSection& section, const MenuCounts& counts,
                               const MenuContext& context, const MenuOverride& override)
{
    QList<ElegantListRow> rows;
    for (const MenuItem& item : section.items) {
        ElegantListRow row;
        row.iconAsset = item.iconPath;
        row.label = item.label;
        if (item.trailing) {
            row.trailing = item.trailing();
        } else if (const auto count = menuItemCount(item, counts)) {
            row.trailing = new MenuCountChip(*count);
        }
        row.onTap = [item, context, override] {
            if (override && override(item)) {
                return;
            }
            if (item.onTap) {
                item.onTap(context);
                return;
            }
            push(item.route);
        };
        rows.append(std::move(row));
    }
    return rows;
}

NavigationContext navigationOf(const QWidget* page, NavigationContext base)
{
    base.owner = page;
    base.windowWidth = WidgetResponsive::windowWidth(page);
    return base;
}

QScrollArea* scrollArea()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThemedScrollBar::install(scroll);
    return scroll;
}

void setContent(QScrollArea* scroll, QWidget* content)
{
    const int scrolled = scroll->verticalScrollBar()->value();
    // Later: the old column may hold the row whose tap is still being handled.
    if (QWidget* old = scroll->takeWidget()) {
        old->deleteLater();
    }
    scroll->setWidget(content);
    // The page background shows through, as setWidget turns the fill on.
    content->setAutoFillBackground(false);
    scroll->verticalScrollBar()->setValue(scrolled);
}

void addSections(QVBoxLayout* column, const QList<QWidget*>& sections, double gap)
{
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (i > 0) {
            column->addWidget(new ScaledGap(gap));
        }
        column->addWidget(sections.at(i));
    }
}

void push(const QString& location)
{
    NavigationSink::instance().push(location);
}

void go(const QString& location)
{
    NavigationSink::instance().go(location);
}

} // namespace LandingParts
