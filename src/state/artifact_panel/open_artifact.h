#pragma once

#include "services/artifacts/document_format.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

class Artifact;
class EditableArtifact;

// The content was read from an address; edits can be written back only when saveUrl is set.
struct UrlSource {
    QString url;
    std::optional<QString> saveUrl = {};
};

// The content was built in memory (a CSV opened from bytes, a live review grid): no address.
struct InlineSource {};

using ArtifactSource = std::variant<UrlSource, InlineSource>;

// The document the artifact panel shows: its identity and provenance around the buffer or
// viewer that holds the content. Built by the panel controller; an artifact swapped in place
// (discarded edits, a new derived version) keeps the id.
struct OpenArtifact {
    // A random version-4 UUID made when the document was opened.
    QString id = {};
    QString title = {};
    std::optional<QString> summary = {};
    ArtifactSource source = InlineSource{};
    std::optional<DocumentFormat> formatHint = {};
    // Null for a document known by its id alone (before its content arrives).
    std::shared_ptr<Artifact> artifact = {};
    std::optional<QString> backendArtifactId = {};
    std::optional<QString> openedFromConversationId = {};
    // The source's address; empty for an inline source. Kept in step with `source`.
    QString url = {};
    // `artifact` when it is an editable buffer, else null. Kept in step with `artifact`.
    std::shared_ptr<EditableArtifact> buffer = {};

    // Sets the artifact and the buffer together.
    void setArtifact(std::shared_ptr<Artifact> value);
    // Sets the source and the url together.
    void setSource(ArtifactSource value);
    // The save URL of a URL source; none otherwise.
    [[nodiscard]] std::optional<QString> saveUrl() const;
    // An editable buffer from an address with a save URL.
    [[nodiscard]] bool canSaveToSource() const;
};
