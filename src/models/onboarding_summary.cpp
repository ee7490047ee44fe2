#include "models/onboarding_summary.h"

#include "models/step_status.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

using Json = nlohmann::ordered_json;

int summaryCount(const Json& json, const char* key, int counted)
{
    const std::optional<qint64> value = JsonRead::optionalInt(json, key);
    if (!value) {
        return counted;
    }
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        throw JsonReadError(JsonReadError::Kind::Format, QLatin1String(key),
                            QStringLiteral("out of range"));
    }
    return int(*value);
}

std::optional<std::chrono::milliseconds> summaryDuration(const Json& json, const char* key)
{
    const std::optional<qint64> value = JsonRead::optionalInt(json, key);
    if (!value) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(*value);
}

Json durationJson(const std::optional<std::chrono::milliseconds>& duration)
{
    return duration ? Json(qint64(duration->count())) : Json();
}

} // namespace

SupporterCardSummary SupporterCardSummary::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    SupporterCardSummary card;
    card.cardId = strictText(json, "cardId");
    card.supportLink = strictText(json, "supportLink");
    card.qrCodeDataUrl = optionalText(json, "qrCodeDataUrl");
    return card;
}

Json SupporterCardSummary::toJson() const
{
    Json json = Json::object();
    json["cardId"] = JsonWrite::text(cardId);
    json["supportLink"] = JsonWrite::text(supportLink);
    json["qrCodeDataUrl"] = JsonWrite::text(qrCodeDataUrl);
    return json;
}

OnboardingStepSummary OnboardingStepSummary::fromJson(const Json& json)
{
    using namespace JsonRead;
    requireObject(json);
    OnboardingStepSummary step;
    std::optional<QString> id = optionalText(json, "stepId");
    if (!id) {
        id = optionalText(json, "id");
    }
    step.stepId = id.value_or(QString());
    step.title = strictText(json, "title");
    step.status = OnboardingEnums::stepStateFromJson(optionalText(json, "status"));
    step.message = optionalText(json, "message");
    step.duration = summaryDuration(json, "durationMs");
    return step;
}

Json OnboardingStepSummary::toJson() const
{
    Json json = Json::object();
    json["stepId"] = JsonWrite::text(stepId);
    json["title"] = JsonWrite::text(title);
    json["status"] = JsonWrite::text(OnboardingEnums::toJson(status));
    json["message"] = JsonWrite::text(message);
    json["durationMs"] = durationJson(duration);
    return json;
}

QString OnboardingSummary::formattedDuration() const
{
    if (!totalDuration) {
        return {};
    }
    const qint64 totalSeconds = totalDuration->count() / 1000;
    const qint64 minutes = totalSeconds / 60;
    const qint64 seconds = totalSeconds % 60;
    if (minutes < 1) {
        return QString::number(seconds) + QLatin1Char('s');
    }
    return QString::number(minutes) + QStringLiteral("m ") + QString::number(seconds) +
           QLatin1Char('s');
}

double OnboardingSummary::successRate() const
{
    if (totalCount == 0) {
        return 0;
    }
    return double(completedCount + skippedCount) / double(totalCount) * 100.0;
}

OnboardingSummary OnboardingSummary::fromJson(const Json& json)
{
    using namespace JsonRead;
    const Json& source = onboardingPayloadOf(json);
    OnboardingSummary summary;
    summary.steps = objectList<OnboardingStepSummary>(source, "steps");
    summary.supporterCard = object<SupporterCardSummary>(source, "supporterCard");
    int completed = 0;
    int skipped = 0;
    int failed = 0;
    for (const OnboardingStepSummary& step : summary.steps) {
        completed += step.status == OnboardingStepState::completed ? 1 : 0;
        skipped += step.status == OnboardingStepState::skipped ? 1 : 0;
        failed += step.status == OnboardingStepState::failed ? 1 : 0;
    }
    summary.completedCount = summaryCount(source, "completedCount", completed);
    summary.skippedCount = summaryCount(source, "skippedCount", skipped);
    summary.failedCount = summaryCount(source, "failedCount", failed);
    summary.totalCount = summaryCount(source, "totalCount", int(summary.steps.size()));
    summary.totalDuration = summaryDuration(source, "totalDurationMs");
    summary.startedAt = onboardingTimeFromJson(source, "startedAt");
    summary.completedAt = onboardingTimeFromJson(source, "completedAt");
    return summary;
}

Json OnboardingSummary::toJson() const
{
    Json json = Json::object();
    Json list = Json::array();
    for (const OnboardingStepSummary& step : steps) {
        list.push_back(step.toJson());
    }
    json["steps"] = std::move(list);
    json["completedCount"] = completedCount;
    json["skippedCount"] = skippedCount;
    json["failedCount"] = failedCount;
    json["totalCount"] = totalCount;
    json["totalDurationMs"] = durationJson(totalDuration);
    json["startedAt"] = JsonWrite::time(startedAt);
    json["completedAt"] = JsonWrite::time(completedAt);
    json["supporterCard"] = supporterCard ? supporterCard->toJson() : Json();
    return json;
}
