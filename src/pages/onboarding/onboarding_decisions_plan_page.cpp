#include "pages/onboarding/onboarding_decisions_plan_page.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/decision_group_card.h"
#include "widgets/onboarding/row_edit_affordance.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using OnboardingPlanParts::Ink;

OnboardingDecisionsPlanPage::OnboardingDecisionsPlanPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingDecisionsPlanPage"));
    installFrame(true, QStringLiteral("The rules I'll follow for you"));
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingDecisionsPlanPage::render);
    bootstrap();
}

OnboardingDecisionsPlanPage::~OnboardingDecisionsPlanPage() = default;

OnboardingDecisionsPlanPage::View OnboardingDecisionsPlanPage::view() const
{
    if (m_controller->isLoading() || m_controller->isWarming()) {
        return View::loading;
    }
    if (m_controller->loadError() || !m_controller->plan()) {
        return View::loadFailed;
    }
    return View::ready;
}

QString OnboardingDecisionsPlanPage::commitLabel() const
{
    const std::optional<DecisionsPlanResponse>& plan = m_controller->plan();
    return QStringLiteral("Lock in these rules (") +
           QString::number(plan ? plan->tickedRowCount() : 0) + u')';
}

QString OnboardingDecisionsPlanPage::lockedInLine(const std::optional<QString>& committedAt)
{
    const std::optional<QString> day = OnboardingPlanParts::lockedInDay(committedAt);
    return day ? QStringLiteral("Locked in on ") + *day +
                     QStringLiteral(". I'll follow these rules from here.")
               : QStringLiteral("Locked in. I'll follow these rules from here.");
}

void OnboardingDecisionsPlanPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingDecisionsPlanPage::toggleRow(int group, int row)
{
    if (m_controller->toggleRow(group, row)) {
        render();
    }
}

void OnboardingDecisionsPlanPage::tickAll(int group)
{
    if (m_controller->tickAll(group)) {
        render();
    }
}

void OnboardingDecisionsPlanPage::applyRowEdit(int group, int row, const QString& rowKey,
                                               const RowPatchResult& result)
{
    if (m_controller->applyRowEdit(group, row, rowKey, result)) {
        // The editor that handed the result over is still on the stack.
        QTimer::singleShot(0, this, [this] { render(); });
    }
}

void OnboardingDecisionsPlanPage::applyJudgeEdit(const RowPatchResult& result)
{
    if (m_controller->applyJudgeEdit(result)) {
        QTimer::singleShot(0, this, [this] { render(); });
    }
}

void OnboardingDecisionsPlanPage::toggleFloor()
{
    const std::optional<DecisionsPlanResponse>& plan = m_controller->plan();
    if (!plan || plan->floorItems.isEmpty()) {
        return;
    }
    m_floorExpanded = !m_floorExpanded;
    render();
}

void OnboardingDecisionsPlanPage::commit()
{
    m_controller->commit();
}

// ---- drawing ----------------------------------------------------------------------------

void OnboardingDecisionsPlanPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(skeletonColumn(
            OnboardingPlanParts::loadingColumn(
                3, m_controller->isWarming() ? QString::fromUtf8(kWarmingLine) : QString(), 3),
            SkeletonStyles::onboarding));
        break;
    case View::loadFailed: {
        ElegantCard* card = cardedStateCard(
            {.title = QStringLiteral("I had trouble loading the rules I follow for you."),
             .message = QStringLiteral("Check your connection and try again."),
             .actionLabel = QStringLiteral("Try again"),
             .action = [this] { bootstrap(); }},
            StateCardStyles::planAccentMessage);
        card->setObjectName(QStringLiteral("decisions-load-error"));
        m_column->addWidget(card);
        break;
    }
    case View::ready:
        m_column->addWidget(buildReady());
        break;
    }
    m_column->addStretch(1);
}

QWidget* OnboardingDecisionsPlanPage::buildFloor()
{
    const DecisionsPlanResponse& plan = *m_controller->plan();
    const bool hasItems = !plan.floorItems.isEmpty();
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new LineIconView(AppIcons::squareCheckBig, 18, &AppTheme::txtSecondary));
    const QString label =
        plan.floorLabel.isEmpty() ? QStringLiteral("I will always") : plan.floorLabel;
    auto* title = OnboardingPlanParts::text(label, TextStyles::rowTitle);
    title->setObjectName(QStringLiteral("decisions-floor-label"));
    row->addWidget(title, 1);
    if (hasItems) {
        const qsizetype count = plan.floorItems.size();
        auto* number = OnboardingPlanParts::text(QString::number(count) + QStringLiteral(" thing") +
                                                     (count == 1 ? QString() : QStringLiteral("s")),
                                                 TextStyles::note, Ink::tertiary);
        number->setObjectName(QStringLiteral("decisions-floor-count"));
        number->setWordWrap(false);
        row->addWidget(number);
        row->addWidget(
            new LineIconView(m_floorExpanded ? AppIcons::chevronUp : AppIcons::chevronDown, 16,
                             &AppTheme::txtTertiary));
    }
    column->addWidget(line);
    if (hasItems && m_floorExpanded) {
        for (const QString& item : plan.floorItems) {
            column->addWidget(new ElegantBulletRow(item));
        }
    }
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("decisions-floor"));
    card->setAccessibleName(label);
    if (hasItems) {
        card->setOnTap([this] { toggleFloor(); });
    }
    return card;
}

QWidget* OnboardingDecisionsPlanPage::buildJudge()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("How I'll judge everything else")));
    auto* text = OnboardingPlanParts::text(m_controller->judgeText(), TextStyles::cardText);
    text->setObjectName(QStringLiteral("decisions-judge-text"));
    RowEditAffordance::Params judge;
    judge.child = text;
    judge.surface = QString::fromUtf8(RowEditAffordance::kSurfaceDecisionRule);
    judge.rulesRowType = QStringLiteral("judge");
    judge.beat = QStringLiteral("decisions-plan");
    judge.locked = m_controller->isCommitted();
    judge.patches = &m_controller->rowPatches();
    judge.onConflict = [this] { bootstrap(); };
    const quint64 version = m_controller->planVersion();
    judge.onPatched = [this, version](const RowPatchResult& result) {
        if (version == m_controller->planVersion()) {
            applyJudgeEdit(result);
        }
    };
    auto* editor = new RowEditAffordance(std::move(judge));
    editor->setObjectName(QStringLiteral("decisions-judge-editor"));
    column->addWidget(editor);
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("decisions-judge"));
    return card;
}

QWidget* OnboardingDecisionsPlanPage::buildReady()
{
    const DecisionsPlanResponse& plan = *m_controller->plan();
    // Groups keep their rows shown while the same keys come back.
    QSet<QString> keys;
    for (const DecisionGroupDto& group : plan.groups) {
        keys.insert(group.key);
    }
    m_showAllGroups.intersect(keys);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(OnboardingPlanParts::text(QStringLiteral("The rules I'll follow for you"),
                                                TextStyles::hero));
    column->addWidget(OnboardingPlanParts::text(
        QStringLiteral(
            "For each of these, here's what I'll flag, how urgent it is, and what I'll do "
            "about it. Untick anything you'd rather I skip; you can change this anytime."),
        TextStyles::bodyMedium, Ink::secondary));
    if (m_controller->isDegraded()) {
        auto* note = new ElegantAdvisoryCard(
            QStringLiteral("Note"),
            QStringLiteral("I'm still learning about you. These will get sharper."),
            ElegantTone::warning);
        note->setObjectName(QStringLiteral("decisions-degraded"));
        const std::optional<QString>& reason = m_controller->degradedReason();
        if (reason && !reason->isEmpty()) {
            note->bodyLayout()->addWidget(
                OnboardingPlanParts::text(*reason, TextStyles::note, Ink::tertiary));
        }
        column->addWidget(note);
    }
    if (!plan.floorLabel.isEmpty() || !plan.floorItems.isEmpty()) {
        column->addWidget(buildFloor());
    }
    const quint64 version = m_controller->planVersion();
    for (int g = 0; g < plan.groups.size(); ++g) {
        const DecisionGroupDto& group = plan.groups.at(g);
        const QString key = group.key;
        DecisionGroupCard::Actions actions;
        actions.toggleRow = [this, g](int row) { toggleRow(g, row); };
        actions.tickAll = [this, g] { tickAll(g); };
        actions.reload = [this] { bootstrap(); };
        actions.showAll = [this, key] { m_showAllGroups.insert(key); };
        const QList<DecisionRowDto> rows = group.rows;
        actions.patches = &m_controller->rowPatches();
        actions.applyRowEdit = [this, g, version, rows](int row, const RowPatchResult& result) {
            if (version == m_controller->planVersion() && row >= 0 && row < rows.size()) {
                applyRowEdit(g, row, rows.at(row).rowKey, result);
            }
        };
        column->addWidget(new DecisionGroupCard(group, m_controller->isCommitted(),
                                                m_showAllGroups.contains(key), std::move(actions)));
    }
    if (plan.groups.isEmpty()) {
        auto* note = new ElegantAdvisoryCard(
            QStringLiteral("Note"),
            QStringLiteral("I don't have enough to work with yet. Try again shortly."),
            ElegantTone::info);
        note->setObjectName(QStringLiteral("decisions-no-groups"));
        column->addWidget(note);
    }
    column->addWidget(buildJudge());
    if (m_controller->isCommitted()) {
        QWidget* done = cardedStateCard({.icon = AppIcons::circleCheck,
                                         .title = m_controller->isAlreadyCommitted()
                                                      ? QString::fromUtf8(kAlreadyCommitted)
                                                      : lockedInLine(m_controller->commitTime())},
                                        StateCardStyles::planSuccess);
        done->setObjectName(QStringLiteral("decisions-locked-in"));
        column->addWidget(done);
        return box;
    }
    if (plan.groups.isEmpty()) {
        return box;
    }
    if (m_controller->commitError()) {
        auto* error = new ElegantAdvisoryCard(QStringLiteral("Error"), *m_controller->commitError(),
                                              ElegantTone::critical);
        error->setObjectName(QStringLiteral("decisions-commit-error"));
        column->addWidget(error);
    }
    if (m_controller->isCommitting()) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setObjectName(QStringLiteral("decisions-committing"));
        spinner->setAccessibleName(QStringLiteral("Locking in"));
        column->addWidget(spinner, 0, Qt::AlignRight);
    } else {
        auto* button = new PrimaryButton(commitLabel(), [this] { commit(); });
        button->setObjectName(QStringLiteral("decisions-commit"));
        button->setAccessibleName(commitLabel());
        column->addWidget(button, 0, Qt::AlignRight);
    }
    return box;
}
