#include "widgets/onboarding/area_card_view.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/wrap_layout.h"
#include "widgets/onboarding/plan_card_text.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QColor areaCardAccent(const QWidget* context)
{
    return AppTheme::tokens(context).brandAdapted;
}

StyledTextLabel* areaCardLine(const QString& text, const TextStyle& style,
                              std::function<QColor(const QWidget*)> color, const QString& name = {})
{
    auto* label = planCardText(text, style, std::move(color));
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

} // namespace

AreaCardView::AreaCardView(AreaCard card, Actions actions, bool busy, QWidget* parent)
    : DecoratedTapSurface(
          Qt::Vertical, {16, 16, 16, 16},
          [](const QWidget* w) { return AppTheme::cleanCardDecorationThemed(w); }, parent)
    , m_card(std::move(card))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("area-card-") + m_card.key);
    setAccessibleName(m_card.title);
    box()->setSpacing(12);
    box()->addWidget(buildHeader());
    box()->addWidget(buildRows());
    if (m_card.thin) {
        box()->addWidget(
            areaCardLine(QStringLiteral("I could not find much for ") + m_card.title +
                             QStringLiteral(" yet. Add anything you already watch and I "
                                            "will keep looking."),
                         TextStyles::note, &AppTheme::txtTertiary, QStringLiteral("area-thin")));
    }
    if (!m_card.whatHappens.isEmpty()) {
        auto* note = new DecoratedTapSurface(Qt::Vertical, {12, 10, 12, 10}, [](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::bgSecondary(w);
            decoration.radius = CornerRadii::all(6);
            return decoration;
        });
        note->setObjectName(QStringLiteral("area-what-happens"));
        note->box()->addWidget(
            areaCardLine(m_card.whatHappens, TextStyles::cardText, &AppTheme::txtSecondary));
        box()->addWidget(note);
    }
    if (!m_card.goals.isEmpty()) {
        box()->addWidget(buildGoals(busy));
    }
    if (!m_card.decisions.isEmpty()) {
        box()->addWidget(buildDecisions());
    }
}

QString AreaCardView::sourcesText(const AreaCard& card)
{
    const qsizetype count = card.actionableRows().size();
    return count == 1 ? QStringLiteral("1 source")
                      : QString::number(count) + QStringLiteral(" sources");
}

QString AreaCardView::keptForText(const CardRow& row)
{
    const qsizetype count = row.requiredByGoalIds.size();
    if (count == 0) {
        return {};
    }
    if (count == 1) {
        return QStringLiteral("Kept for one of your goals");
    }
    return QStringLiteral("Kept for ") + QString::number(count) + QStringLiteral(" of your goals");
}

QWidget* AreaCardView::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(areaCardLine(m_card.title, TextStyles::headlineMedium, &AppTheme::txtPrimary,
                                   QStringLiteral("area-title")));
    if (!m_card.question.isEmpty()) {
        column->addWidget(
            areaCardLine(m_card.question, TextStyles::cardText, &AppTheme::txtSecondary));
    }
    row->addWidget(texts, 1);
    auto* count = areaCardLine(sourcesText(m_card), TextStyles::note, &AppTheme::txtTertiary,
                               QStringLiteral("area-sources"));
    count->setWordWrap(false);
    row->addWidget(count, 0, Qt::AlignTop);
    return header;
}

QWidget* AreaCardView::buildRows()
{
    if (m_card.rows.isEmpty()) {
        return areaCardLine(
            m_card.warming ? QStringLiteral("Still looking for sources here.")
                           : QStringLiteral("Nothing here yet. Pick a goal below and I "
                                            "will find what to watch."),
            TextStyles::cardText, &AppTheme::txtTertiary, QStringLiteral("area-empty"));
    }
    auto* tiles = new QWidget;
    auto* column = new QVBoxLayout(tiles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < m_card.rows.size(); ++i) {
        column->addWidget(buildTile(i));
    }
    return tiles;
}

QWidget* AreaCardView::buildTile(int index)
{
    const CardRow& row = m_card.rows.at(index);
    const bool odd = index % 2 == 1;
    const int last = int(m_card.rows.size()) - 1;
    auto* tile = new DecoratedTapSurface(
        Qt::Horizontal, {12, 10, 12, 10}, [odd, index, last](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = odd ? AppTheme::bgSecondary(w) : AppTheme::bgCard(w);
            const double top = index == 0 ? 6 : 0;
            const double bottom = index == last ? 6 : 0;
            decoration.radius = CornerRadii{top, top, bottom, bottom};
            return decoration;
        });
    tile->setObjectName(QStringLiteral("area-row"));
    tile->setAccessibleName(row.label);
    auto* line = tile->box();
    line->setSpacing(10);
    if (row.state == CardRowState::looking) {
        auto* bar = new ShimmerLoader(160.0, 14, 6);
        bar->setObjectName(QStringLiteral("area-row-looking"));
        line->addWidget(bar, 0, Qt::AlignVCenter);
        line->addStretch(1);
        auto* detail = areaCardLine(row.detail, TextStyles::note, &AppTheme::txtTertiary);
        detail->setWordWrap(false);
        line->addWidget(detail, 0, Qt::AlignVCenter);
        return tile;
    }
    auto* texts = new QWidget;
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* label =
        areaCardLine(row.label, row.ticked ? TextStyles::rowTitle : TextStyles::labelMedium,
                     &AppTheme::txtPrimary, QStringLiteral("area-row-label"));
    label->setWordWrap(false);
    column->addWidget(label);
    const QString kept = keptForText(row);
    if (!kept.isEmpty()) {
        column->addWidget(
            areaCardLine(kept, TextStyles::note, &areaCardAccent, QStringLiteral("area-row-kept")));
    }
    line->addWidget(texts, 1);
    const bool connect = row.state == CardRowState::connect;
    auto* chip = new QWidget;
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(4);
    std::function<QColor(const QWidget*)> color = &areaCardAccent;
    if (!connect) {
        color = row.ticked ? std::function<QColor(const QWidget*)>(&AppTheme::txtSecondary)
                           : std::function<QColor(const QWidget*)>(&AppTheme::txtTertiary);
    }
    auto* detail = areaCardLine(row.detail, connect ? TextStyles::smallAction : TextStyles::note,
                                color, QStringLiteral("area-row-detail"));
    detail->setWordWrap(false);
    chipRow->addWidget(detail);
    if (connect) {
        chipRow->addWidget(new LineIconView(AppIcons::arrowRight, 12, &areaCardAccent));
    }
    line->addWidget(chip, 0, Qt::AlignVCenter);
    const CardRow copy = row;
    tile->setOnTap([this, copy, connect] {
        const auto& action = connect ? m_actions.connect : m_actions.row;
        if (action) {
            const auto run = action;
            run(copy);
        }
    });
    return tile;
}

QWidget* AreaCardView::buildGoals(bool busy)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("area-goals"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(areaCardLine(QStringLiteral("What do you want out of this?"),
                                   TextStyles::sectionLabel, &AppTheme::txtSecondary));
    column->addWidget(
        areaCardLine(QStringLiteral("Optional. Pick one and I will fill this card in."),
                     TextStyles::note, &AppTheme::txtTertiary));
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 8, 8);
    for (const CardGoal& goal : m_card.goals) {
        const bool selected = goal.selected;
        auto* chiclet =
            new DecoratedTapSurface(Qt::Horizontal, {12, 6, 12, 6}, [selected](const QWidget* w) {
                BoxDecoration decoration;
                decoration.radius = CornerRadii::all(999);
                decoration.borderWidth = 1;
                if (selected) {
                    QColor fill = areaCardAccent(w);
                    fill.setAlphaF(0.10);
                    QColor border = areaCardAccent(w);
                    border.setAlphaF(0.45);
                    decoration.fill = fill;
                    decoration.borderColor = border;
                } else {
                    decoration.fill = AppTheme::bgSecondary(w);
                    decoration.borderColor = AppTheme::bdrLight(w);
                }
                return decoration;
            });
        chiclet->setObjectName(QStringLiteral("area-goal"));
        chiclet->setAccessibleName(goal.title);
        chiclet->setAccessibleDescription(selected ? QStringLiteral("Picked")
                                                   : QStringLiteral("Not picked"));
        chiclet->box()->setSpacing(6);
        chiclet->box()->addWidget(new LineIconView(
            selected ? AppIcons::circleCheck : AppIcons::target, 14,
            selected ? std::function<QColor(const QWidget*)>(&areaCardAccent)
                     : std::function<QColor(const QWidget*)>(&AppTheme::txtTertiary)));
        auto* title =
            areaCardLine(goal.title, selected ? TextStyles::chipLabelStrong : TextStyles::chipLabel,
                         selected ? std::function<QColor(const QWidget*)>(&areaCardAccent)
                                  : std::function<QColor(const QWidget*)>(&AppTheme::txtPrimary));
        title->setWordWrap(false);
        chiclet->box()->addWidget(title);
        if (!busy) {
            const CardGoal copy = goal;
            chiclet->setOnTap([this, copy] {
                if (m_actions.goal) {
                    const auto run = m_actions.goal;
                    run(copy);
                }
            });
        }
        chiclet->setEnabled(!busy);
        wrap->addWidget(chiclet);
    }
    if (busy) {
        auto* fade = new QGraphicsOpacityEffect(chips);
        fade->setOpacity(0.6);
        chips->setGraphicsEffect(fade);
    }
    column->addWidget(chips);
    return box;
}

QWidget* AreaCardView::buildDecisions()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("area-decisions"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(areaCardLine(QStringLiteral("What I will act on"), TextStyles::sectionLabel,
                                   &AppTheme::txtSecondary));
    for (const CardDecision& decision : m_card.decisions) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* dot = new DecoratedTapSurface(Qt::Horizontal, {0, 0, 0, 0}, [](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = areaCardAccent(w);
            decoration.radius = CornerRadii::all(2.5);
            return decoration;
        });
        dot->setFixedSize(5, 5);
        row->addWidget(dot, 0, Qt::AlignVCenter);
        const QString text =
            decision.description +
            (decision.requiresApproval ? QStringLiteral(" — I will ask you first") : QString());
        row->addWidget(areaCardLine(text, TextStyles::cardText, &AppTheme::txtSecondary,
                                    QStringLiteral("area-decision")),
                       1);
        column->addWidget(line);
    }
    return box;
}
