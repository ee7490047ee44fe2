#include "models/decision_draft_payload.h"

#include "models/pending_action_record.h"
#include "utils/contact_validation.h"

namespace DecisionDraftPayload {

namespace {

std::optional<QString> draftRawText(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

QString draftTrimmed(const Json& object, const char* key)
{
    return draftRawText(object, key).value_or(QString()).trimmed();
}

std::optional<QString> draftNonEmpty(const Json& object, const char* key)
{
    const QString text = draftTrimmed(object, key);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

const Json* draftMap(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

const Json* draftList(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

QStringList draftTextItems(const Json& object, const char* key)
{
    QStringList out;
    if (const Json* list = draftList(object, key)) {
        for (const Json& item : *list) {
            if (item.is_string()) {
                out.append(QString::fromStdString(item.get<std::string>()));
            }
        }
    }
    return out;
}

} // namespace

std::optional<QString> Draft::resolvedChannel() const
{
    if (!chosenChannel.isEmpty()) {
        return chosenChannel;
    }
    if (!channel.isEmpty()) {
        return channel;
    }
    return std::nullopt;
}

QStringList Draft::decisionIds() const
{
    QStringList ids;
    if (primaryDecisionId) {
        ids.append(*primaryDecisionId);
    }
    for (const QString& id : contributingDecisionIds) {
        if (!ids.contains(id)) {
            ids.append(id);
        }
    }
    return ids;
}

Draft read(const Json& payload)
{
    Draft d;
    d.phase = draftRawText(payload, "phase");
    d.situation = draftTrimmed(payload, "situation");
    if (const Json* options = draftList(payload, "options")) {
        for (const Json& item : *options) {
            if (item.is_object()) {
                ActionOption option;
                option.channel = draftTrimmed(item, "channel");
                option.artifactKind = draftTrimmed(item, "artifactKind");
                option.label = draftTrimmed(item, "label");
                d.options.append(option);
            }
        }
    }
    if (const Json* hint = draftMap(payload, "connectHint")) {
        d.hasConnectHint = true;
        d.connectRoute = draftTrimmed(*hint, "connectRoute");
    }
    d.draftBody = draftRawText(payload, "draftBody").value_or(QString());
    d.channel = draftTrimmed(payload, "channel");
    d.artifactKind = draftTrimmed(payload, "artifactKind");
    d.chosenChannel = draftTrimmed(payload, "chosenChannel");
    if (const Json* recipient = draftMap(payload, "recipient")) {
        Recipient r;
        r.name = draftNonEmpty(*recipient, "name");
        r.contactId = draftNonEmpty(*recipient, "contactId");
        r.phone = draftTrimmed(*recipient, "phone");
        r.email = draftTrimmed(*recipient, "email");
        if (const Json* suggestions = draftList(*recipient, "suggestions")) {
            for (const Json& item : *suggestions) {
                if (!item.is_object() || r.suggestions.size() >= 3) {
                    continue;
                }
                RecipientSuggestion s;
                s.source = draftTrimmed(item, "source");
                s.label = draftTrimmed(item, "label");
                s.confidence = draftNonEmpty(item, "confidence").value_or(QStringLiteral("low"));
                s.email = draftNonEmpty(item, "email");
                s.phone = draftNonEmpty(item, "phone");
                r.suggestions.append(s);
            }
        }
        d.recipient = r;
    }
    d.missingInfo = draftTrimmed(payload, "missingInfo");
    if (const Json* call = draftMap(payload, "call")) {
        d.call = *call;
    }
    if (const Json* ambiguity = draftMap(payload, "ambiguity")) {
        d.ambiguity =
            Ambiguity{draftTrimmed(*ambiguity, "question"), draftTextItems(*ambiguity, "options")};
    }
    if (const std::optional<QString> primary = draftRawText(payload, "decisionId");
        primary && !primary->trimmed().isEmpty()) {
        d.primaryDecisionId = primary;
    }
    d.contributingDecisionIds = draftTextItems(payload, "contributingDecisionIds");
    return d;
}

std::optional<QString> deriveMissing(const Json& payload)
{
    const Draft d = read(payload);
    if (d.phase != QStringLiteral("drafted") || !d.recipient || !d.recipient->contactId) {
        return std::nullopt;
    }
    if (d.missingInfo == QLatin1String("phone") || d.missingInfo == QLatin1String("email")) {
        return d.missingInfo;
    }
    const QString channel = d.resolvedChannel().value_or(QString());
    if (channel == QLatin1String("voice")) {
        return isDialablePhone(d.recipient->phone)
                   ? std::nullopt
                   : std::optional<QString>(QStringLiteral("phone"));
    }
    if (channel == QLatin1String("whatsapp")) {
        return d.recipient->phone.isEmpty() ? std::optional<QString>(QStringLiteral("phone"))
                                            : std::nullopt;
    }
    if (channel == QLatin1String("email")) {
        return d.recipient->email.isEmpty() ? std::optional<QString>(QStringLiteral("email"))
                                            : std::nullopt;
    }
    return std::nullopt;
}

QString shortId(const QString& id)
{
    return id.size() <= 8 ? id : id.left(8) + QStringLiteral("…");
}

QString decisionLinkLabel(const QString& id, const QMap<QString, QString>& labels)
{
    const QString label = labels.value(id).trimmed();
    return label.isEmpty() ? shortId(id) : label;
}

QMap<QString, QString> decisionLabels(const Json& record)
{
    QMap<QString, QString> out;
    const Json* labels = draftMap(record, "decisionLabels");
    if (!labels) {
        return out;
    }
    for (auto it = labels->begin(); it != labels->end(); ++it) {
        out.insert(QString::fromStdString(it.key()), PendingActionRecord::textForm(it.value()));
    }
    return out;
}

} // namespace DecisionDraftPayload
