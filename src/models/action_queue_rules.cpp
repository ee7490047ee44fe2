#include "models/action_queue_rules.h"

#include "utils/contact_validation.h"
#include "utils/json_read.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>

using Json = nlohmann::ordered_json;

namespace {
namespace ActionQueueRulesParts {

QString textOf(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

const Json* mapAt(const Json& json, const char* key)
{
    const Json* value = JsonRead::find(json, key);
    return value && value->is_object() ? value : nullptr;
}

} // namespace ActionQueueRulesParts
} // namespace

namespace ActionQueueRules {

using namespace ActionQueueRulesParts;

QString rawHash(const ActionItem& item)
{
    return QString::fromStdString(item.toJson().dump());
}

QString contentHash(const ActionItem& item)
{
    const ActionItem::Fields& f = item.fields();
    // A separator between the parts, so that moving text from one field to its neighbour is a
    // change too.
    const QStringList parts{textOf(f.draft),
                            textOf(f.context),
                            ActionQueueNames::name(f.contextStatus),
                            textOf(f.phase),
                            textOf(f.situation),
                            f.rung ? QString::number(*f.rung) : QString(),
                            textOf(f.chosenChannel),
                            textOf(f.draftSubject)};
    return QString::number(qHash(parts.join(QChar(0x1F)), 0));
}

QList<ActionItem> visibleItems(const QList<ActionItem>& effective,
                               const QHash<QString, QSet<QString>>& dismissed,
                               const QSet<QString>& held)
{
    QList<ActionItem> shown;
    for (const ActionItem& item : effective) {
        if (held.contains(item.id())) {
            continue;
        }
        const auto marks = dismissed.constFind(item.id());
        if (marks != dismissed.constEnd() && marks->contains(contentHash(item))) {
            continue;
        }
        if (messageModeOf(item) == QStringLiteral("window-closed")) {
            continue;
        }
        shown.append(item);
    }
    return shown;
}

ActionItem applyComposePayload(const ActionItem& item, const Json& payload)
{
    JsonRead::requireObject(payload);
    ActionItem::Changes c;
    auto copied =
        std::make_shared<Json>(item.fields().payload ? *item.fields().payload : Json::object());
    if (!copied->is_object()) {
        *copied = Json::object();
    }
    if (const std::optional<QString> mode = JsonRead::optionalText(payload, "messageMode")) {
        (*copied)["messageMode"] = mode->toStdString();
    }
    c.payload = std::move(copied);
    if (const std::optional<QString> phase = JsonRead::optionalText(payload, "phase")) {
        if (*phase == QLatin1String("options") || *phase == QLatin1String("drafted")) {
            c.phase = phase;
        }
    }
    if (const Json* rung = JsonRead::find(payload, "rung"); rung && rung->is_number()) {
        c.rung = static_cast<qint64>(std::trunc(rung->get<double>()));
    }
    c.situation = JsonRead::optionalText(payload, "situation");
    c.options = ActionQueueLists::options(payload, "options");
    if (const Json* hint = mapAt(payload, "connectHint")) {
        c.connectHint = ActionConnectHint::fromJson(*hint);
    }
    const std::optional<QString> chosen = JsonRead::optionalText(payload, "chosenChannel");
    c.chosenChannel = chosen;
    c.draftSubject = JsonRead::optionalText(payload, "draftSubject");
    c.draft = JsonRead::optionalText(payload, "draftBody");
    std::optional<QString> phone;
    if (const Json* recipient = mapAt(payload, "recipient")) {
        c.recipientName = JsonRead::optionalText(*recipient, "name");
        c.recipientEmail = JsonRead::optionalText(*recipient, "email");
        phone = JsonRead::optionalText(*recipient, "phone");
        c.recipientPhone = phone;
        c.recipientContactId = JsonRead::optionalText(*recipient, "contactId");
        c.recipientSuggestions = ActionQueueLists::suggestions(*recipient, "suggestions", 3);
    } else {
        c.recipientContactId = std::optional<QString>();
        c.recipientSuggestions = std::optional<QList<RecipientSuggestion>>();
    }
    c.missingInfo = JsonRead::optionalText(payload, "missingInfo");
    c.callDispatchAvailable = chosen == QStringLiteral("voice") && isDialablePhone(phone);
    return item.copyWith(c);
}

bool isRetryableCompose(const QString& errorCode)
{
    static const QSet<QString> kFinal{
        QStringLiteral("channel_not_offered"), QStringLiteral("channel_not_supported"),
        QStringLiteral("whatsapp_unavailable"), QStringLiteral("no_recipient_email"),
        QStringLiteral("invalid_phase")};
    return !kFinal.contains(errorCode);
}

QString composeErrorMessage(const QString& errorCode, const QString& reason)
{
    const QString trimmed = reason.trimmed();
    if (!trimmed.isEmpty()) {
        return trimmed;
    }
    if (errorCode == QLatin1String("channel_not_offered") ||
        errorCode == QLatin1String("channel_not_supported")) {
        return QStringLiteral("That option isn't available anymore. Pick another.");
    }
    if (errorCode == QLatin1String("invalid_phase")) {
        return QStringLiteral("This is already being handled. Refresh to see the latest.");
    }
    return QStringLiteral("Something went wrong. Try again.");
}

bool isCallNote(const ActionItem& item)
{
    const std::optional<ActionOption> option = item.chosenOption();
    return option && option->artifactKind == QLatin1String("call_note");
}

bool canPlaceCall(const ActionItem& item)
{
    return isCallNote(item) && item.fields().callDispatchAvailable;
}

std::optional<QString> messageModeOf(const ActionItem& item)
{
    try {
        return item.messageMode();
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

bool isTemplateRequired(const ActionItem& item)
{
    return messageModeOf(item) == QStringLiteral("template-required");
}

QString connectLabel(const QString& channel)
{
    if (channel == QLatin1String("email")) {
        return QStringLiteral("Connect an email account");
    }
    if (channel == QLatin1String("whatsapp")) {
        return QStringLiteral("Connect WhatsApp");
    }
    if (channel == QLatin1String("voice")) {
        return QStringLiteral("Connect a phone line");
    }
    return QStringLiteral("Connect an account");
}

QString rowAge(const std::optional<Timestamp>& source, const Timestamp& now)
{
    if (!source) {
        return {};
    }
    const qint64 seconds = (now.toMicrosSinceEpoch() - source->toMicrosSinceEpoch()) / 1000000;
    if (seconds < 60) {
        return QStringLiteral("now");
    }
    if (seconds < 3600) {
        return QString::number(seconds / 60) + QStringLiteral("m ago");
    }
    if (seconds < 86400) {
        return QString::number(seconds / 3600) + QStringLiteral("h ago");
    }
    return QString::number(seconds / 86400) + QStringLiteral("d ago");
}

QList<ActionItem> pickForOperator(const BulkOperator& op, const QList<ActionItem>& visible,
                                  const QSet<QString>& excluded)
{
    QList<ActionItem> chosen;
    for (const ActionItem& item : visible) {
        const ActionItem::Fields& f = item.fields();
        if (f.phase || !f.primaryAction.bulkEligible || excluded.contains(item.id())) {
            continue;
        }
        if (op.appliesTo != BulkOperatorScope::all) {
            const std::optional<QString> mode = messageModeOf(item);
            if (f.contextStatus != ActionItemContextStatus::sufficient ||
                (mode && *mode != QLatin1String("freeform"))) {
                continue;
            }
        }
        chosen.append(item);
    }
    return chosen;
}

QSet<QString> bulkApprovedIds(const QByteArray& replyBody)
{
    QSet<QString> ids;
    const Json body = Json::parse(replyBody.constData(), replyBody.constData() + replyBody.size(),
                                  nullptr, false);
    const Json* data = body.is_object() ? mapAt(body, "data") : nullptr;
    const Json* list = data ? JsonRead::find(*data, "approvedActionIds") : nullptr;
    if (!list || !list->is_array()) {
        return ids;
    }
    for (const Json& id : *list) {
        ids.insert(JsonRead::textForm(id));
    }
    return ids;
}

BulkToast bulkToast(int failed, int sent)
{
    QStringList parts;
    if (sent > 0) {
        parts.append(QString::number(sent) +
                     (sent == 1 ? QStringLiteral(" reply") : QStringLiteral(" replies")) +
                     QStringLiteral(" sent"));
    }
    if (failed > 0) {
        parts.append(QString::number(failed) + QStringLiteral(" could not be sent"));
    }
    if (parts.isEmpty()) {
        return {};
    }
    BulkToast toast;
    toast.text = parts.join(QStringLiteral(", "));
    toast.kind = sent == 0    ? BulkToast::Kind::error
                 : failed > 0 ? BulkToast::Kind::warning
                              : BulkToast::Kind::success;
    return toast;
}

QString bulkConfirmText(int count)
{
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" draft") : QStringLiteral(" drafts")) +
           QStringLiteral(" ready to send.");
}

std::optional<QString> replyMessage(const QByteArray& replyBody)
{
    const Json body = Json::parse(replyBody.constData(), replyBody.constData() + replyBody.size(),
                                  nullptr, false);
    if (!body.is_object()) {
        return std::nullopt;
    }
    const Json* message = JsonRead::find(body, "message");
    if (!message || !message->is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(message->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace ActionQueueRules
