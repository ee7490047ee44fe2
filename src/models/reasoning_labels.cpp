#include "models/reasoning_labels.h"

#include "models/reasoning_digest.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

std::optional<QString> textTs(const JsonObject& entry)
{
    const nlohmann::ordered_json* ts = entry.find("ts");
    if (!ts || !ts->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(ts->get<std::string>());
}

QString counted(qsizetype n, const char* singular, const char* plural)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? singular : plural);
}

QString batchNoun(const QList<ThinkingStep>& steps)
{
    return ReasoningLabels::batchIsSourceSearch(steps) ? counted(steps.size(), "source", "sources")
                                                       : counted(steps.size(), "task", "tasks");
}

const QString kSeparator = QStringLiteral(" · ");

} // namespace

namespace ReasoningLabels {

bool isInFlight(const ThinkingStep& step)
{
    return !step.status() || *step.status() == QLatin1String("executing");
}

bool hasDigest(const ThinkingStep& step)
{
    return (step.argsDigest() && !step.argsDigest()->isEmpty()) ||
           (step.resultDigest() && !step.resultDigest()->isEmpty()) || step.durationMs() ||
           !step.progressSources().isEmpty();
}

bool roundHasContent(const ThinkingRound& round)
{
    return (round.reasoning() && !round.reasoning()->trimmed().isEmpty()) ||
           !round.steps().isEmpty();
}

bool hasRoundsContent(const QList<ThinkingRound>& rounds)
{
    return std::any_of(rounds.begin(), rounds.end(), roundHasContent);
}

QString firstLine(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype end = trimmed.indexOf(QLatin1Char('\n'));
    return (end < 0 ? trimmed : trimmed.left(end)).trimmed();
}

std::optional<QString> sourceText(const nlohmann::ordered_json* value)
{
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    QString text = QString::fromStdString(value->get<std::string>());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<qsizetype> latestSourceIndex(const QList<JsonObject>& sources)
{
    if (sources.isEmpty()) {
        return std::nullopt;
    }
    qsizetype pick = 0;
    std::optional<QString> pickTs = textTs(sources.first());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const std::optional<QString> ts = textTs(sources.at(i));
        if (ts && (!pickTs || *ts >= *pickTs)) {
            pick = i;
            pickTs = ts;
        }
    }
    return pick;
}

std::optional<JsonObject> latestSourceEntry(const QList<JsonObject>& sources)
{
    const std::optional<qsizetype> at = latestSourceIndex(sources);
    if (!at) {
        return std::nullopt;
    }
    return sources.at(*at);
}

QString sourceLogText(const JsonObject& source)
{
    if (std::optional<QString> message = sourceText(source.find("message"))) {
        return *message;
    }
    if (std::optional<QString> label = sourceText(source.find("label"))) {
        return *label;
    }
    return QStringLiteral("Working…");
}

bool batchIsSourceSearch(const QList<ThinkingStep>& steps)
{
    static const char* const kWords[] = {"search", "news", "fetch", "read"};
    return std::any_of(steps.begin(), steps.end(), [](const ThinkingStep& step) {
        const QString name = step.toolName().value_or(step.message()).toLower();
        return std::any_of(std::begin(kWords), std::end(kWords),
                           [&](const char* word) { return name.contains(QLatin1String(word)); });
    });
}

QString liveBatchLabel(const QList<ThinkingStep>& steps)
{
    const qsizetype done = std::count_if(steps.begin(), steps.end(),
                                         [](const ThinkingStep& s) { return !isInFlight(s); });
    const QString verb =
        batchIsSourceSearch(steps) ? QStringLiteral("Checking ") : QStringLiteral("Working on ");
    return verb + batchNoun(steps) + kSeparator + QString::number(done) + QLatin1Char('/') +
           QString::number(steps.size());
}

QString settledBatchLabel(const QList<ThinkingStep>& steps)
{
    const QString verb =
        batchIsSourceSearch(steps) ? QStringLiteral("Searched ") : QStringLiteral("Ran ");
    QString label = verb + batchNoun(steps);
    qint64 total = 0;
    for (const ThinkingStep& step : steps) {
        total += step.durationMs().value_or(0);
    }
    if (total > 0) {
        label += kSeparator + ReasoningDigest::formatDurationMs(total);
    }
    return label;
}

QString liveStatusText(const QList<ThinkingRound>& rounds, const QList<JsonObject>& sources,
                       const std::optional<QString>& statusMessage)
{
    if (!rounds.isEmpty() && roundHasContent(rounds.last())) {
        const ThinkingRound& last = rounds.last();
        const QList<ThinkingStep>& steps = last.steps();
        if (steps.isEmpty()) {
            return firstLine(last.reasoning().value_or(QString()));
        }
        if (steps.size() == 1) {
            return steps.first().message();
        }
        const bool running = std::any_of(steps.begin(), steps.end(), isInFlight);
        return running ? liveBatchLabel(steps) : settledBatchLabel(steps);
    }
    if (const std::optional<JsonObject> latest = latestSourceEntry(sources)) {
        if (std::optional<QString> message = sourceText(latest->find("message"))) {
            return *message;
        }
    }
    if (statusMessage && !statusMessage->isEmpty()) {
        return *statusMessage;
    }
    return QStringLiteral("Thinking");
}

QString composeSettledLine(const QList<ThinkingRound>& rounds, qsizetype sources,
                           const std::optional<QString>& durationLabel)
{
    QStringList parts;
    if (durationLabel) {
        parts.append(*durationLabel);
    }
    qsizetype steps = 0;
    for (const ThinkingRound& round : rounds) {
        steps += round.steps().size();
    }
    if (steps > 0) {
        parts.append(counted(steps, "step", "steps"));
        if (sources > 0) {
            parts.append(counted(sources, "source", "sources"));
        }
    }
    if (parts.isEmpty()) {
        return QStringLiteral("Thought for a moment");
    }
    return parts.join(kSeparator);
}

QString withElapsed(const QString& text, std::optional<qint64> elapsedMs)
{
    if (!elapsedMs) {
        return text;
    }
    const qint64 seconds = *elapsedMs / 1000;
    if (seconds < 3) {
        return text;
    }
    if (seconds < 60) {
        return text + kSeparator + QString::number(seconds) + QLatin1Char('s');
    }
    return text + kSeparator + QString::number(seconds / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace ReasoningLabels
