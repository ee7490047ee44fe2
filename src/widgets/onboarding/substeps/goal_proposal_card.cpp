#include "widgets/onboarding/substeps/goal_proposal_card.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

QColor goalProposalSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

GoalProposal goalProposalOf(const Json& config)
{
    try {
        return GoalProposal::fromJson(config);
    } catch (const std::exception&) {
        // An unreadable proposal is shown as the empty one.
        return GoalProposal(GoalSpec());
    }
}

void clearGoalChoiceRow(QWidget* row)
{
    QLayout* layout = row->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

namespace OnboardingSubsteps {

GoalProposalCard::GoalProposalCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                                   QWidget* parent)
    : QWidget(parent)
    , m_proposal(goalProposalOf(descriptor.config))
    , m_edited(m_proposal.proposal())
    , m_onCommit(std::move(onCommit))
{
    setObjectName(QStringLiteral("goal-proposal-") + descriptor.substepId);
    const GoalSpec& spec = m_proposal.proposal();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(10);

    const QString reasoning = m_proposal.reasoning().value_or(QString());
    if (!reasoning.isEmpty()) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("We heard you say")));
        column->addWidget(
            new StyledTextLabel(reasoning, TextStyles::bodyMedium, goalProposalSecondary));
    }

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Goal name")));
    m_name = new ElegantTextField;
    m_name->setObjectName(QStringLiteral("goalProposalName"));
    m_name->setHintText(QStringLiteral("A short, memorable label"));
    m_name->setAccessibleName(QStringLiteral("Goal name"));
    m_name->setText(spec.name());
    column->addWidget(m_name);

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Metric")));
    auto* metric = new QWidget;
    auto* metricRow = new WrapLayout(metric, 8, 6);
    metricRow->addWidget(
        new ElegantToneChip(spec.metricName().isEmpty() ? QStringLiteral("—") : spec.metricName(),
                            ElegantTone::neutral));
    const QString unit = spec.metricUnit().value_or(QString());
    if (!unit.isEmpty()) {
        metricRow->addWidget(new ElegantToneChip(unit, ElegantTone::info));
    }
    metricRow->addWidget(
        new StyledTextLabel(spec.metricDirection() == GoalMetricDirection::higherIsBetter
                                ? QStringLiteral("higher is better")
                                : QStringLiteral("lower is better"),
                            TextStyles::cardText, goalProposalSecondary));
    column->addWidget(metric);

    auto* targetHead = new QHBoxLayout;
    targetHead->setSpacing(12);
    targetHead->addWidget(new ElegantSectionLabel(QStringLiteral("Target")));
    m_targetKinds = new QWidget;
    new QHBoxLayout(m_targetKinds);
    m_targetKinds->layout()->setContentsMargins(0, 0, 0, 0);
    m_targetKinds->layout()->setSpacing(6);
    targetHead->addWidget(m_targetKinds);
    targetHead->addStretch(1);
    column->addLayout(targetHead);
    m_targetValue = new ElegantTextField;
    m_targetValue->setObjectName(QStringLiteral("goalProposalTargetValue"));
    m_targetValue->setHintText(QStringLiteral("e.g. 168"));
    m_targetValue->setAccessibleName(QStringLiteral("Target value"));
    m_targetValue->setKeyboardType(ElegantTextField::KeyboardType::number);
    m_targetValue->setInputFormatters({&GoalProposalCard::keepDecimalNumber});
    m_targetValue->setText(targetValueText(spec.targetValue()));
    column->addWidget(m_targetValue);
    m_targetDescription = new ElegantTextField;
    m_targetDescription->setObjectName(QStringLiteral("goalProposalTargetDescription"));
    m_targetDescription->setHintText(QStringLiteral("Describe the outcome"));
    m_targetDescription->setAccessibleName(QStringLiteral("Target description"));
    m_targetDescription->setMinLines(3);
    m_targetDescription->setMaxLines(3);
    m_targetDescription->setText(spec.targetDescription().value_or(QString()));
    column->addWidget(m_targetDescription);

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Horizon")));
    m_horizonKinds = new QWidget;
    new QHBoxLayout(m_horizonKinds);
    m_horizonKinds->layout()->setContentsMargins(0, 0, 0, 0);
    m_horizonKinds->layout()->setSpacing(6);
    auto* horizonRow = new QHBoxLayout;
    horizonRow->addWidget(m_horizonKinds);
    horizonRow->addStretch(1);
    column->addLayout(horizonRow);

    if (!m_proposal.ambiguities().isEmpty()) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("I'd like to clarify")));
        for (const GoalProposalAmbiguity& question : m_proposal.ambiguities()) {
            column->addWidget(new ElegantBulletRow(question.question()));
        }
    }
    if (m_proposal.hasPrerequisites()) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("Before this can track itself")));
        for (const GoalProposal::SubjectToCreate& subject : m_proposal.subjectsToCreate()) {
            column->addWidget(new ElegantBulletRow(QStringLiteral("Add ") + subject.kind.toLower() +
                                                   u' ' + u'"' + subject.name + u'"'));
        }
        for (const GoalProposal::SourceAdapterToDiscover& source :
             m_proposal.sourceAdaptersToDiscover()) {
            column->addWidget(
                new ElegantBulletRow(QStringLiteral("Connect a source for: ") + source.intent));
        }
    }

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addStretch(1);
    m_skip = new TextActionButton(QStringLiteral("Skip for now"), TextStyles::labelLarge, {},
                                  [this] { commit(false); });
    m_skip->setObjectName(QStringLiteral("goalProposalSkip"));
    m_skip->setAccessibleName(QStringLiteral("Skip for now"));
    footer->addWidget(m_skip);
    m_save = new PrimaryButton(QStringLiteral("Save this goal"), [this] { commit(true); });
    m_save->setObjectName(QStringLiteral("goalProposalSave"));
    m_save->setAccessibleName(QStringLiteral("Save this goal"));
    m_save->setHeight(44);
    footer->addWidget(m_save);
    column->addLayout(footer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ElegantCard(body));
    rebuildChoices();
}

QString GoalProposalCard::targetValueText(const std::optional<double>& value)
{
    if (!value) {
        return {};
    }
    QString text = QString::number(*value, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') &&
        !text.contains(u'i')) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString GoalProposalCard::keepDecimalNumber(const QString& before, const QString& after)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    return decimal.match(after).hasMatch() ? after : before;
}

Json GoalProposalCard::outputsFor(const GoalProposal& proposal, const GoalSpec& edited,
                                  const QString& name, const QString& targetValue,
                                  const QString& targetDescription, bool accepted)
{
    GoalSpec::Changes changes;
    changes.name = name.trimmed();
    bool readable = false;
    const double value = targetValue.trimmed().toDouble(&readable);
    if (readable && !targetValue.trimmed().isEmpty()) {
        changes.targetValue = value;
    }
    const QString description = targetDescription.trimmed();
    if (!description.isEmpty()) {
        changes.targetDescription = description;
    }
    Json outputs = Json::object();
    outputs["goalSpec"] = edited.copyWith(changes).toJson();
    outputs["accepted"] = accepted;
    if (proposal.treeId()) {
        outputs["treeId"] = proposal.treeId()->toStdString();
    }
    return outputs;
}

void GoalProposalCard::setTargetKind(GoalTargetKind kind)
{
    m_edited = m_edited.copyWith({.targetKind = kind});
    rebuildChoices();
}

void GoalProposalCard::setHorizonKind(GoalHorizonKind kind)
{
    m_edited = m_edited.copyWith({.horizonKind = kind});
    rebuildChoices();
}

void GoalProposalCard::commit(bool accepted)
{
    const SubstepCommit commit = m_onCommit;
    if (!commit) {
        return;
    }
    commit(SubstepResult{outputsFor(m_proposal, m_edited, m_name->text(), m_targetValue->text(),
                                    m_targetDescription->text(), accepted)});
}

void GoalProposalCard::rebuildChoices()
{
    const QRgb tint = AppTheme::tokens(this).accent.rgba();
    clearGoalChoiceRow(m_targetKinds);
    const QList<std::pair<GoalTargetKind, QString>> targets{
        {GoalTargetKind::numeric, QStringLiteral("Numeric")},
        {GoalTargetKind::qualitative, QStringLiteral("Qualitative")}};
    for (const auto& [kind, label] : targets) {
        const GoalTargetKind chosen = kind;
        auto* chip = new TintedChoiceChip(
            {.label = label, .selected = m_edited.targetKind() == kind, .tint = tint},
            [this, chosen] { setTargetKind(chosen); });
        chip->setObjectName(QStringLiteral("targetKind"));
        m_targetKinds->layout()->addWidget(chip);
    }
    clearGoalChoiceRow(m_horizonKinds);
    const QList<std::pair<GoalHorizonKind, QString>> horizons{
        {GoalHorizonKind::window, QStringLiteral("Window")},
        {GoalHorizonKind::ongoing, QStringLiteral("Ongoing")},
        {GoalHorizonKind::lifespanOfAnchor, QStringLiteral("Lifespan of anchor")}};
    for (const auto& [kind, label] : horizons) {
        const GoalHorizonKind chosen = kind;
        auto* chip = new TintedChoiceChip(
            {.label = label, .selected = m_edited.horizonKind() == kind, .tint = tint},
            [this, chosen] { setHorizonKind(chosen); });
        chip->setObjectName(QStringLiteral("horizonKind"));
        m_horizonKinds->layout()->addWidget(chip);
    }
    const bool numeric = m_edited.targetKind() == GoalTargetKind::numeric;
    m_targetValue->setVisible(numeric);
    m_targetDescription->setVisible(!numeric);
}

} // namespace OnboardingSubsteps
