#include "models/reasoning_digest.h"

#include "models/json_object.h"
#include "models/thinking_step.h"

#include <QSet>

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

QString textOf(const JsonObject& entry, const char* key)
{
    const nlohmann::ordered_json* value = entry.find(key);
    if (!value || !value->is_string()) {
        return {};
    }
    return QString::fromStdString(value->get<std::string>());
}

bool isInProgress(const QString& state)
{
    static const QSet<QString> kStates{QStringLiteral("fetching"), QStringLiteral("querying"),
                                       QStringLiteral("planning"), QStringLiteral("sending"),
                                       QStringLiteral("analyzing")};
    return kStates.contains(state);
}

} // namespace

namespace ReasoningDigest {

Glyph glyphFor(const std::optional<QString>& status)
{
    if (!status || *status == QLatin1String("executing")) {
        return Glyph::running;
    }
    if (*status == QLatin1String("error")) {
        return Glyph::error;
    }
    return Glyph::ok;
}

SourceLine sourceLine(const JsonObject& entry)
{
    const nlohmann::ordered_json* stateValue = entry.find("state");
    const QString state = stateValue && stateValue->is_string()
                              ? QString::fromStdString(stateValue->get<std::string>())
                              : QStringLiteral("fetching");
    SourceLine line;
    line.failed = state == QLatin1String("failed");
    if (!isInProgress(state)) {
        line.status = line.failed ? QStringLiteral("error") : QStringLiteral("ok");
    }
    line.text = textOf(entry, "label");
    const QString title = textOf(entry, "title");
    if (!title.isEmpty()) {
        line.text += QLatin1Char(' ') + title;
    }
    return line;
}

Digest digestOf(const ThinkingStep& step)
{
    Digest digest;
    if (step.argsDigest() && !step.argsDigest()->isEmpty()) {
        digest.lines.append({QStringLiteral("Request"), *step.argsDigest()});
    }
    if (step.resultDigest() && !step.resultDigest()->isEmpty()) {
        digest.lines.append({QStringLiteral("Result"), *step.resultDigest()});
    }
    if (step.durationMs()) {
        digest.took = QStringLiteral("Took ") + formatDurationMs(*step.durationMs());
    }
    for (const JsonObject& entry : step.progressSources()) {
        digest.sources.append(sourceLine(entry));
    }
    return digest;
}

QString formatDurationMs(qint64 milliseconds)
{
    if (milliseconds < 1000) {
        return QString::number(milliseconds) + QStringLiteral("ms");
    }
    if (milliseconds < 60000) {
        const double seconds = milliseconds / 1000.0;
        return QString::number(seconds, 'f', seconds < 10 ? 1 : 0) + QStringLiteral("s");
    }
    const qint64 total = std::llround(milliseconds / 1000.0);
    const qint64 minutes = total / 60;
    const qint64 seconds = total % 60;
    QString text = QString::number(minutes) + QStringLiteral("m");
    if (seconds != 0) {
        text += QLatin1Char(' ') + QString::number(seconds) + QStringLiteral("s");
    }
    return text;
}

} // namespace ReasoningDigest
