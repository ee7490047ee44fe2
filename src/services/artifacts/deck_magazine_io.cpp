#include "services/artifacts/deck_magazine_io.h"

#include "services/artifacts/artifact_io.h"
#include "services/artifacts/write_lease.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/translate_error.h"
#include "utils/json_read.h"

#include <QStringDecoder>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

QString deckMagazinePath(const char* kind, const QString& documentId, const QString& tail)
{
    return QStringLiteral("/documents/") + QLatin1String(kind) + QLatin1Char('/') +
           RepositoryConventions::pathSegment(documentId) + tail;
}

// The reply's "data": absent or null raises the text; present but not an object is a type error.
const Json& deckMagazineData(const HttpResponse& response, const char* missing)
{
    const Json* data = JsonRead::find(response.data(), "data");
    if (!data) {
        throw DeckMagazineError(QString::fromUtf8(missing));
    }
    JsonRead::requireObject(*data);
    return *data;
}

// Sends the request; a 409 raises StaleDocumentException with the service's message or
// `stale` (when given), a 501 DeckExportUnavailableException with `unavailable` (when given),
// any other failure of the call DeckMagazineError with the service's message or `fallback`.
QCoro::Task<HttpResponse> deckMagazineSend(HttpRequest request, QString fallback, QString stale,
                                           QString unavailable)
{
    std::optional<int> status;
    std::optional<QString> message;
    try {
        HttpResponse response = co_await DioClient::instance().request(std::move(request));
        co_return response;
    } catch (const DioException& error) {
        status = error.statusCode();
        message = ArtifactIO::serverMessage(error);
    }
    if (status == 409 && !stale.isEmpty()) {
        throw StaleDocumentException(message.value_or(stale));
    }
    if (status == 501 && !unavailable.isEmpty()) {
        throw DeckExportUnavailableException(message.value_or(unavailable));
    }
    throw DeckMagazineError(message.value_or(fallback));
}

const QString kDeckMagazineIssueStale =
    QStringLiteral("This issue changed elsewhere. Reload to get the latest version.");

} // namespace

QCoro::Task<DeckSaveResult> DeckMagazineIO::saveDeck(nlohmann::ordered_json deck,
                                                     std::optional<QString> expectedHash,
                                                     QString documentId)
{
    Json body = Json::object();
    body["docJson"] = std::move(deck);
    HttpRequest request =
        HttpRequest::put(deckMagazinePath("deck", documentId, QString()), std::move(body));
    if (expectedHash) {
        request.setHeader("X-Expected-Hash", expectedHash->toUtf8());
    }
    const HttpResponse response = co_await deckMagazineSend(
        std::move(request), QStringLiteral("Could not save the presentation."),
        QStringLiteral("This presentation changed elsewhere. Reload to get the latest version."),
        QString());
    co_return DeckSaveResult::fromJson(deckMagazineData(response, "Save response missing data."));
}

QCoro::Task<DeckExportResult> DeckMagazineIO::exportDeck(QString documentId, QString format,
                                                         std::optional<int> scale)
{
    HttpRequest request =
        HttpRequest::post(deckMagazinePath("deck", documentId, QStringLiteral("/export")));
    request.query.append({QStringLiteral("format"), format});
    if (scale) {
        request.query.append({QStringLiteral("scale"), QString::number(*scale)});
    }
    const HttpResponse response = co_await deckMagazineSend(
        std::move(request), QStringLiteral("Could not export the presentation."), QString(),
        QStringLiteral("That export format is not available right now."));
    co_return DeckExportResult::fromJson(
        deckMagazineData(response, "Export response missing data."));
}

QCoro::Task<QList<DeckVersion>> DeckMagazineIO::listDeckVersions(QString documentId)
{
    QList<Json> rows;
    std::optional<QString> message;
    bool failed = false;
    try {
        rows = co_await ArtifactIO::fetchVersionRows(documentId, false);
    } catch (const DioException& error) {
        failed = true;
        message = ArtifactIO::serverMessage(error);
    }
    if (failed) {
        throw DeckMagazineError(
            message.value_or(QStringLiteral("Could not load version history.")));
    }
    QList<DeckVersion> versions;
    for (const Json& row : rows) {
        versions.append(DeckVersion::fromJson(row));
    }
    co_return versions;
}

QCoro::Task<DeckSaveResult> ArtifactIO::revertDeck(QString documentId, QString versionId)
{
    HttpRequest request = HttpRequest::post(deckMagazinePath(
        "deck", documentId,
        QStringLiteral("/revert/") + RepositoryConventions::pathSegment(versionId)));
    const HttpResponse response = co_await deckMagazineSend(
        std::move(request), QStringLiteral("Could not revert the presentation."), QString(),
        QString());
    co_return DeckSaveResult::fromJson(deckMagazineData(response, "Revert response missing data."));
}

QCoro::Task<MagazineSaveResult>
DeckMagazineIO::editMagazine(std::optional<QString> expectedFingerprint, QString documentId,
                             QList<nlohmann::ordered_json> operations)
{
    Json list = Json::array();
    for (Json& operation : operations) {
        list.push_back(std::move(operation));
    }
    Json body = Json::object();
    body["operations"] = std::move(list);
    if (expectedFingerprint) {
        body["expectedFingerprint"] = JsonWrite::text(*expectedFingerprint);
    }
    HttpRequest request = HttpRequest::post(
        deckMagazinePath("magazine", documentId, QStringLiteral("/edit")), std::move(body));
    const HttpResponse response =
        co_await deckMagazineSend(std::move(request), QStringLiteral("Could not save that change."),
                                  kDeckMagazineIssueStale, QString());
    co_return MagazineSaveResult::fromJson(
        deckMagazineData(response, "Edit response missing data."));
}

QCoro::Task<MagazineSaveResult>
DeckMagazineIO::rethemeMagazine(QString documentId, std::optional<QString> designLanguage,
                                std::optional<QString> expectedFingerprint)
{
    Json body = Json::object();
    if (designLanguage) {
        body["designLanguage"] = JsonWrite::text(*designLanguage);
    }
    if (expectedFingerprint) {
        body["expectedFingerprint"] = JsonWrite::text(*expectedFingerprint);
    }
    HttpRequest request = HttpRequest::post(
        deckMagazinePath("magazine", documentId, QStringLiteral("/retheme")), std::move(body));
    const HttpResponse response = co_await deckMagazineSend(
        std::move(request), QStringLiteral("Could not re-theme this issue."),
        kDeckMagazineIssueStale, QString());
    co_return MagazineSaveResult::fromJson(
        deckMagazineData(response, "Retheme response missing data."));
}

QCoro::Task<QByteArray> DeckMagazineIO::exportMagazinePdf(QString documentId)
{
    std::optional<QString> message;
    try {
        Json body = Json::object();
        body["format"] = "pdf";
        HttpRequest request = HttpRequest::post(
            deckMagazinePath("magazine", documentId, QStringLiteral("/export")), std::move(body));
        request.rawResponse = true;
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        co_return response.bytes();
    } catch (const DioException& error) {
        if (error.response()) {
            message = magazineExportServerMessage(error.response()->bytes());
        }
    } catch (const std::exception&) {
    }
    throw MagazineExportUnavailableException(message.value_or(
        QStringLiteral("This issue can't be exported to PDF right now. Try again in a moment.")));
}

std::optional<QString> DeckMagazineIO::magazineExportServerMessage(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    const std::optional<Json> parsed = JsonRead::parse(text);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    if (const auto message = JsonRead::lenientText(*parsed, "message")) {
        return message;
    }
    return JsonRead::lenientText(*parsed, "error");
}

QString deckErrorMessage(const std::exception& error)
{
    if (dynamic_cast<const std::runtime_error*>(&error) != nullptr) {
        const QString text = QString::fromUtf8(error.what());
        if (!text.isEmpty()) {
            return text;
        }
    }
    return friendlyErrorMessage(error);
}
