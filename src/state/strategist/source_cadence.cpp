#include "state/strategist/source_cadence.h"

#include "models/committed_stream_ref.h"
#include "models/connection_stream_settings.h"
#include "services/net/dio_exception.h"

#include <nlohmann/json.hpp>

namespace SourceCadence {

namespace {

using Json = nlohmann::ordered_json;

} // namespace

const QList<Choice>& choices()
{
    static const QList<Choice> kChoices{
        {QStringLiteral("Every 15 minutes"), 15},
        {QStringLiteral("Hourly"), 60},
        {QStringLiteral("A few times a day"), 360},
        {QStringLiteral("Once a day"), 1440},
    };
    return kChoices;
}

qint64 initialMinutes(const CommittedStreamRef& stream)
{
    return stream.cadenceMinutes().value_or(kDefaultMinutes);
}

QString displayLabelForMinutes(qint64 minutes)
{
    if (minutes < 1) {
        return QStringLiteral("Not checking right now");
    }
    for (const Choice& choice : choices()) {
        if (choice.minutes == minutes) {
            return choice.label;
        }
    }
    if (minutes >= 60) {
        if (minutes % 60 == 0) {
            const qint64 hours = minutes / 60;
            return QStringLiteral("Every %1 hour%2")
                .arg(hours)
                .arg(hours == 1 ? QString() : QStringLiteral("s"));
        }
        return QStringLiteral("Every %1 minutes").arg(minutes);
    }
    return QStringLiteral("Every %1 minute%2")
        .arg(minutes)
        .arg(minutes == 1 ? QString() : QStringLiteral("s"));
}

std::optional<Applied> readReply(const Json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    Applied applied;
    applied.minutes = ConnectionStreamSettings::fromJson(body).cadenceMinutes();
    if (const auto it = body.find("cadenceAdjustment"); it != body.end() && it->is_object()) {
        applied.adjustment = CadenceAdjustment::fromJson(*it);
    }
    return applied;
}

QString failureMessage(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const DioException*>(&error);
        failure && failure->response()) {
        const Json& body = failure->response()->data();
        if (body.is_object()) {
            const auto it = body.find("message");
            if (it != body.end() && it->is_string()) {
                const QString message = QString::fromStdString(it->get<std::string>());
                if (!message.trimmed().isEmpty()) {
                    return message;
                }
            }
        }
    }
    return QStringLiteral("Could not update \u2014 please try again.");
}

} // namespace SourceCadence
