#pragma once

#include "models/attachment.h"
#include "models/oauth_connection.h"
#include "models/substep_answer_type.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <optional>

// What an inline card is built from: the beat's ids, its answer type and its inputs.
struct SubstepDescriptor {
    QString moduleId;
    QString substepId;
    SubstepAnswerType answerType = SubstepAnswerType::text;
    // Always an object.
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
};

// What a card hands back; the keys are the card's own.
struct SubstepResult {
    nlohmann::ordered_json editedOutputs = nlohmann::ordered_json::object();
};

// Called once per submission; the walker posts the commit. The card may be deleted inside.
using SubstepCommit = std::function<void(const SubstepResult&)>;

// The calls a card makes through its host (the walker page, given them by its route builder). A
// call left empty fails as the service would.
struct SubstepCalls {
    // Sends a picked file and gives back its record (the second argument reports progress in
    // percent).
    std::function<QCoro::Task<Attachment>(Attachment, std::function<void(int)>)> upload;
    // The user's account connections, as the OAuth card checks them after a connect.
    std::function<QCoro::Task<QList<OAuthConnection>>()> fetchConnections;
};

// Reading the config keys that the cards share.
namespace SubstepConfig {

// The texts of a list under key (other items left out); none when absent or not a list.
[[nodiscard]] QStringList texts(const nlohmann::ordered_json& config, const char* key);
// The text under key, or the fallback.
[[nodiscard]] QString text(const nlohmann::ordered_json& config, const char* key,
                           const QString& fallback = {});
// A number under key, the fraction dropped; none otherwise.
[[nodiscard]] std::optional<qint64> integer(const nlohmann::ordered_json& config, const char* key);

} // namespace SubstepConfig
