#include "pages/onboarding/onboarding_rules_plan_page.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;
using OnboardingPlanParts::Ink;

} // namespace

OnboardingRulesPlanPage::OnboardingRulesPlanPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingRulesPlanPage"));
    installFrame(true, QStringLiteral("Rules I'll follow"));
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingRulesPlanPage::render);
    bootstrap();
}

OnboardingRulesPlanPage::~OnboardingRulesPlanPage() = default;

OnboardingRulesPlanPage::View OnboardingRulesPlanPage::view() const
{
    if (m_controller->isLoading() || m_controller->isWarming()) {
        return View::loading;
    }
    if (m_controller->hasNoGoals()) {
        return View::noGoals;
    }
    if (m_controller->loadError()) {
        return View::loadFailed;
    }
    return View::ready;
}

QString OnboardingRulesPlanPage::lockedInLine(const std::optional<QString>& committedAt)
{
    const std::optional<QString> day = OnboardingPlanParts::lockedInDay(committedAt);
    return day ? QStringLiteral("Locked in on ") + *day +
                     QStringLiteral(". I'll follow these from here.")
               : QStringLiteral("Locked in. I'll follow these from here.");
}

void OnboardingRulesPlanPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingRulesPlanPage::toggleFlag(int index)
{
    if (m_controller->toggleFlag(index)) {
        render();
    }
}

void OnboardingRulesPlanPage::toggleSkip(int index)
{
    if (m_controller->toggleSkip(index)) {
        render();
    }
}

void OnboardingRulesPlanPage::commit()
{
    m_controller->commit();
}

// ---- drawing ----------------------------------------------------------------------------

void OnboardingRulesPlanPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(skeletonColumn(
            OnboardingPlanParts::loadingColumn(
                3, m_controller->isWarming() ? QString::fromUtf8(kWarmingLine) : QString(), 3),
            SkeletonStyles::onboarding));
        break;
    case View::noGoals:
        m_column->addWidget(cardedStateCard(
            {.title = QStringLiteral("Pick your goals first"),
             .message = QStringLiteral("Once you have chosen your goals, I can show you the "
                                       "rules I plan to follow.")},
            StateCardStyles::planMessage));
        break;
    case View::loadFailed:
        m_column->addWidget(
            cardedStateCard({.title = QStringLiteral("I had trouble loading your rules."),
                             .message = QStringLiteral("Check your connection and try again."),
                             .actionLabel = QStringLiteral("Try again"),
                             .action = [this] { bootstrap(); }},
                            StateCardStyles::planMessage));
        break;
    case View::ready:
        m_column->addWidget(buildReady());
        break;
    }
    m_column->addStretch(1);
}

QWidget* OnboardingRulesPlanPage::buildStreamChips(const QStringList& streams) const
{
    auto* box = new QWidget;
    auto* wrap = new WrapLayout(box, 4, 4);
    for (const QString& stream : streams) {
        wrap->addWidget(new ElegantToneChip(OnboardingPlanParts::streamLabel(stream)));
    }
    return box;
}

QWidget* OnboardingRulesPlanPage::buildFloor()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new LineIconView(AppIcons::squareCheckBig, 18,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    row->addWidget(
        OnboardingPlanParts::text(QStringLiteral("I quietly keep junk out of the way, always."),
                                  TextStyles::rowTitle),
        1);
    const bool hasLabels = !m_controller->floorLabels().isEmpty();
    if (hasLabels) {
        row->addWidget(
            new LineIconView(m_floorExpanded ? AppIcons::chevronUp : AppIcons::chevronDown, 16,
                             [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    }
    column->addWidget(line);
    if (hasLabels && m_floorExpanded) {
        auto* labels =
            OnboardingPlanParts::text(m_controller->floorLabels().join(QStringLiteral(", ")),
                                      TextStyles::cardText, Ink::secondary);
        labels->setObjectName(QStringLiteral("rules-floor-labels"));
        column->addWidget(labels);
    }
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("rules-floor"));
    card->setAccessibleName(QStringLiteral("I quietly keep junk out of the way, always."));
    if (hasLabels) {
        card->setOnTap([this] {
            m_floorExpanded = !m_floorExpanded;
            render();
        });
    }
    return card;
}

QWidget* OnboardingRulesPlanPage::buildRuleRow(bool flag, int index)
{
    const QString condition = flag ? m_controller->flagRows().at(index).condition
                                   : m_controller->skipRows().at(index).condition;
    const bool selected = flag ? m_controller->flagRows().at(index).selected
                               : m_controller->skipRows().at(index).selected;
    const QStringList streams = flag ? m_controller->flagRows().at(index).streams
                                     : m_controller->skipRows().at(index).streams;
    const QString key =
        flag ? m_controller->flagRows().at(index).key : m_controller->skipRows().at(index).key;

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* toggle = new ElegantSwitch(selected);
    toggle->setObjectName(flag ? QStringLiteral("rules-flag-toggle")
                               : QStringLiteral("rules-skip-toggle"));
    toggle->setAccessibleName(condition);
    toggle->setTappable(!m_controller->isCommitted());
    connect(toggle, &ElegantSwitch::toggled, this, [this, flag, index](bool) {
        QTimer::singleShot(0, this, [this, flag, index] {
            if (flag) {
                toggleFlag(index);
            } else {
                toggleSkip(index);
            }
        });
    });
    row->addWidget(toggle, 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    auto* title = OnboardingPlanParts::text(condition, TextStyles::rowTitle,
                                            selected ? Ink::primary : Ink::tertiary);
    title->setObjectName(QStringLiteral("rules-row-condition"));
    headRow->addWidget(title, 1);
    if (flag) {
        const QString& matters = m_controller->flagRows().at(index).matters;
        auto* chip = new ElegantToneChip(OnboardingPlanParts::mattersLabel(matters),
                                         OnboardingPlanParts::mattersTone(matters));
        chip->setObjectName(QStringLiteral("rules-matters"));
        headRow->addWidget(chip, 0, Qt::AlignTop);
    }
    column->addWidget(head);
    if (flag && !m_controller->flagRows().at(index).action.isEmpty()) {
        column->addWidget(OnboardingPlanParts::text(m_controller->flagRows().at(index).action,
                                                    TextStyles::cardText, Ink::secondary));
    }
    if (!streams.isEmpty()) {
        column->addWidget(buildStreamChips(streams));
    }
    row->addWidget(texts, 1);

    RowEditAffordance::Params params;
    params.child = content;
    params.surface = QString::fromUtf8(RowEditAffordance::kSurfaceDecisionRule);
    params.rowKey = key;
    params.rulesRowType = flag ? QStringLiteral("flag") : QStringLiteral("skip");
    params.locked = m_controller->isCommitted();
    params.patches = &m_controller->rowPatches();
    params.onConflict = [this] { bootstrap(); };
    const quint64 version = m_controller->planVersion();
    params.onPatched = [this, flag, index, key, version](const RowPatchResult& result) {
        if (version != m_controller->planVersion() ||
            !m_controller->applyRowPatch(flag, index, key, result.patched)) {
            return;
        }
        QTimer::singleShot(0, this, [this] { render(); });
    };
    auto* affordance = new RowEditAffordance(std::move(params));
    affordance->setContentsMargins(0, 8, 0, 8);
    return affordance;
}

QWidget* OnboardingRulesPlanPage::buildReady()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(
        OnboardingPlanParts::text(QStringLiteral("Rules I'll follow"), TextStyles::hero));
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral("These are the rules I use to decide what deserves your attention and what "
                       "to skip. Adjust anything, then lock them in."),
        TextStyles::bodyMedium, Ink::secondary));
    if (m_controller->isDegraded()) {
        column->addWidget(new ElegantAdvisoryCard(
            QStringLiteral("Note"),
            QStringLiteral("I could not fully personalize these rules just now; these are sensible "
                           "defaults you can edit."),
            ElegantTone::warning));
    }
    column->addWidget(buildFloor());
    for (const bool flag : {true, false}) {
        const int count =
            flag ? int(m_controller->flagRows().size()) : int(m_controller->skipRows().size());
        if (count == 0) {
            continue;
        }
        auto* inner = new QWidget;
        auto* rows = new QVBoxLayout(inner);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        rows->addWidget(new ElegantSectionLabel(flag ? QStringLiteral("Flag for you")
                                                     : QStringLiteral("Skip for you")));
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                rows->addWidget(new ElegantDivider);
            }
            rows->addWidget(buildRuleRow(flag, i));
        }
        auto* card = new ElegantCard(inner);
        card->setObjectName(flag ? QStringLiteral("rules-flag-card")
                                 : QStringLiteral("rules-skip-card"));
        column->addWidget(card);
    }

    auto* judgeInner = new QWidget;
    auto* judgeColumn = new QVBoxLayout(judgeInner);
    judgeColumn->setContentsMargins(0, 0, 0, 0);
    judgeColumn->setSpacing(8);
    judgeColumn->addWidget(
        new ElegantSectionLabel(QStringLiteral("How I'll judge everything else")));
    auto* judgeText = OnboardingPlanParts::text(m_controller->judgeText(), TextStyles::cardText);
    judgeText->setObjectName(QStringLiteral("rules-judge-text"));
    RowEditAffordance::Params judge;
    judge.child = judgeText;
    judge.surface = QString::fromUtf8(RowEditAffordance::kSurfaceDecisionRule);
    judge.rulesRowType = QStringLiteral("judge");
    judge.locked = m_controller->isCommitted();
    judge.patches = &m_controller->rowPatches();
    judge.onConflict = [this] { bootstrap(); };
    const quint64 version = m_controller->planVersion();
    judge.onPatched = [this, version](const RowPatchResult& result) {
        if (version != m_controller->planVersion() ||
            !m_controller->applyJudgePatch(result.patched)) {
            return;
        }
        QTimer::singleShot(0, this, [this] { render(); });
    };
    judgeColumn->addWidget(new RowEditAffordance(std::move(judge)));
    auto* judgeCard = new ElegantCard(judgeInner);
    judgeCard->setObjectName(QStringLiteral("rules-judge-card"));
    column->addWidget(judgeCard);

    if (m_controller->isCommitted()) {
        QWidget* locked = cardedStateCard(
            {.icon = AppIcons::circleCheck,
             .title = m_controller->isAlreadyCommitted()
                          ? QStringLiteral("Already locked in from an earlier pass.")
                          : lockedInLine(m_controller->committedAt())},
            StateCardStyles::planSuccess);
        locked->setObjectName(QStringLiteral("rules-locked-in"));
        column->addWidget(locked);
        return box;
    }
    if (m_controller->commitError()) {
        auto* advisory = new ElegantAdvisoryCard(
            QStringLiteral("Error"), *m_controller->commitError(), ElegantTone::critical);
        advisory->setObjectName(QStringLiteral("rules-commit-error"));
        column->addWidget(advisory);
    }
    if (m_controller->isCommitting()) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setAccessibleName(QStringLiteral("Locking in"));
        column->addWidget(spinner, 0, Qt::AlignRight);
    } else {
        auto* button =
            new PrimaryButton(QStringLiteral("Lock in these rules"), [this] { commit(); });
        button->setObjectName(QStringLiteral("rules-commit"));
        button->setAccessibleName(QStringLiteral("Lock in these rules"));
        column->addWidget(button, 0, Qt::AlignRight);
    }
    return box;
}
