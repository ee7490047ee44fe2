#include "models/operates_candidates.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QList<OperatesCandidate> readCandidates(const Json& json)
{
    constexpr char kKey[] = "candidates";
    QList<OperatesCandidate> candidates;
    const Json* list = JsonRead::find(json, kKey);
    if (!list) {
        return candidates;
    }
    if (!list->is_array()) {
        throw JsonReadError(
            JsonReadError::Kind::Type, QString::fromLatin1(kKey),
            QStringLiteral("expected a list, found %1").arg(JsonRead::typeName(*list)));
    }
    qsizetype index = 0;
    for (const Json& element : *list) {
        if (element.is_object()) {
            try {
                candidates.append(OperatesCandidate::fromJson(element));
            } catch (const JsonReadError& e) {
                throw e.nestedIn(QStringLiteral("%1[%2]").arg(QLatin1String(kKey)).arg(index));
            }
        }
        ++index;
    }
    return candidates;
}

} // namespace

OperatesCandidates OperatesCandidates::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    (void)optionalText(json, "country");
    (void)optionalText(json, "level");
    return OperatesCandidates({
        .hintedCategory = strictText(json, "category_hint", QStringLiteral("OTHER")),
        .candidateDiscovery = strictText(json, "discovery_mode", QStringLiteral("DISCOVERED")),
        .state = optionalText(json, "state"),
        .candidates = readCandidates(json),
    });
}

bool OperatesCandidates::isCanonical() const
{
    return m_f.candidateDiscovery == u"CANONICAL_PICKER";
}
