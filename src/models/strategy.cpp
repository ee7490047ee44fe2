#include "models/strategy.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::pair<StrategyStatus, const char*> kStatusWire[] = {
    {StrategyStatus::pending, "PENDING"},     {StrategyStatus::active, "ACTIVE"},
    {StrategyStatus::paused, "PAUSED"},       {StrategyStatus::achieved, "ACHIEVED"},
    {StrategyStatus::abandoned, "ABANDONED"}, {StrategyStatus::superseded, "SUPERSEDED"},
};

constexpr std::pair<StrategyReviewVerdict, const char*> kVerdictWire[] = {
    {StrategyReviewVerdict::onTrack, "ON_TRACK"},
    {StrategyReviewVerdict::offPace, "OFF_PACE"},
    {StrategyReviewVerdict::failing, "FAILING"},
    {StrategyReviewVerdict::achieved, "ACHIEVED"},
};

// Every element's text form, a null element as empty text; only non-empty texts are kept.
// A value that is not a list gives an empty list.
QStringList idList(const Json& json, const char* key)
{
    QStringList ids;
    const Json* value = JsonRead::find(json, key);
    if (!value || !value->is_array()) {
        return ids;
    }
    for (const Json& element : *value) {
        if (element.is_null()) {
            continue;
        }
        QString id = JsonRead::textForm(element);
        if (!id.isEmpty()) {
            ids.append(std::move(id));
        }
    }
    return ids;
}

// A whole number is kept, a fractional one truncated toward zero, any other value parsed from
// its text form. Whatever does not fit in 64 bits reads as absent.
std::optional<qint64> lenientWholeNumber(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        // 2^63 is exactly representable; anything at or beyond it would overflow the cast.
        constexpr double kLimit = 9223372036854775808.0;
        const double truncated = std::trunc(value->get<double>());
        if (!(truncated >= -kLimit && truncated < kLimit)) {
            return std::nullopt;
        }
        return static_cast<qint64>(truncated);
    }
    bool ok = false;
    const qint64 parsed = JsonRead::textForm(*value).toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

std::optional<Timestamp> anyAsTextTime(const Json& json, const char* key)
{
    const std::optional<QString> text = JsonRead::anyAsText(json, key);
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    return Timestamp::parseIso8601(*text);
}

} // namespace

StrategyStatus strategyStatusFromWire(const std::optional<QString>& text)
{
    if (text) {
        const QString upper = text->toUpper();
        for (const auto& [status, wire] : kStatusWire) {
            if (upper == QLatin1String(wire)) {
                return status;
            }
        }
    }
    return StrategyStatus::pending;
}

QString enumText(StrategyStatus status)
{
    switch (status) {
    case StrategyStatus::pending:
        return QStringLiteral("StrategyStatus.pending");
    case StrategyStatus::active:
        return QStringLiteral("StrategyStatus.active");
    case StrategyStatus::paused:
        return QStringLiteral("StrategyStatus.paused");
    case StrategyStatus::achieved:
        return QStringLiteral("StrategyStatus.achieved");
    case StrategyStatus::abandoned:
        return QStringLiteral("StrategyStatus.abandoned");
    case StrategyStatus::superseded:
        return QStringLiteral("StrategyStatus.superseded");
    }
    return QStringLiteral("StrategyStatus.unknown");
}

std::optional<StrategyReviewVerdict>
strategyReviewVerdictFromWire(const std::optional<QString>& text)
{
    if (text) {
        const QString upper = text->toUpper();
        for (const auto& [verdict, wire] : kVerdictWire) {
            if (upper == QLatin1String(wire)) {
                return verdict;
            }
        }
    }
    return std::nullopt;
}

QString enumText(StrategyReviewVerdict verdict)
{
    switch (verdict) {
    case StrategyReviewVerdict::onTrack:
        return QStringLiteral("StrategyReviewVerdict.onTrack");
    case StrategyReviewVerdict::offPace:
        return QStringLiteral("StrategyReviewVerdict.offPace");
    case StrategyReviewVerdict::failing:
        return QStringLiteral("StrategyReviewVerdict.failing");
    case StrategyReviewVerdict::achieved:
        return QStringLiteral("StrategyReviewVerdict.achieved");
    }
    return QStringLiteral("StrategyReviewVerdict.unknown");
}

Strategy Strategy::fromJson(const nlohmann::ordered_json& json)
{
    using JsonRead::anyAsText;
    // "userId", "aggregationWindowMinutes" and the other lifecycle times are sent too; this
    // record keeps none of them, and reading them could never fail.
    const Json* hydrated = JsonRead::lenientObject(json, "hydrated");
    return Strategy({
        .id = anyAsText(json, "id").value_or(QString()),
        .name = anyAsText(json, "name").value_or(QString()),
        .narrative = anyAsText(json, "narrative").value_or(QString()),
        .status = strategyStatusFromWire(anyAsText(json, "status")),
        .parentStrategyId = anyAsText(json, "parentStrategyId"),
        .goalIds = idList(json, "goalIds"),
        .subjectIds = idList(json, "subjectIds"),
        .playbookIds = idList(json, "playbookIds"),
        .expectedTimeToFirstSignalMin = lenientWholeNumber(json, "expectedTimeToFirstSignalMin"),
        .expectedTimeToOutcomeMin = lenientWholeNumber(json, "expectedTimeToOutcomeMin"),
        .reviewCronSchedule = anyAsText(json, "reviewCronSchedule"),
        .proposedAt = anyAsTextTime(json, "proposedAt"),
        .activatedAt = anyAsTextTime(json, "activatedAt"),
        .lastReviewedAt = anyAsTextTime(json, "lastReviewedAt"),
        .lastReviewVerdict = strategyReviewVerdictFromWire(anyAsText(json, "lastReviewVerdict")),
        .hydratedGoals = refList(hydrated, "goals"),
        .hydratedSubjects = refList(hydrated, "subjects"),
        .hydratedPlaybooks = refList(hydrated, "playbooks"),
    });
}

std::optional<Strategy::References> Strategy::refList(const nlohmann::ordered_json* hydrated,
                                                      const char* key)
{
    const Json* list = hydrated ? JsonRead::find(*hydrated, key) : nullptr;
    if (!list || !list->is_array()) {
        return std::nullopt;
    }
    References references;
    for (const Json& element : *list) {
        if (element.is_object()) {
            references.append(StrategyReference::fromJson(element));
        }
    }
    return references;
}
