#include "models/bound_artifact.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

const char* boundArtifactKeyOrFallback(const JsonRead::Json& json, const char* primary,
                                       const char* fallback)
{
    return JsonRead::find(json, primary) ? primary : fallback;
}

} // namespace

QString wireText(BoundArtifactRole value)
{
    switch (value) {
    case BoundArtifactRole::Created:
        return QStringLiteral("CREATED");
    case BoundArtifactRole::Derived:
        return QStringLiteral("DERIVED");
    case BoundArtifactRole::Referenced:
        break;
    }
    return QStringLiteral("REFERENCED");
}

QString enumText(BoundArtifactRole value)
{
    switch (value) {
    case BoundArtifactRole::Created:
        return QStringLiteral("BoundArtifactRole.created");
    case BoundArtifactRole::Derived:
        return QStringLiteral("BoundArtifactRole.derived");
    case BoundArtifactRole::Referenced:
        break;
    }
    return QStringLiteral("BoundArtifactRole.referenced");
}

BoundArtifactRole BoundArtifact::roleFromString(const std::optional<QString>& text)
{
    const QString upper = text.value_or(QString()).toUpper();
    if (upper == u"CREATED") {
        return BoundArtifactRole::Created;
    }
    if (upper == u"DERIVED") {
        return BoundArtifactRole::Derived;
    }
    return BoundArtifactRole::Referenced;
}

BoundArtifact BoundArtifact::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const std::optional<QString> boundAtText = optionalText(json, "boundAt");
    return BoundArtifact({
        .artifactId = strictText(json, boundArtifactKeyOrFallback(json, "artifactId", "id")),
        .kind = strictText(json, "kind"),
        .fileName = strictText(json, "fileName"),
        .summary = optionalText(json, "summary"),
        .role = roleFromString(optionalText(json, "role")),
        .downloadUrl = optionalText(json, boundArtifactKeyOrFallback(json, "downloadUrl", "url")),
        .boundAt = boundAtText ? Timestamp::parseIso8601(*boundAtText) : std::nullopt,
        .parentArtifactId = optionalText(json, "parentArtifactId"),
        .fingerprint = optionalText(json, "fingerprint"),
    });
}

nlohmann::ordered_json BoundArtifact::toJson() const
{
    auto json = nlohmann::ordered_json::object();
    json["artifactId"] = JsonWrite::text(m_f.artifactId);
    json["kind"] = JsonWrite::text(m_f.kind);
    json["fileName"] = JsonWrite::text(m_f.fileName);
    json["role"] = JsonWrite::text(wireText(m_f.role));
    if (m_f.summary) {
        json["summary"] = JsonWrite::text(m_f.summary);
    }
    if (m_f.downloadUrl) {
        json["downloadUrl"] = JsonWrite::text(m_f.downloadUrl);
    }
    if (m_f.boundAt) {
        json["boundAt"] = JsonWrite::time(m_f.boundAt);
    }
    if (m_f.parentArtifactId) {
        json["parentArtifactId"] = JsonWrite::text(m_f.parentArtifactId);
    }
    if (m_f.fingerprint) {
        json["fingerprint"] = JsonWrite::text(m_f.fingerprint);
    }
    return json;
}
