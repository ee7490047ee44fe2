#include "pages/goals/goals_page_parts.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/strategies/strategy_skeleton_bar.h"

#include <QHBoxLayout>
#include <QSize>
#include <QVBoxLayout>

namespace GoalsPageParts {

namespace {

QColor partsSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

} // namespace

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

QWidget* skeletonCards(int count, QSize first, QSize second, const QString& name)
{
    auto* cards = new QWidget;
    cards->setObjectName(name);
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (int i = 0; i < count; ++i) {
        auto* box = new QWidget;
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(18, 16, 18, 16);
        rows->setSpacing(8);
        rows->addWidget(new StrategySkeletonBar(first.height(), first.width()));
        rows->addWidget(new StrategySkeletonBar(second.height(), second.width()));
        column->addWidget(new ElegantCard(box));
    }
    return centred(cards);
}

QWidget* messageCard(const AppIcon& icon, std::function<QColor(const QWidget*)> iconColor,
                     const QString& title, const QString& text, const QList<QWidget*>& buttons,
                     const QString& name)
{
    auto* content = new QWidget;
    content->setObjectName(name);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 28, 24, 28);
    column->setSpacing(10);
    column->addWidget(new LineIconView(icon, 40, std::move(iconColor)), 0, Qt::AlignHCenter);
    auto* heading = new StyledTextLabel(title, TextStyles::cardHeading);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* body = new StyledTextLabel(text, TextStyles::bodyMedium, partsSecondary);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    column->addWidget(body);
    if (!buttons.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addStretch(1);
        for (QWidget* button : buttons) {
            row->addWidget(button);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    return centred(new ElegantCard(content), 620);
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
