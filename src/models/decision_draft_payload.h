#pragma once

#include "models/widget_action_queue.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The payload of a decision draft as its detail reads it. Every key is optional; a text key
// holding another kind of value, a map key holding no map and a list key holding no list read
// as absent. Texts are trimmed unless said otherwise.
namespace DecisionDraftPayload {

using Json = nlohmann::ordered_json;

struct Recipient {
    std::optional<QString> name;
    std::optional<QString> contactId;
    QString phone;
    QString email;
    // At most three.
    QList<RecipientSuggestion> suggestions;
};

struct Ambiguity {
    QString question;
    QStringList options;
};

struct Draft {
    // As written (untrimmed); absent counts as "drafted".
    std::optional<QString> phase;
    QString situation;
    QList<ActionOption> options;
    bool hasConnectHint = false;
    QString connectRoute;
    // As written (untrimmed).
    QString draftBody;
    QString channel;
    QString artifactKind;
    QString chosenChannel;
    std::optional<Recipient> recipient;
    QString missingInfo;
    std::optional<Json> call;
    std::optional<Ambiguity> ambiguity;
    std::optional<QString> primaryDecisionId;
    QStringList contributingDecisionIds;

    [[nodiscard]] bool isOptionsPhase() const { return phase == QStringLiteral("options"); }
    // The chosen channel, else the draft's channel; none when both are empty.
    [[nodiscard]] std::optional<QString> resolvedChannel() const;
    // The primary decision first, then the contributing ones, without repeats.
    [[nodiscard]] QStringList decisionIds() const;
};

[[nodiscard]] Draft read(const Json& payload);

// The contact detail to ask for before the draft can go out ("phone" or "email"): only in the
// written "drafted" phase and for a recipient with a contact id; the service's "missingInfo"
// first, else what the resolved channel needs.
[[nodiscard]] std::optional<QString> deriveMissing(const Json& payload);

// At most 8 characters, else the first 8 and "…".
[[nodiscard]] QString shortId(const QString& id);
// The trimmed label of the decision, else its short id.
[[nodiscard]] QString decisionLinkLabel(const QString& id, const QMap<QString, QString>& labels);
// Every key and value of "decisionLabels" as text; empty when it is not a map.
[[nodiscard]] QMap<QString, QString> decisionLabels(const Json& record);

} // namespace DecisionDraftPayload
