#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// How a document came to be bound to a conversation. Wire texts "CREATED", "DERIVED",
// "REFERENCED".
enum class BoundArtifactRole {
    // The agent created the document in this conversation.
    Created,
    // Made from another artifact (parentArtifactId).
    Derived,
    // An existing document brought into the conversation.
    Referenced,
};

[[nodiscard]] QString wireText(BoundArtifactRole value);
// "BoundArtifactRole.created".
[[nodiscard]] QString enumText(BoundArtifactRole value);

// A document of the service bound to a conversation. Two bound artifacts are equal when their
// artifact ids are, whatever their other fields.
class BoundArtifact final {
public:
    struct Fields {
        QString artifactId = {};
        // The document's format kind ("markdown", "csv", ...).
        QString kind = {};
        QString fileName = {};
        // One line.
        std::optional<QString> summary = {};
        BoundArtifactRole role = BoundArtifactRole::Referenced;
        // Without it the artifact cannot be opened.
        std::optional<QString> downloadUrl = {};
        std::optional<Timestamp> boundAt = {};
        std::optional<QString> parentArtifactId = {};
        // Content hash of the stored version; the expected hash when an edit is saved back.
        std::optional<QString> fingerprint = {};
    };

    explicit BoundArtifact(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "artifactId" falls back to "id", "downloadUrl" to "url" when absent. A "boundAt" text that
    // does not parse reads as absent; a "boundAt" that is not text fails.
    [[nodiscard]] static BoundArtifact fromJson(const nlohmann::ordered_json& json);
    // "artifactId", "kind", "fileName", "role", then, each only when present, "summary",
    // "downloadUrl", "boundAt", "parentArtifactId", "fingerprint".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // "CREATED" or "DERIVED" in any case give those roles; anything else, absent included,
    // gives Referenced.
    [[nodiscard]] static BoundArtifactRole roleFromString(const std::optional<QString>& text);

    [[nodiscard]] const QString& artifactId() const { return m_f.artifactId; }
    [[nodiscard]] const QString& kind() const { return m_f.kind; }
    [[nodiscard]] const QString& fileName() const { return m_f.fileName; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_f.summary; }
    [[nodiscard]] BoundArtifactRole role() const { return m_f.role; }
    [[nodiscard]] const std::optional<QString>& downloadUrl() const { return m_f.downloadUrl; }
    [[nodiscard]] const std::optional<Timestamp>& boundAt() const { return m_f.boundAt; }
    [[nodiscard]] const std::optional<QString>& parentArtifactId() const
    {
        return m_f.parentArtifactId;
    }
    [[nodiscard]] const std::optional<QString>& fingerprint() const { return m_f.fingerprint; }

    friend bool operator==(const BoundArtifact& a, const BoundArtifact& b)
    {
        return a.m_f.artifactId == b.m_f.artifactId;
    }

private:
    Fields m_f;
};
