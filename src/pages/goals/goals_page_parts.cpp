#include "pages/goals/goals_page_parts.h"

#include "theme/ui/shell/app_scaffold.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace GoalsPageParts {

double bandWidth(double available)
{
    return AppScaffold::centeredBodyWidth(available, AppScaffold::kDefaultMaxContentWidth);
}

QWidget* centred(QWidget* card, int maxWidth)
{
    card->setMaximumWidth(maxWidth);
    auto* host = new QWidget;
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(16, 16, 16, 16);
    // Centred by stretches, not by an alignment, so a card's wrapped text gets its height.
    auto* band = new QHBoxLayout;
    band->addStretch(1);
    band->addWidget(card, 100);
    band->addStretch(1);
    outer->addLayout(band);
    outer->addStretch(1);
    return host;
}

QWidget* rowCell(QWidget* content, int gap)
{
    auto* cell = new QWidget;
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, gap, 0, gap);
    layout->addWidget(content);
    return cell;
}

} // namespace GoalsPageParts
