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

void frame(QWidget* page, const QString& title, QWidget* body,
           QList<PageChrome::ActionFactory> actions)
{
    AppScaffold::Params params;
    params.title = title;
    params.body = body;
    params.showBack = true;
    params.fullWidth = true;
    params.actions = std::move(actions);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(params)));
}

QWidget* skeleton(int count, const QList<SkeletonShape>& shapes, const QString& objectName)
{
    QWidget* cards = skeletonCards(count, shapes, SkeletonStyles::shimmer);
    cards->setObjectName(objectName);
    return centred(cards);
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
