#include "widgets/proposals/goal_proposal_card_state.h"

#include "theme/ui/scaled_gap.h"
#include "theme/ui/wrap_layout.h"
#include "utils/clock.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/update_badge.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

constexpr qint64 kMicrosPerDay = 86400LL * 1000000;
constexpr double kUnitFieldWidth = 120;

std::optional<double> readNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString shortest(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    }
    return QString::fromStdString(nlohmann::ordered_json(value).dump());
}

} // namespace

GoalProposalCardState::GoalProposalCardState(GoalSpec spec, std::optional<QString> existingGoalName)
    : m_editedSpec(std::move(spec))
    , m_existingGoalName(std::move(existingGoalName))
    , m_name(m_editedSpec.name())
    , m_metricName(m_editedSpec.metricName())
    , m_metricUnit(m_editedSpec.metricUnit().value_or(QString()))
    , m_targetValue(m_editedSpec.targetValue() ? formatEditableNumber(*m_editedSpec.targetValue())
                                               : QString())
    , m_targetDescription(m_editedSpec.targetDescription().value_or(QString()))
{
}

void GoalProposalCardState::pickMetricDirection(GoalMetricDirection direction)
{
    m_editedSpec = m_editedSpec.copyWith({.metricDirection = direction});
}

void GoalProposalCardState::pickTargetKind(GoalTargetKind kind)
{
    m_editedSpec = m_editedSpec.copyWith({.targetKind = kind});
}

void GoalProposalCardState::pickHorizonKind(GoalHorizonKind kind)
{
    m_editedSpec = m_editedSpec.copyWith({.horizonKind = kind});
}

GoalSpec GoalProposalCardState::composeEditedSpec() const
{
    const auto nonEmpty = [](const QString& text) -> std::optional<QString> {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    return m_editedSpec.copyWith({
        .name = m_name.trimmed(),
        .metricName = nonEmpty(m_metricName),
        .metricUnit = nonEmpty(m_metricUnit),
        .targetValue = readNumber(m_targetValue),
        .targetDescription = nonEmpty(m_targetDescription),
    });
}

bool GoalProposalCardState::updatesExistingGoal() const
{
    return !m_editedSpec.updatesGoalId().value_or(QString()).isEmpty();
}

QString GoalProposalCardState::heading() const
{
    return updatesExistingGoal() ? QStringLiteral("Here's the update I drafted")
                                 : QStringLiteral("Here's what I drafted for you");
}

QString GoalProposalCardState::heroTitle() const
{
    return isEditing() ? QString() : m_name.trimmed();
}

InteractiveProposalCard::Config
GoalProposalCardState::cardConfig(const std::function<void()>& rebuild, QWidget* editToggle)
{
    InteractiveProposalCard::Config config;
    config.heading = heading();
    config.heroTitle = heroTitle();
    config.schema = buildSchema(rebuild);
    config.headingTrailing = editToggle;
    if (updatesExistingGoal()) {
        config.badge = new UpdateBadge(existingGoalName(), {.noun = QStringLiteral("goal")});
    }
    return config;
}

QList<ProposalFieldSchema> GoalProposalCardState::buildSchema(std::function<void()> rebuild)
{
    const std::weak_ptr<GoalProposalCardState> weak = weak_from_this();
    // Chip callbacks: change the state, then rebuild the card (which deletes the chip).
    const auto then = [weak, rebuild](auto change) {
        return ProposalCardSupport::changeThenRebuild<int>(weak, rebuild, change);
    };
    QList<ProposalFieldSchema> schema;
    if (isEditing()) {
        const QString nameHint = QStringLiteral("e.g. \"168 eggs per bird this FY\"");
        schema.append({QStringLiteral("name"), QStringLiteral("Goal name"),
                       QStringLiteral("A short, memorable label."),
                       [weak, this, nameHint](QWidget*) -> QWidget* {
                           return ProposalCardSupport::boundField(
                               weak, m_name, nameHint, {}, &GoalProposalCardState::setNameText,
                               QStringLiteral("Goal name"));
                       }});
        const auto pickDirection = then(
            [](GoalProposalCardState& s, int v) { s.pickMetricDirection(GoalMetricDirection(v)); });
        schema.append(
            {QStringLiteral("metric"), QStringLiteral("What I will measure"), QString(),
             [weak, this, pickDirection](QWidget*) -> QWidget* {
                 auto* fields = new QWidget;
                 auto* row = new QHBoxLayout(fields);
                 row->setContentsMargins(0, 0, 0, 0);
                 row->setSpacing(8);
                 row->addWidget(ProposalCardSupport::boundField(
                                    weak, m_metricName, QStringLiteral("Metric name"), {},
                                    &GoalProposalCardState::setMetricNameText,
                                    QStringLiteral("Metric name")),
                                1);
                 auto* unit = ProposalCardSupport::boundField(
                     weak, m_metricUnit, QStringLiteral("Unit"), {.width = kUnitFieldWidth},
                     &GoalProposalCardState::setMetricUnitText, QStringLiteral("Unit"));
                 row->addWidget(unit);
                 using D = GoalMetricDirection;
                 return ProposalCardSupport::column(
                     {fields, ProposalCardSupport::chipPicker(
                                  {{QStringLiteral("higher is better"), int(D::higherIsBetter)},
                                   {QStringLiteral("lower is better"), int(D::lowerIsBetter)}},
                                  int(m_editedSpec.metricDirection()), pickDirection)},
                     10);
             }});
        const auto pickTarget =
            then([](GoalProposalCardState& s, int v) { s.pickTargetKind(GoalTargetKind(v)); });
        schema.append({QStringLiteral("target"), QStringLiteral("Where we want to land"), QString(),
                       [weak, this, pickTarget](QWidget*) -> QWidget* {
                           using T = GoalTargetKind;
                           QWidget* chips = ProposalCardSupport::chipPicker(
                               {{QStringLiteral("Numeric"), int(T::numeric)},
                                {QStringLiteral("Qualitative"), int(T::qualitative)}},
                               int(m_editedSpec.targetKind()), pickTarget);
                           QWidget* field =
                               m_editedSpec.targetKind() == T::numeric
                                   ? ProposalCardSupport::boundField(
                                         weak, m_targetValue, QStringLiteral("e.g. 168"),
                                         {.keyboard = ProposalTextField::KeyboardType::number},
                                         &GoalProposalCardState::setTargetValueText,
                                         QStringLiteral("Target value"))
                                   : ProposalCardSupport::boundField(
                                         weak, m_targetDescription,
                                         QStringLiteral("Describe the outcome"), {.maxLines = 3},
                                         &GoalProposalCardState::setTargetDescriptionText,
                                         QStringLiteral("Target outcome"));
                           return ProposalCardSupport::column({chips, field}, 10);
                       }});
        const auto pickHorizon =
            then([](GoalProposalCardState& s, int v) { s.pickHorizonKind(GoalHorizonKind(v)); });
        schema.append({QStringLiteral("horizon"), QStringLiteral("Over what time"), QString(),
                       [this, pickHorizon](QWidget*) -> QWidget* {
                           using H = GoalHorizonKind;
                           return ProposalCardSupport::chipPicker(
                               {{QStringLiteral("Window"), int(H::window)},
                                {QStringLiteral("Ongoing"), int(H::ongoing)},
                                {QStringLiteral("Lifespan of anchor"), int(H::lifespanOfAnchor)}},
                               int(m_editedSpec.horizonKind()), pickHorizon);
                       }});
        return schema;
    }
    // Read mode: the name is the hero title; the summaries show the composed spec, so what was
    // typed while editing shows as well as the chips' picks.
    const GoalSpec shown = composeEditedSpec();
    const auto value = [](const QString& text) {
        return [text](QWidget*) -> QWidget* { return new ReadOnlyValue(text, true); };
    };
    schema.append({QStringLiteral("metric"), QStringLiteral("What I will measure"), QString(),
                   value(metricSummary(shown))});
    schema.append({QStringLiteral("target"), QStringLiteral("Where we want to land"), QString(),
                   value(targetSummary(shown))});
    schema.append({QStringLiteral("horizon"), QStringLiteral("Over what time"), QString(),
                   value(horizonSummary(shown))});
    return schema;
}

QString GoalProposalCardState::metricSummary(const GoalSpec& spec)
{
    const QString name = spec.metricName().trimmed();
    const QString unit = spec.metricUnit().value_or(QString()).trimmed();
    if (name.isEmpty() && unit.isEmpty()) {
        return {};
    }
    return (name.isEmpty() ? unit : name) + QLatin1Char('\n') +
           (spec.metricDirection() == GoalMetricDirection::lowerIsBetter
                ? QStringLiteral("Lower is better")
                : QStringLiteral("Higher is better"));
}

QString GoalProposalCardState::targetSummary(const GoalSpec& spec)
{
    if (spec.targetKind() == GoalTargetKind::qualitative) {
        return spec.targetDescription().value_or(QString()).trimmed();
    }
    if (!spec.targetValue()) {
        return {};
    }
    const QString unit = spec.metricUnit().value_or(QString()).trimmed();
    const QString number = formatNumberWithCommas(*spec.targetValue());
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString GoalProposalCardState::horizonSummary(const GoalSpec& spec)
{
    switch (spec.horizonKind()) {
    case GoalHorizonKind::lifespanOfAnchor:
        return QStringLiteral("For this anchor's lifespan");
    case GoalHorizonKind::ongoing:
        return QStringLiteral("Ongoing");
    case GoalHorizonKind::window:
        break;
    }
    if (!spec.horizonStart() && !spec.horizonEnd()) {
        return {};
    }
    const QString start = isRecentOrToday(spec.horizonStart()) ? QStringLiteral("Today")
                                                               : formatDate(spec.horizonStart());
    return start + QStringLiteral("  \u2192  ") + formatDate(spec.horizonEnd());
}

QString GoalProposalCardState::formatNumberWithCommas(double value)
{
    if (!std::isfinite(value) || value != std::trunc(value)) {
        return shortest(value);
    }
    // Exact digits of any whole double, without exponent.
    const QString digits = QString::number(std::abs(value), 'f', 0);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.append(QLatin1Char(','));
        }
        grouped.append(digits.at(i));
    }
    return value < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString GoalProposalCardState::formatEditableNumber(double value)
{
    return shortest(value);
}

QString GoalProposalCardState::monthName(int month)
{
    static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(kNames[std::clamp(month - 1, 0, 11)]);
}

QString GoalProposalCardState::formatDate(const std::optional<Timestamp>& time)
{
    if (!time) {
        return QStringLiteral("?");
    }
    const QDate date = time->toQDateTime().date();
    return QString::number(date.day()) + QLatin1Char(' ') + monthName(date.month()) +
           QLatin1Char(' ') + QString::number(date.year());
}

bool GoalProposalCardState::isRecentOrToday(const std::optional<Timestamp>& time)
{
    if (!time) {
        return false;
    }
    const QDate today = Timestamp::now().toLocal().toQDateTime().date();
    const qint64 midnight = today.startOfDay().toMSecsSinceEpoch() * 1000;
    // Whole days, truncated toward zero.
    const qint64 days = (time->toMicrosSinceEpoch() - midnight) / kMicrosPerDay;
    return days >= -7 && days <= 0;
}
