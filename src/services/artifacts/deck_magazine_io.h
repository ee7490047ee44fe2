#pragma once

#include "models/deck_magazine_records.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <exception>
#include <optional>

// The service calls of the deck and magazine editors: decks and magazines are edited on the
// service, not in a local buffer. A refusal because the document changed elsewhere (409) raises
// StaleDocumentException; every other failed call raises DeckMagazineError (or its export
// subclasses) with the service's message or a fixed text. Document ids travel as one encoded
// path segment.
class DeckMagazineIO final {
public:
    DeckMagazineIO() = delete;

    // PUT "/documents/deck/" + id with {"docJson": deck}; "X-Expected-Hash" when given.
    [[nodiscard]] static QCoro::Task<DeckSaveResult>
    saveDeck(nlohmann::ordered_json deck, std::optional<QString> expectedHash, QString documentId);
    // POST "/documents/deck/" + id + "/export" without a body; query "format", "scale" when given.
    // 501 raises DeckExportUnavailableException.
    [[nodiscard]] static QCoro::Task<DeckExportResult>
    exportDeck(QString documentId, QString format, std::optional<int> scale = std::nullopt);
    // The object rows of GET "/documents/" + id + "/versions".
    [[nodiscard]] static QCoro::Task<QList<DeckVersion>> listDeckVersions(QString documentId);
    // POST "/documents/magazine/" + id + "/edit" with "operations", then
    // "expectedFingerprint" when given.
    [[nodiscard]] static QCoro::Task<MagazineSaveResult>
    editMagazine(std::optional<QString> expectedFingerprint, QString documentId,
                 QList<nlohmann::ordered_json> operations);
    // POST "/documents/magazine/" + id + "/retheme"; the body holds only what is given.
    [[nodiscard]] static QCoro::Task<MagazineSaveResult>
    rethemeMagazine(QString documentId, std::optional<QString> designLanguage = std::nullopt,
                    std::optional<QString> expectedFingerprint = std::nullopt);
    // POST "/documents/magazine/" + id + "/export" with {"format": "pdf"}: the PDF bytes. Every
    // failure raises MagazineExportUnavailableException.
    [[nodiscard]] static QCoro::Task<QByteArray> exportMagazinePdf(QString documentId);

    // The "message", else "error", text of an error body that is a JSON object, or JSON text
    // of one in bytes (the magazine export's reply is kept as bytes).
    [[nodiscard]] static std::optional<QString> magazineExportServerMessage(const QByteArray& body);
};

// The text the deck and magazine views show for a failed call: the message of a plain error
// raised with one of its own (the errors of these calls and of ArtifactIO::fetchUrl), else the
// friendly text of the failure.
[[nodiscard]] QString deckErrorMessage(const std::exception& error);
