#include "models/goal.h"

#include "utils/json_read.h"

#include <QDate>
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace {

// "5 Mar 2025" in the zone the time is held in, with English month names whatever the locale.
QString dateText(const Timestamp& time)
{
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = time.toQDateTime().date();
    if (!date.isValid()) {
        return QString();
    }
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(QLatin1String(kMonths.at(std::size_t(date.month() - 1))))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// No decimals for a whole value (5000), else exactly two, rounded (12.50).
QString numberText(double value)
{
    return QString::number(value, 'f', value == std::trunc(value) ? 0 : 2);
}

} // namespace

Goal Goal::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    using JsonRead::optionalNumber;
    requireObject(json);
    return Goal({
        .id = anyAsText(json, "id").value_or(QString()),
        .userId = anyAsText(json, "userId").value_or(QString()),
        .anchorSubjectId = anyAsText(json, "anchorSubjectId").value_or(QString()),
        .anchorSubjectName = optionalText(json, "anchorSubjectName"),
        .touches = JsonRead::textFormList(json, "touches"),
        .parentGoalId = optionalText(json, "parentGoalId"),
        .name = strictText(json, "name"),
        .metricName = strictText(json, "metricName"),
        .metricUnit = optionalText(json, "metricUnit"),
        .metricDirection = goalMetricDirectionFromWire(optionalText(json, "metricDirection")),
        .targetKind = goalTargetKindFromWire(optionalText(json, "targetKind")),
        .targetValue = optionalNumber(json, "targetValue"),
        .targetDescription = optionalText(json, "targetDescription"),
        .horizonKind = goalHorizonKindFromWire(optionalText(json, "horizonKind")),
        .horizonStart = lenientTime(json, "horizonStart"),
        .horizonEnd = lenientTime(json, "horizonEnd"),
        .derivationRaw = optionalText(json, "derivationRaw"),
        .status = goalStatusFromWire(optionalText(json, "status")),
        .currentValue = optionalNumber(json, "currentValue"),
        .projectedAttainment = optionalNumber(json, "projectedAttainment"),
        .lastAttainmentAt = lenientTime(json, "lastAttainmentAt"),
        .lastTransitionAt = lenientTime(json, "lastTransitionAt"),
        .authoredAt = lenientTime(json, "authoredAt").value_or(Timestamp::now()),
        .updatedAt = lenientTime(json, "updatedAt").value_or(Timestamp::now()),
        .deletedAt = lenientTime(json, "deletedAt"),
    });
}

nlohmann::ordered_json Goal::toJson() const
{
    using Json = nlohmann::ordered_json;
    auto json = Json::object();
    const auto putText = [&json](const char* key, const std::optional<QString>& value) {
        if (value) {
            json[key] = JsonWrite::text(*value);
        }
    };
    const auto putNumber = [&json](const char* key, const std::optional<double>& value) {
        if (value) {
            json[key] = *value;
        }
    };
    const auto putTime = [&json](const char* key, const std::optional<Timestamp>& value) {
        if (value) {
            json[key] = JsonWrite::time(*value);
        }
    };
    json["id"] = JsonWrite::text(m_f.id);
    json["userId"] = JsonWrite::text(m_f.userId);
    json["anchorSubjectId"] = JsonWrite::text(m_f.anchorSubjectId);
    putText("anchorSubjectName", m_f.anchorSubjectName);
    json["touches"] = JsonWrite::textList(m_f.touches);
    putText("parentGoalId", m_f.parentGoalId);
    json["name"] = JsonWrite::text(m_f.name);
    json["metricName"] = JsonWrite::text(m_f.metricName);
    putText("metricUnit", m_f.metricUnit);
    json["metricDirection"] = JsonWrite::text(goalMetricDirectionWire(m_f.metricDirection));
    json["targetKind"] = JsonWrite::text(goalTargetKindWire(m_f.targetKind));
    putNumber("targetValue", m_f.targetValue);
    putText("targetDescription", m_f.targetDescription);
    json["horizonKind"] = JsonWrite::text(goalHorizonKindWire(m_f.horizonKind));
    putTime("horizonStart", m_f.horizonStart);
    putTime("horizonEnd", m_f.horizonEnd);
    putText("derivationRaw", m_f.derivationRaw);
    json["status"] = JsonWrite::text(goalStatusWire(m_f.status));
    putNumber("currentValue", m_f.currentValue);
    putNumber("projectedAttainment", m_f.projectedAttainment);
    putTime("lastAttainmentAt", m_f.lastAttainmentAt);
    putTime("lastTransitionAt", m_f.lastTransitionAt);
    json["authoredAt"] = JsonWrite::time(m_f.authoredAt);
    json["updatedAt"] = JsonWrite::time(m_f.updatedAt);
    putTime("deletedAt", m_f.deletedAt);
    return json;
}

QString Goal::horizonLabel() const
{
    switch (m_f.horizonKind) {
    case GoalHorizonKind::lifespanOfAnchor:
        return QStringLiteral("Lifespan of anchor");
    case GoalHorizonKind::ongoing:
        return QStringLiteral("Ongoing");
    case GoalHorizonKind::window:
        break;
    }
    if (!m_f.horizonStart || !m_f.horizonEnd) {
        return QStringLiteral("Window");
    }
    return dateText(*m_f.horizonStart) + QStringLiteral(" \u2192 ") + dateText(*m_f.horizonEnd);
}

QString Goal::targetLabel() const
{
    if (m_f.targetKind == GoalTargetKind::qualitative) {
        const QString outcome = m_f.targetDescription.value_or(QString()).trimmed();
        return QStringLiteral("target outcome: ") +
               (outcome.isEmpty() ? QStringLiteral("\u2014") : outcome);
    }
    if (!m_f.targetValue) {
        return QStringLiteral("\u2014");
    }
    QString label = QStringLiteral("target ") + numberText(*m_f.targetValue);
    const QString unit = m_f.metricUnit.value_or(QString()).trimmed();
    if (!unit.isEmpty()) {
        label += u' ' + unit;
    }
    return label;
}
