#pragma once

#include "models/bound_artifact.h"
#include "services/artifacts/document_format.h"
#include "services/artifacts/write_lease.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <optional>

class DioException;
struct DeckSaveResult;

// A new image or video version saved at the service from an open document.
struct ImageDerivedVersionResult {
    BoundArtifact boundArtifact;
    std::optional<QString> recipeFileId = {};
};

// Background removal answered 502: the service cannot do it right now.
class BackgroundRemovalUnavailableException final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one place where the artifact panel and the studio editors talk to the service about
// documents and write documents to local files. Static operations over the shared HTTP client;
// ids in paths are percent-encoded as one segment each (an unusable id fails unsent). UI
// thread only.
class ArtifactIO final {
public:
    // File names for saving: the title with \ / : * ? " < > | made "_", its own extension
    // replaced by `extension` (exactly as passed), `suffix` before the new extension, then made
    // safe by DownloadFileNames::safeName (a reserved stem such as "CON" gets a "_").
    [[nodiscard]] static QString documentFilenameWithExtension(const QString& title,
                                                               const QString& extension,
                                                               const QString& suffix = {});
    [[nodiscard]] static QString documentFilename(const QString& title, DocumentFormat format);

    // GET of the URL as raw bytes (send time-out 15 s, receive 30 s). The bearer token goes
    // only to the API host (scheme, host and port compared), never when `skipAuth` is set.
    // Fails with a "Fetch failed …" or "Fetch timed out …" text; an empty body fails with
    // "Empty response body for " + URL.
    [[nodiscard]] static QCoro::Task<QByteArray> fetchUrl(QString url, bool skipAuth = false,
                                                          bool suppressErrorToast = false);
    // POST "/conversations/" + id + "/artifacts" with the binding's JSON, quietly. Never fails:
    // a failure is only logged.
    [[nodiscard]] static QCoro::Task<void> bindArtifact(QString conversationId,
                                                        BoundArtifact artifact);
    // DELETE "/conversations/" + id + "/artifacts/" + artifact id, quietly; any 2xx is success.
    // Never fails: a failure is only logged.
    [[nodiscard]] static QCoro::Task<void> unbindArtifact(QString conversationId,
                                                          QString artifactId);
    // GET "/documents/" + id + "/versions": the objects of the list "data". A reply without
    // that list fails with "Version list response missing data.".
    [[nodiscard]] static QCoro::Task<QList<nlohmann::ordered_json>>
    fetchVersionRows(QString artifactId, bool suppressErrorToast = false);
    // The version rows as bound artifacts; any failure is logged and gives an empty list.
    [[nodiscard]] static QCoro::Task<QList<BoundArtifact>> fetchVersions(QString artifactId);

    // POST "/documents/deck/" + id + "/revert/" + version id without a body: the new latest
    // version the service made from the chosen one ("data"). Without "data" it fails with
    // "Revert response missing data."; a failed call with the service's message, else "Could
    // not revert the presentation.". (Defined beside the other deck calls.)
    [[nodiscard]] static QCoro::Task<DeckSaveResult> revertDeck(QString documentId,
                                                                QString versionId);

    // POST "/documents/" + id + "/write-lease". 409: WriteLeaseLockedException with the
    // service's message, else "This document is being edited by someone else."; a reply
    // without a token fails with "Write-lease response missing leaseToken.".
    [[nodiscard]] static QCoro::Task<WriteLease> acquireWriteLease(QString documentId);
    // DELETE "/documents/" + id + "/write-lease" with "X-Lease-Token"; any 2xx is success and
    // every failure is swallowed.
    [[nodiscard]] static QCoro::Task<void> releaseWriteLease(QString documentId,
                                                             QString leaseToken);
    // PUT of a buffer's bytes to its source's save URL with the format's MIME type,
    // "X-Lease-Token" and "X-Expected-Hash" when given. Gives the reply's "data"."contentHash"
    // (none when absent). 409: StaleDocumentException with the service's message, else "This
    // document changed elsewhere. Refresh to see the latest."; other HTTP failures: the
    // service's message, else "Could not save the document.".
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    saveToSource(QString saveUrl, DocumentFormat format, QByteArray bytes,
                 std::optional<QString> expectedHash, std::optional<QString> leaseToken);

    // POST "/documents/" + id + "/derived-version", quietly: "imageBase64", "fileName", then
    // "conversationId", "recipeJson" and the trimmed "summary" when given.
    [[nodiscard]] static QCoro::Task<ImageDerivedVersionResult>
    saveImageDerivedVersion(QByteArray imageBytes, QString documentId, QString fileName,
                            std::optional<QString> conversationId = std::nullopt,
                            std::optional<nlohmann::ordered_json> recipe = std::nullopt,
                            std::optional<QString> summary = std::nullopt);
    // POST "/documents/" + id + "/derived-video-version", quietly: "uploadedFileId",
    // "conversationId" when given, "recipeJson" always, the trimmed "summary" when given.
    [[nodiscard]] static QCoro::Task<ImageDerivedVersionResult>
    saveVideoDerivedVersion(QString documentId, QString uploadedFileId,
                            nlohmann::ordered_json recipe,
                            std::optional<QString> conversationId = std::nullopt,
                            std::optional<QString> summary = std::nullopt);
    // DELETE "/upload/" + id: removes an upload that no document came of. Fails with the
    // client's failure.
    [[nodiscard]] static QCoro::Task<void> deleteUpload(QString uploadedFileId);
    // POST "/media/remove-background-bytes", quietly; the cut-out image as base64.
    [[nodiscard]] static QCoro::Task<QString> removeBackgroundBytes(QString imageBase64);
    // POST "/documents/convert", quietly, as raw bytes: the converted document. Fails with
    // "Conversion failed." or "Conversion returned an empty file.".
    [[nodiscard]] static QCoro::Task<QByteArray> convertMarkdown(QString fileName, QString markdown,
                                                                 QString target);

    // What the platform's save-file dialog needs; the app installs the dialog.
    struct SaveFileRequest {
        QString title;
        QString suggestedName;
        // Without a dot; the only allowed type.
        QString extension;
    };
    // Gives the chosen path, or none when the user cancels.
    using SaveFileDialog = std::function<QCoro::Task<std::optional<QString>>(SaveFileRequest)>;
    static void setSaveFileDialog(SaveFileDialog dialog);
    // The dialog titled "Save document", offering the suggested name made safe
    // (DownloadFileNames::safeName); writes the bytes whole and flushed to the chosen path
    // and gives it; none when cancelled. Without an installed dialog it fails with "Saving to a
    // file isn't available here.".
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    saveRawBytesAs(QByteArray bytes, QString extension, QString suggestedName);
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    saveBytesAs(QByteArray bytes, QString suggestedName, DocumentFormat format);
    // Suggests documentFilenameWithExtension of the document's title and the format's extension.
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    exportLocal(QByteArray bytes, QString title, DocumentFormat format);

    // The failed reply's "message", else "error", when the body is a JSON object holding text.
    [[nodiscard]] static std::optional<QString> serverMessage(const DioException& error);
    // The service's document id in a service URL (host with "morvesta" or "quobel", or
    // "localhost"): the segment after the first "documents" that is not last, unless it is
    // "available".
    [[nodiscard]] static std::optional<QString> idFromServiceDocumentUrl(const QString& url);
    // The last non-empty piece of the URL's path (before "?" or "#"), unchanged; "Document"
    // when there is none.
    [[nodiscard]] static QString titleFromUrl(const QString& url);

    ArtifactIO() = delete;
};
