#include "state/magazine_spec_loader.h"

#include "models/deck_magazine_records.h"
#include "services/artifacts/artifact_io.h"
#include "state/domain_services/document_service.h"
#include "utils/json_read.h"

#include <QStringDecoder>

QCoro::Task<nlohmann::ordered_json> MagazineSpecLoader::fetchMagazineSpec(QString documentId)
{
    const DocumentService documents;
    const std::optional<Document> issue = co_await documents.getDocumentById(documentId);
    std::optional<QString> specFileId;
    if (issue && issue->metadata()) {
        specFileId = JsonRead::optionalText(issue->metadata()->json(), "specFileId");
    }
    if (!specFileId || specFileId->isEmpty()) {
        throw DeckMagazineError(QStringLiteral("Couldn't find this issue's editable content."));
    }
    const std::optional<Document> spec = co_await documents.getDocumentById(*specFileId);
    if (!spec || !spec->documentUrl() || spec->documentUrl()->isEmpty()) {
        throw DeckMagazineError(QStringLiteral("Couldn't load this issue's editable content."));
    }
    const QByteArray bytes = co_await ArtifactIO::fetchUrl(*spec->documentUrl(), true, true);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    const std::optional<nlohmann::ordered_json> parsed =
        decoder.hasError() ? std::nullopt : JsonRead::parse(text);
    if (!parsed || !parsed->is_object()) {
        throw DeckMagazineError(QStringLiteral("This issue's saved content looks corrupted."));
    }
    co_return *parsed;
}
