#include "state/chat/chat_artifact_capture.h"

#include "models/json_object.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QStringList>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<QString> textAt(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (value && value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    return std::nullopt;
}

} // namespace

void ChatArtifactCapture::clearTurn()
{
    m_announcedIds.clear();
    m_preOpenedFileNames.clear();
}

ChatArtifactCapture::Captured ChatArtifactCapture::capture(const Json& event,
                                                           const std::optional<Message>& reply)
{
    const Json* metadata = JsonRead::lenientObject(event, "metadata");
    const Json* topLevel = JsonRead::find(event, "artifacts");
    const Json* inMetadata = metadata ? JsonRead::find(*metadata, "artifacts") : nullptr;
    const Json* breakdown = metadata ? JsonRead::find(*metadata, "toolCallBreakdown") : nullptr;
    const Json* type = metadata ? JsonRead::find(*metadata, "type") : nullptr;
    debugPrint(
        lcStream(),
        QStringLiteral("[ChatService] _captureArtifacts called: metaType=") +
            (type ? JsonRead::boundedTextForm(*type).value_or(QString()) : QStringLiteral("null")) +
            QStringLiteral(" topLevelArtifacts=") + yesNo(topLevel && topLevel->is_array()) +
            QStringLiteral(" metaArtifacts=") + yesNo(inMetadata && inMetadata->is_array()) +
            QStringLiteral(" toolCallBreakdown=") +
            (breakdown ? JsonRead::boundedTextForm(*breakdown).value_or(QString())
                       : QStringLiteral("<none>")));

    const Json* list = nullptr;
    if (topLevel && topLevel->is_array()) {
        list = topLevel;
    } else if (inMetadata && inMetadata->is_array()) {
        list = inMetadata;
    }
    Captured out;
    if (!list || list->empty()) {
        return out;
    }
    QList<BoundArtifact> artifacts;
    for (const auto& item : *list) {
        if (item.is_object()) {
            artifacts.append(BoundArtifact::fromJson(item));
        }
    }
    if (artifacts.isEmpty()) {
        return out;
    }

    if (reply) {
        Json meta = reply->metadata() ? reply->metadata()->json() : Json::object();
        Json bound = Json::array();
        QSet<QString> ids;
        if (const Json* stored = JsonRead::find(meta, "artifacts"); stored && stored->is_array()) {
            for (const auto& entry : *stored) {
                if (entry.is_object()) {
                    bound.push_back(entry);
                    if (const auto id = textAt(entry, "artifactId")) {
                        ids.insert(*id);
                    }
                }
            }
        }
        for (const auto& artifact : artifacts) {
            if (!ids.contains(artifact.artifactId())) {
                ids.insert(artifact.artifactId());
                bound.push_back(artifact.toJson());
            }
        }
        meta["artifacts"] = std::move(bound);
        out.reply = reply->copyWith({.metadata = JsonObject(std::move(meta))});
    }

    QStringList described;
    for (const auto& artifact : artifacts) {
        if (!m_announcedIds.contains(artifact.artifactId())) {
            m_announcedIds.insert(artifact.artifactId());
            out.announced.append(artifact);
            described.append(artifact.kind() + QLatin1Char(':') + artifact.fileName());
        }
    }
    if (!out.announced.isEmpty()) {
        debugPrint(lcStream(), QStringLiteral("[ChatService] artifacts arrived (") +
                                   QString::number(out.announced.size()) +
                                   QStringLiteral(" new): ") +
                                   described.join(QStringLiteral(", ")));
    }
    return out;
}

std::optional<ArtifactPreOpenSignal> ChatArtifactCapture::maybePreOpen(const Json& data,
                                                                       const Json& metadata)
{
    std::optional<QString> status = textAt(data, "status");
    if (!status) {
        status = textAt(metadata, "status");
    }
    if (status && *status != QLatin1String("executing")) {
        return std::nullopt;
    }
    const Json* args = JsonRead::lenientObject(data, "args");
    if (!args) {
        return std::nullopt;
    }
    const auto fileName = textAt(*args, "fileName");
    const auto kind = textAt(*args, "kind");
    if (!fileName || fileName->isEmpty() || !kind || kind->isEmpty()) {
        return std::nullopt;
    }
    if (m_preOpenedFileNames.contains(*fileName)) {
        return std::nullopt;
    }
    m_preOpenedFileNames.insert(*fileName);
    const std::optional<QString> summary = textAt(*args, "summary");
    debugPrint(lcStream(), QStringLiteral("[ChatService] artifact pre-open: fileName=") +
                               *fileName + QStringLiteral(" kind=") + *kind +
                               QStringLiteral(" summary=") +
                               (summary ? QStringLiteral("<set>") : QStringLiteral("<none>")));
    return ArtifactPreOpenSignal{*fileName, *kind, summary};
}
