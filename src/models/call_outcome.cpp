#include "models/call_outcome.h"

#include <cmath>

namespace CallOutcome {

namespace {

QString callText(const Json& call, const char* key)
{
    if (!call.is_object()) {
        return {};
    }
    const auto it = call.find(key);
    return it != call.end() && it->is_string()
               ? QString::fromStdString(it->get<std::string>()).trimmed()
               : QString();
}

bool callHasKey(const Json& call, const char* key)
{
    if (!call.is_object()) {
        return false;
    }
    const auto it = call.find(key);
    return it != call.end() && !it->is_null();
}

} // namespace

bool isStaleDialing(const Json& call, const Timestamp& now)
{
    if (callText(call, "status") != QLatin1String("dialing")) {
        return false;
    }
    const QString reference =
        callText(call, callHasKey(call, "dispatchedAt") ? "dispatchedAt" : "requestedAt");
    if (reference.isEmpty()) {
        return false;
    }
    const std::optional<Timestamp> at = Timestamp::parseIso8601(reference);
    if (!at) {
        return false;
    }
    return now.toMicrosSinceEpoch() - at->toMicrosSinceEpoch() > kStaleAfterSeconds * 1000000;
}

Tone tone(const QString& status, bool stale)
{
    if (stale) {
        return Tone::warning;
    }
    if (status == QLatin1String("answered")) {
        return Tone::success;
    }
    if (status == QLatin1String("no_answer")) {
        return Tone::warning;
    }
    if (status == QLatin1String("failed") || status == QLatin1String("blocked")) {
        return Tone::critical;
    }
    return Tone::info;
}

std::optional<QString> dispositionLabel(const QString& disposition)
{
    if (disposition == QLatin1String("completed") || disposition == QLatin1String("answered")) {
        return QStringLiteral("They answered");
    }
    if (disposition == QLatin1String("caller_hangup")) {
        return QStringLiteral("They ended the call");
    }
    if (disposition == QLatin1String("transferred")) {
        return QStringLiteral("They asked for a person");
    }
    if (disposition == QLatin1String("no_answer")) {
        return QStringLiteral("No answer");
    }
    if (disposition == QLatin1String("busy")) {
        return QStringLiteral("The line was busy");
    }
    if (disposition == QLatin1String("voicemail")) {
        return QStringLiteral("It went to voicemail");
    }
    return std::nullopt;
}

std::optional<QString> summary(const QString& status, const Json& call)
{
    const QString outcome = callText(call, "callOutcome");
    if (status == QLatin1String("answered")) {
        QStringList parts;
        if (const std::optional<QString> label = dispositionLabel(outcome)) {
            parts.append(*label);
        }
        const auto talk = call.is_object() ? call.find("talkMs") : call.end();
        if (call.is_object() && talk != call.end() && talk->is_number()) {
            const double ms = std::trunc(talk->get<double>());
            if (ms > 0) {
                parts.append(QStringLiteral("Talked for ") +
                             QString::number(qint64(std::round(ms / 1000.0))) +
                             QStringLiteral(" seconds"));
            }
        }
        return parts.isEmpty() ? QStringLiteral("The call finished.")
                               : parts.join(QStringLiteral(" · "));
    }
    if (status == QLatin1String("no_answer")) {
        if (outcome == QLatin1String("busy")) {
            return QStringLiteral("The line was busy. You can try again later.");
        }
        if (outcome == QLatin1String("voicemail")) {
            return QStringLiteral("It went to voicemail. You can try again later.");
        }
        return QStringLiteral("No answer. You can try again later.");
    }
    if (status == QLatin1String("failed")) {
        return QStringLiteral("The call could not be placed. You can try again.");
    }
    if (status == QLatin1String("blocked")) {
        return QStringLiteral("The call was not placed.");
    }
    return std::nullopt;
}

std::optional<QString> diagnostic(const QString& status, const Json& call, bool stale)
{
    if (stale) {
        return std::nullopt;
    }
    QString reason;
    if (status == QLatin1String("failed")) {
        reason = callText(call, "failureReason");
    } else if (status == QLatin1String("blocked")) {
        reason = callText(call, "blockedReason");
    }
    return reason.isEmpty() ? std::nullopt : std::optional<QString>(reason);
}

View view(const Json& call, const Timestamp& now)
{
    const QString status = callText(call, "status");
    const bool stale = isStaleDialing(call, now);
    const bool dialing = status == QLatin1String("dialing") && !stale;
    View out;
    out.tone = tone(status, stale);
    out.title = dialing ? QStringLiteral("Calling now…") : QStringLiteral("How the call went");
    out.inProgress = dialing;
    if (dialing) {
        out.body =
            QStringLiteral("We're calling now. You'll see the outcome here once the call ends.");
    } else if (stale) {
        out.body = QStringLiteral("We have not heard back about this call.");
    } else {
        out.body = summary(status, call);
    }
    out.diagnostic = diagnostic(status, call, stale);
    out.transcript = callText(call, "transcriptSnippet");
    return out;
}

} // namespace CallOutcome
