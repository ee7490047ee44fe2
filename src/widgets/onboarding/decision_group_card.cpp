#include "widgets/onboarding/decision_group_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "widgets/onboarding/plan_card_text.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QColor decisionGroupAccent(const QWidget* context)
{
    return AppTheme::tokens(context).brandAdapted;
}

// "Critical", "Important" or "Routine", compared in lower case.
std::pair<QString, ElegantTone> decisionGroupSeverity(const QString& severity)
{
    const QString lower = severity.toLower();
    if (lower == QLatin1String("critical")) {
        return {QStringLiteral("Critical"), ElegantTone::critical};
    }
    if (lower == QLatin1String("important")) {
        return {QStringLiteral("Important"), ElegantTone::warning};
    }
    return {QStringLiteral("Routine"), ElegantTone::neutral};
}

} // namespace

DecisionGroupCard::DecisionGroupCard(DecisionGroupDto group, bool locked, bool showAll,
                                     Actions actions, QWidget* parent)
    : ElegantCard(nullptr, parent)
    , m_group(std::move(group))
    , m_locked(locked)
    , m_showAll(showAll)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("decision-group-") + m_group.key);
    setAccessibleName(m_group.title);
    auto* inner = new QWidget;
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    setChild(inner);
    build();
}

int DecisionGroupCard::shownRowCount() const
{
    const int total = int(m_group.rows.size());
    return m_showAll ? total : std::min(total, kCollapsedRows);
}

QString DecisionGroupCard::moreRulesText() const
{
    const int hidden = int(m_group.rows.size()) - shownRowCount();
    if (hidden <= 0) {
        return {};
    }
    return QString::number(hidden) + QStringLiteral(" more rule") +
           (hidden == 1 ? QString() : QStringLiteral("s"));
}

QString DecisionGroupCard::countText() const
{
    return QString::number(m_group.tickedCount()) + QStringLiteral(" of ") +
           QString::number(m_group.rows.size());
}

void DecisionGroupCard::showAllRows()
{
    if (m_showAll) {
        return;
    }
    QPointer<DecisionGroupCard> self(this);
    if (m_actions.showAll) {
        m_actions.showAll();
    }
    if (!self) {
        return;
    }
    m_showAll = true;
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    build();
}

void DecisionGroupCard::build()
{
    auto* header = new QWidget;
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    auto* title = planCardText(m_group.title, TextStyles::headlineMedium, &AppTheme::txtPrimary);
    title->setObjectName(QStringLiteral("decision-group-title"));
    headRow->addWidget(title, 1);
    auto* count = planCardText(countText(), TextStyles::note, &AppTheme::txtTertiary);
    count->setObjectName(QStringLiteral("decision-group-count"));
    count->setWordWrap(false);
    headRow->addWidget(count, 0, Qt::AlignVCenter);
    m_column->addWidget(header);

    if (!m_locked && !m_group.rows.isEmpty()) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new LineIconView(AppIcons::checkCircle, 16, &decisionGroupAccent));
        line->addWidget(planCardText(QStringLiteral("These look right"), TextStyles::actionLabel,
                                     &decisionGroupAccent));
        auto* tickAll = new TextActionButton(content, [this] {
            if (m_actions.tickAll) {
                m_actions.tickAll();
            }
        });
        tickAll->setObjectName(QStringLiteral("decision-group-tick-all"));
        tickAll->setAccessibleName(QStringLiteral("These look right"));
        tickAll->setPadding({6, 4, 6, 4});
        m_column->addWidget(tickAll, 0, Qt::AlignLeft);
    }
    m_column->addWidget(new ElegantDivider);
    if (m_group.rows.isEmpty()) {
        m_column->addWidget(planCardText(QStringLiteral("Nothing here yet."), TextStyles::cardText,
                                         &AppTheme::txtTertiary));
        return;
    }
    for (int i = 0; i < shownRowCount(); ++i) {
        if (i > 0) {
            m_column->addWidget(new ElegantDivider);
        }
        m_column->addWidget(buildRow(i));
    }
    const QString more = moreRulesText();
    if (!more.isEmpty()) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(planCardText(more, TextStyles::smallAction, &decisionGroupAccent));
        line->addWidget(new LineIconView(AppIcons::chevronDown, 14, &decisionGroupAccent));
        auto* link = new TextActionButton(content, [this] { showAllRows(); });
        link->setObjectName(QStringLiteral("decision-group-more"));
        link->setAccessibleName(more);
        link->setPadding({4, 4, 4, 4});
        m_column->addWidget(link, 0, Qt::AlignLeft);
    }
}

QWidget* DecisionGroupCard::buildRow(int index)
{
    const DecisionRowDto& row = m_group.rows.at(index);
    const bool ticked = row.ticked;
    auto* surface =
        new DecoratedTapSurface(Qt::Horizontal, {8, 8, 8, 8}, [ticked](const QWidget* w) {
            BoxDecoration box;
            box.radius = CornerRadii::all(8);
            QColor fill = decisionGroupAccent(w);
            fill.setAlphaF(ticked ? 0.05 : 0.0);
            box.fill = fill;
            return box;
        });
    surface->setObjectName(QStringLiteral("decision-row"));
    surface->setAccessibleName(row.condition);
    auto* line = surface->box();
    line->setSpacing(10);
    const auto toggle = [this, index] {
        if (m_actions.toggleRow) {
            m_actions.toggleRow(index);
        }
    };
    auto* tick =
        new ElegantTickBox(ticked, [](const QWidget* w) { return AppTheme::tokens(w).accent; });
    tick->setObjectName(QStringLiteral("decision-tick"));
    tick->setAccessibleName(row.condition);
    tick->setEnabled(!m_locked);
    connect(tick, &ElegantTickBox::toggled, surface, [toggle](bool) { toggle(); });
    line->addWidget(tick, 0, Qt::AlignTop);
    if (!m_locked) {
        surface->setOnTap(toggle);
    }

    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    auto* condition =
        planCardText(row.condition, TextStyles::titleMediumStrong, &AppTheme::txtPrimary);
    condition->setObjectName(QStringLiteral("decision-condition"));
    headRow->addWidget(condition, 1);
    const auto [label, tone] = decisionGroupSeverity(row.severity);
    auto* chip = new ElegantToneChip(label, tone);
    chip->setObjectName(QStringLiteral("decision-severity"));
    headRow->addWidget(chip, 0, Qt::AlignTop);
    column->addWidget(head);
    for (const QString& action : row.actions) {
        column->addWidget(planCardText(action, TextStyles::cardText, &AppTheme::txtSecondary));
    }
    if (!m_group.isStreamGroup() && !row.streams.isEmpty()) {
        auto* streams = new QWidget;
        streams->setObjectName(QStringLiteral("decision-streams"));
        auto* wrap = new WrapLayout(streams, 4, 4);
        for (const QString& stream : row.streams) {
            wrap->addWidget(new ElegantToneChip(stream));
        }
        column->addWidget(streams);
    }
    line->addWidget(content, 1);

    RowEditAffordance::Params params;
    params.child = surface;
    params.surface = QString::fromUtf8(RowEditAffordance::kSurfaceDecisionRule);
    params.rowKey = row.rowKey;
    params.rulesRowType = QStringLiteral("decision-row");
    params.locked = m_locked || !row.editable;
    params.patches = m_actions.patches;
    params.onConflict = [this] {
        if (m_actions.reload) {
            m_actions.reload();
        }
    };
    params.onPatched = [this, index](const RowPatchResult& result) {
        if (m_actions.applyRowEdit) {
            m_actions.applyRowEdit(index, result);
        }
    };
    auto* editor = new RowEditAffordance(std::move(params));
    editor->setObjectName(QStringLiteral("decision-row-editor-") + row.rowKey);
    return editor;
}
