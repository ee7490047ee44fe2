#include "models/pending_recipients.h"

#include "models/pending_action_record.h"

#include <cmath>

namespace PendingRecipients {

namespace R = PendingActionRecord;

QString keyOf(const Json& recipient)
{
    return R::firstPresent(recipient, {"subjectId"})
        .value_or(R::firstPresent(recipient, {"id"}).value_or(QString()));
}

QString displayName(const Json& recipient)
{
    const std::optional<QString> name =
        R::firstPresent(recipient, {"name", "subjectName", "subjectId"});
    return name && !name->isEmpty() ? *name : QStringLiteral("Recipient");
}

QString draftText(const Json& recipient)
{
    return R::firstPresent(recipient, {"message", "draftText"}).value_or(QString());
}

QString channel(const Json& recipient)
{
    return R::text(recipient, "channel");
}

bool isApproved(const Json& recipient)
{
    const auto it = recipient.find("approved");
    return it != recipient.end() && it->is_boolean() && it->get<bool>();
}

QString countLine(const QList<Json>& recipients)
{
    const qsizetype n = recipients.size();
    qsizetype approved = 0;
    for (const Json& recipient : recipients) {
        approved += isApproved(recipient) ? 1 : 0;
    }
    return QString::number(n) + QStringLiteral(" recipient") +
           (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" · ") +
           QString::number(approved) + QStringLiteral(" already approved");
}

QStringList currentSelection(const QStringList& selected, const QList<Json>& recipients)
{
    QStringList listed;
    for (const Json& recipient : recipients) {
        const QString key = keyOf(recipient);
        if (!key.isEmpty()) {
            listed.append(key);
        }
    }
    QStringList out;
    for (const QString& key : selected) {
        if (listed.contains(key)) {
            out.append(key);
        }
    }
    return out;
}

std::optional<Summary> summaryOf(const Json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto status = body.find("status");
    const auto success = body.find("success");
    const bool accepted =
        (status != body.end() && status->is_string() && status->get<std::string>() == "success") ||
        (success != body.end() && success->is_boolean() && success->get<bool>());
    const auto data = body.find("data");
    if (!accepted || data == body.end() || !data->is_object()) {
        return std::nullopt;
    }
    Summary out;
    out.hash = hashOf(body);
    if (const auto mix = data->find("channelMix"); mix != data->end() && mix->is_object()) {
        out.channelMix = *mix;
    }
    if (const auto total = data->find("totalCount"); total != data->end() && total->is_number()) {
        out.totalCount = qint64(std::trunc(total->get<double>()));
    }
    return out;
}

std::optional<QString> hashOf(const Json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object()) {
        return std::nullopt;
    }
    return R::firstPresent(*data, {"recipientsHash"});
}

QString formatChannelMix(const Json& mix)
{
    if (!mix.is_object()) {
        return {};
    }
    QStringList parts;
    for (auto it = mix.begin(); it != mix.end(); ++it) {
        if (!it->is_number() || it->get<double>() <= 0) {
            continue;
        }
        parts.append(QString::number(qint64(std::trunc(it->get<double>()))) + QLatin1Char(' ') +
                     QString::fromStdString(it.key()).toUpper());
    }
    return parts.join(QStringLiteral(" · "));
}

QString confirmSentence(qint64 total)
{
    return QStringLiteral("I'm about to send to ") + QString::number(total) +
           QStringLiteral(" recipient") + (total == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(". Once approved, it goes out.");
}

} // namespace PendingRecipients
