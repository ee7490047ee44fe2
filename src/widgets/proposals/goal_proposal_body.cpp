#include "widgets/proposals/goal_proposal_body.h"

#include "utils/clock.h"
#include "utils/json_read.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/tolerant_record.h"
#include "widgets/proposals/update_badge.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

std::optional<GoalSpec> readSpec(const nlohmann::ordered_json& json)
{
    return readTolerantRecord<GoalSpec>(json);
}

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

// A goal as read: its spec and the name of the goal it changes.
struct GoalProposalItem {
    GoalSpec spec;
    std::optional<QString> existingGoalName;
};

using GoalCardState = ProposalCardState<GoalProposalItem>;

// The spec as the user left it: the chips' picks and the trimmed field texts; an emptied
// metric name, unit or description, and a value that does not read as a finite number, keep
// the held values; an emptied name is sent empty.
GoalSpec editedGoalSpec(const GoalCardState& state)
{
    const auto nonEmpty = [&state](const char* key) -> std::optional<QString> {
        const QString trimmed = state.trimmed(QLatin1String(key));
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    return state.item().spec.copyWith({
        .name = state.trimmed(QStringLiteral("name")),
        .metricName = nonEmpty("metricName"),
        .metricUnit = nonEmpty("metricUnit"),
        .targetValue = readNumber(state.text(QStringLiteral("targetValue"))),
        .targetDescription = nonEmpty("targetDescription"),
    });
}

// The four field blocks in display order (name, metric, target, horizon) while editing; the
// chip callbacks change the goal and then call `rebuild`. In read mode the name is the hero
// title and the summaries show the spec as composed, so what was typed while editing shows as
// well as the chips' picks.
QList<ProposalFieldSchema> goalSchema(GoalCardState& state, const std::function<void()>& rebuild)
{
    const GoalSpec& spec = state.item().spec;
    QList<ProposalFieldSchema> schema;
    if (state.isEditing()) {
        schema.append(state.textBlock(QStringLiteral("name")));
        const auto pickDirection = state.pick<int>(rebuild, [](GoalProposalItem& goal, int v) {
            goal.spec = goal.spec.copyWith({.metricDirection = GoalMetricDirection(v)});
        });
        schema.append(
            {QStringLiteral("metric"), QStringLiteral("What I will measure"), QString(),
             [&state, pickDirection, direction = spec.metricDirection()](QWidget*) -> QWidget* {
                 auto* fields = new QWidget;
                 auto* row = new QHBoxLayout(fields);
                 row->setContentsMargins(0, 0, 0, 0);
                 row->setSpacing(8);
                 row->addWidget(state.textField(QStringLiteral("metricName")), 1);
                 row->addWidget(state.textField(QStringLiteral("metricUnit")));
                 using D = GoalMetricDirection;
                 return ProposalCardSupport::column(
                     {fields, ProposalCardSupport::chipPicker(
                                  {{QStringLiteral("higher is better"), int(D::higherIsBetter)},
                                   {QStringLiteral("lower is better"), int(D::lowerIsBetter)}},
                                  int(direction), pickDirection)},
                     10);
             }});
        const auto pickTarget = state.pick<int>(rebuild, [](GoalProposalItem& goal, int v) {
            goal.spec = goal.spec.copyWith({.targetKind = GoalTargetKind(v)});
        });
        schema.append({QStringLiteral("target"), QStringLiteral("Where we want to land"), QString(),
                       [&state, pickTarget, kind = spec.targetKind()](QWidget*) -> QWidget* {
                           using T = GoalTargetKind;
                           QWidget* chips = ProposalCardSupport::chipPicker(
                               {{QStringLiteral("Numeric"), int(T::numeric)},
                                {QStringLiteral("Qualitative"), int(T::qualitative)}},
                               int(kind), pickTarget);
                           QWidget* field = state.textField(
                               kind == T::numeric ? QStringLiteral("targetValue")
                                                  : QStringLiteral("targetDescription"));
                           return ProposalCardSupport::column({chips, field}, 10);
                       }});
        const auto pickHorizon = state.pick<int>(rebuild, [](GoalProposalItem& goal, int v) {
            goal.spec = goal.spec.copyWith({.horizonKind = GoalHorizonKind(v)});
        });
        schema.append({QStringLiteral("horizon"), QStringLiteral("Over what time"), QString(),
                       [pickHorizon, horizon = spec.horizonKind()](QWidget*) -> QWidget* {
                           using H = GoalHorizonKind;
                           return ProposalCardSupport::chipPicker(
                               {{QStringLiteral("Window"), int(H::window)},
                                {QStringLiteral("Ongoing"), int(H::ongoing)},
                                {QStringLiteral("Lifespan of anchor"), int(H::lifespanOfAnchor)}},
                               int(horizon), pickHorizon);
                       }});
        return schema;
    }
    const GoalSpec shown = editedGoalSpec(state);
    const auto value = [](const QString& text) {
        return [text](QWidget*) -> QWidget* { return new ReadOnlyValue(text, true); };
    };
    schema.append({QStringLiteral("metric"), QStringLiteral("What I will measure"), QString(),
                   value(GoalProposalText::metricSummary(shown))});
    schema.append({QStringLiteral("target"), QStringLiteral("Where we want to land"), QString(),
                   value(GoalProposalText::targetSummary(shown))});
    schema.append({QStringLiteral("horizon"), QStringLiteral("Over what time"), QString(),
                   value(GoalProposalText::horizonSummary(shown))});
    return schema;
}

const ProposalCardDescription<GoalProposalItem>& goalCard()
{
    using Item = GoalProposalItem;
    const auto optionalText = [](const std::optional<QString>& (GoalSpec::*read)() const) {
        return [read](const Item& item) { return (item.spec.*read)().value_or(QString()); };
    };
    static const ProposalCardDescription<Item> card{
        .cardName = QStringLiteral("GoalProposalCard"),
        .texts =
            {
                {{.key = QStringLiteral("name"),
                  .label = QStringLiteral("Goal name"),
                  .description = QStringLiteral("A short, memorable label."),
                  .hint = QStringLiteral("e.g. \"168 eggs per bird this FY\"")},
                 [](const Item& item) { return item.spec.name(); }},
                {{.key = QStringLiteral("metricName"),
                  .label = QStringLiteral("Metric name"),
                  .hint = QStringLiteral("Metric name")},
                 [](const Item& item) { return item.spec.metricName(); }},
                {{.key = QStringLiteral("metricUnit"),
                  .label = QStringLiteral("Unit"),
                  .hint = QStringLiteral("Unit"),
                  .options = {.width = kUnitFieldWidth}},
                 optionalText(&GoalSpec::metricUnit)},
                {{.key = QStringLiteral("targetValue"),
                  .label = QStringLiteral("Target value"),
                  .hint = QStringLiteral("e.g. 168"),
                  .options = {.keyboard = ProposalTextField::KeyboardType::number}},
                 [](const Item& item) {
                     return item.spec.targetValue()
                                ? GoalProposalText::formatEditableNumber(*item.spec.targetValue())
                                : QString();
                 }},
                {{.key = QStringLiteral("targetDescription"),
                  .label = QStringLiteral("Target outcome"),
                  .hint = QStringLiteral("Describe the outcome"),
                  .options = {.maxLines = 3}},
                 optionalText(&GoalSpec::targetDescription)},
            },
        .config =
            [](GoalCardState& state, const std::function<void()>& rebuild, QWidget* editToggle) {
                const GoalProposalItem& goal = state.item();
                const bool update = !goal.spec.updatesGoalId().value_or(QString()).isEmpty();
                InteractiveProposalCard::Config config;
                config.heading = update ? QStringLiteral("Here's the update I drafted")
                                        : QStringLiteral("Here's what I drafted for you");
                config.heroTitle = state.heroTitle(QStringLiteral("name"));
                config.schema = goalSchema(state, rebuild);
                config.headingTrailing = editToggle;
                if (update) {
                    config.badge =
                        new UpdateBadge(goal.existingGoalName, {.noun = QStringLiteral("goal")});
                }
                return config;
            },
    };
    return card;
}

} // namespace

GoalProposalEnvelope parseGoalProposalEnvelope(const nlohmann::ordered_json& entry)
{
    GoalProposalEnvelope envelope;
    if (!entry.is_object()) {
        return envelope;
    }
    if (const auto name = JsonRead::lenientText(entry, "existingGoalName")) {
        envelope.existingGoalName = *name;
    }
    if (const nlohmann::ordered_json* spec = entrySpecMap(entry)) {
        envelope.spec = readSpec(*spec);
    } else if (entry.contains("name") && entry.contains("anchorSubjectId")) {
        envelope.existingGoalName.reset();
        envelope.spec = readSpec(entry);
    }
    return envelope;
}

DescribedPayloadKind goalProposalKind()
{
    return describedPayloadKind(ProposalKindDescription<GoalProposalItem, GoalCardState>{
        .kind = ChatPayloadKind::goalProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a goal but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("goalProposalUnreadable"),
        .failureColor = [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        .read = [](const nlohmann::ordered_json& entry) -> std::optional<GoalProposalItem> {
            GoalProposalEnvelope envelope = parseGoalProposalEnvelope(entry);
            if (!envelope.spec) {
                return std::nullopt;
            }
            return GoalProposalItem{std::move(*envelope.spec),
                                    std::move(envelope.existingGoalName)};
        },
        // Same goals: the same specs in the same order.
        .same = &ProposalKindParts::sameSpec<GoalProposalItem>,
        .makeState = GoalCardState::maker(&goalCard),
        .proposed = &ProposalKindParts::specOf<GoalProposalItem>,
        .edited = [](const GoalCardState& state) { return editedGoalSpec(state).toJson(); },
        .columnName = QStringLiteral("goalProposalColumn"),
    });
}

QString GoalProposalText::metricSummary(const GoalSpec& spec)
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

QString GoalProposalText::targetSummary(const GoalSpec& spec)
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

QString GoalProposalText::horizonSummary(const GoalSpec& spec)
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

QString GoalProposalText::formatNumberWithCommas(double value)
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

QString GoalProposalText::formatEditableNumber(double value)
{
    return shortest(value);
}

QString GoalProposalText::monthName(int month)
{
    static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(kNames[std::clamp(month - 1, 0, 11)]);
}

QString GoalProposalText::formatDate(const std::optional<Timestamp>& time)
{
    if (!time) {
        return QStringLiteral("?");
    }
    const QDate date = time->toQDateTime().date();
    return QString::number(date.day()) + QLatin1Char(' ') + monthName(date.month()) +
           QLatin1Char(' ') + QString::number(date.year());
}

bool GoalProposalText::isRecentOrToday(const std::optional<Timestamp>& time)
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
