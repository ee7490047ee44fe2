#include "services/artifacts/artifact_io.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/download_file_names.h"
#include "utils/log_categories.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kArtifactIo{lcArtifacts, "ArtifactIO"};

RestCall::FailureLine artifactIoFailure(const QString& text)
{
    return kArtifactIo.line(text, RestCall::namedText);
}

ArtifactIO::SaveFileDialog& artifactIoSaveDialog()
{
    static ArtifactIO::SaveFileDialog dialog;
    return dialog;
}

int artifactIoPortOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("http") || scheme == QLatin1String("ws") ? 80 : 443);
}

// The service's own address: a relative path, or the API host by scheme, host and port.
bool artifactIoIsApiAddress(const QUrl& target)
{
    if (!target.isValid() || target.scheme().isEmpty()) {
        return true;
    }
    const QUrl base(DioClient::baseUrlFor(MicroserviceHost::api));
    if (base.host().isEmpty()) {
        return false;
    }
    return base.scheme().compare(target.scheme(), Qt::CaseInsensitive) == 0 &&
           base.host().compare(target.host(), Qt::CaseInsensitive) == 0 &&
           artifactIoPortOf(base) == artifactIoPortOf(target);
}

QString artifactIoDocumentPath(const QString& documentId, const QString& tail)
{
    return QStringLiteral("/documents/") + RepositoryConventions::pathSegment(documentId) + tail;
}

const Json* artifactIoMember(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> artifactIoText(const Json& object, const char* key)
{
    const Json* value = artifactIoMember(object, key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

ImageDerivedVersionResult artifactIoReadDerived(const HttpResponse& response)
{
    const Json& body = response.data();
    if (body.is_null() || (body.is_object() && body.empty())) {
        throw std::runtime_error("Save response was empty.");
    }
    const Json* bound = artifactIoMember(body, "boundArtifact");
    if (!bound || bound->is_null()) {
        throw std::runtime_error("Response missing boundArtifact.");
    }
    if (!bound->is_object()) {
        throw std::runtime_error("boundArtifact is not an object.");
    }
    for (const char* key : {"downloadUrl", "recipeFileId"}) {
        const Json* value = artifactIoMember(body, key);
        if (value && !value->is_null() && !value->is_string()) {
            throw std::runtime_error(std::string(key) + " is not text.");
        }
    }
    return {BoundArtifact::fromJson(*bound), artifactIoText(body, "recipeFileId")};
}

// The call's failure as the text the operation reports: the service's message, else `fallback`.
[[noreturn]] void artifactIoRethrow(const DioException& error, const char* fallback)
{
    throw std::runtime_error(
        ArtifactIO::serverMessage(error).value_or(QString::fromUtf8(fallback)).toStdString());
}

// The text of a failed fetch. (Kept out of the coroutine: its conditional temporaries are plain
// code here.)
QString artifactIoFetchFailure(const DioException& error, const QString& url)
{
    const QUrl parsed(url);
    const bool parses = parsed.isValid();
    switch (error.type()) {
    case DioExceptionType::connectionTimeout:
    case DioExceptionType::sendTimeout:
    case DioExceptionType::receiveTimeout:
        return QStringLiteral("Fetch timed out — the storage URL did not respond. URL host: ") +
               (parses ? parsed.host() : QStringLiteral("unknown"));
    default:
        break;
    }
    const QString where = parses ? parsed.host() : QStringLiteral("url");
    if (const auto status = error.statusCode(); status && error.response()) {
        QString text = QStringLiteral("Fetch failed (HTTP ") + QString::number(*status) +
                       QStringLiteral(") for ") + where;
        const QByteArray& body = error.response()->bytes();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(body);
        if (!body.isEmpty() && !decoder.hasError()) {
            text += QStringLiteral(": ") + decoded.left(200);
        }
        return text;
    }
    return QStringLiteral("Fetch failed (") + dioExceptionTypeName(error.type()) +
           QStringLiteral(") for ") + where + QStringLiteral(": ") +
           (error.message().isEmpty() ? QStringLiteral("unknown error") : error.message());
}

} // namespace

QString ArtifactIO::documentFilenameWithExtension(const QString& title, const QString& extension,
                                                  const QString& suffix)
{
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|])"));
    QString safe = title;
    safe.replace(unsafe, QStringLiteral("_"));
    QString stem;
    const QString ending = QLatin1Char('.') + extension.toLower();
    if (safe.toLower().endsWith(ending)) {
        stem = safe.left(safe.size() - ending.size());
    } else {
        const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
        stem = dot > 0 ? safe.left(dot) : safe;
    }
    // The rule every suggested name follows (reserved device stems, invisible and
    // bidirectional characters, trailing dots and spaces).
    return DownloadFileNames::safeName(stem + suffix + QLatin1Char('.') + extension);
}

QString ArtifactIO::documentFilename(const QString& title, DocumentFormat format)
{
    return documentFilenameWithExtension(title, fileExtension(format));
}

QCoro::Task<QByteArray> ArtifactIO::fetchUrl(QString url, bool skipAuth, bool suppressErrorToast)
{
    HttpRequest request = HttpRequest::get(url);
    request.rawResponse = true;
    request.sendTimeout = std::chrono::seconds(15);
    request.receiveTimeout = std::chrono::seconds(30);
    request.skipAuthInterceptor = skipAuth || !artifactIoIsApiAddress(QUrl(url));
    request.suppressErrorToast = suppressErrorToast;
    HttpResponse response;
    try {
        response = co_await DioClient::instance().request(std::move(request));
    } catch (const DioException& error) {
        throw std::runtime_error(artifactIoFetchFailure(error, url).toStdString());
    }
    if (response.bytes().isEmpty()) {
        throw std::runtime_error(("Empty response body for " + url).toStdString());
    }
    co_return response.bytes();
}

QCoro::Task<void> ArtifactIO::bindArtifact(QString conversationId, BoundArtifact artifact)
{
    return RestCall::orNothing(RestCall::reply(
        artifactIoFailure(QStringLiteral("bindArtifact failed (non-fatal): ")),
        [conversationId, artifact] {
            HttpRequest request =
                HttpRequest::post(QStringLiteral("/conversations/") +
                                      RepositoryConventions::pathSegment(conversationId) +
                                      QStringLiteral("/artifacts"),
                                  artifact.toJson());
            request.suppressErrorToast = true;
            return request;
        },
        [](const HttpResponse&) {}));
}

QCoro::Task<void> ArtifactIO::unbindArtifact(QString conversationId, QString artifactId)
{
    return RestCall::orNothing(
        RestCall::send(artifactIoFailure(QStringLiteral("unbindArtifact failed (non-fatal): ")),
                       [conversationId, artifactId] {
                           HttpRequest request =
                               HttpRequest::del(QStringLiteral("/conversations/") +
                                                RepositoryConventions::pathSegment(conversationId) +
                                                QStringLiteral("/artifacts/") +
                                                RepositoryConventions::pathSegment(artifactId));
                           request.suppressErrorToast = true;
                           return request;
                       }));
}

QCoro::Task<QList<Json>> ArtifactIO::fetchVersionRows(QString artifactId, bool suppressErrorToast)
{
    HttpRequest request =
        HttpRequest::get(artifactIoDocumentPath(artifactId, QStringLiteral("/versions")));
    request.suppressErrorToast = suppressErrorToast;
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json* data = artifactIoMember(response.data(), "data");
    if (!data || !data->is_array()) {
        throw std::runtime_error("Version list response missing data.");
    }
    QList<Json> rows;
    for (const Json& item : *data) {
        if (item.is_object()) {
            rows.append(item);
        }
    }
    co_return rows;
}

QCoro::Task<QList<BoundArtifact>> ArtifactIO::fetchVersions(QString artifactId)
{
    return RestCall::orElse(
        RestCall::guarded(artifactIoFailure(QStringLiteral("fetchVersions(") + artifactId +
                                            QStringLiteral(") failed: ")),
                          [artifactId]() -> QCoro::Task<QList<BoundArtifact>> {
                              auto fetching = fetchVersionRows(artifactId, true);
                              const QList<Json> rows = co_await std::move(fetching);
                              QList<BoundArtifact> versions;
                              for (const Json& row : rows) {
                                  versions.append(BoundArtifact::fromJson(row));
                              }
                              co_return versions;
                          }),
        QList<BoundArtifact>());
}

QCoro::Task<WriteLease> ArtifactIO::acquireWriteLease(QString documentId)
{
    HttpRequest request =
        HttpRequest::post(artifactIoDocumentPath(documentId, QStringLiteral("/write-lease")));
    HttpResponse response;
    try {
        response = co_await DioClient::instance().request(std::move(request));
    } catch (const DioException& error) {
        if (error.statusCode() == 409) {
            throw WriteLeaseLockedException(serverMessage(error).value_or(
                QStringLiteral("This document is being edited by someone else.")));
        }
        throw;
    }
    const Json* data = artifactIoMember(response.data(), "data");
    std::optional<QString> token;
    if (data) {
        token = artifactIoText(*data, "leaseToken");
    }
    if (!token) {
        throw std::runtime_error("Write-lease response missing leaseToken.");
    }
    WriteLease lease{*token};
    if (const std::optional<QString> expires = artifactIoText(*data, "expiresAt")) {
        lease.expiresAt = Timestamp::parseIso8601(*expires);
    }
    co_return lease;
}

QCoro::Task<void> ArtifactIO::releaseWriteLease(QString documentId, QString leaseToken)
{
    return RestCall::orNothing(
        RestCall::send(artifactIoFailure(QStringLiteral("releaseWriteLease failed (ignored): ")),
                       [documentId, leaseToken] {
                           HttpRequest request = HttpRequest::del(
                               artifactIoDocumentPath(documentId, QStringLiteral("/write-lease")));
                           request.setHeader("X-Lease-Token", leaseToken.toUtf8());
                           return request;
                       }));
}

QCoro::Task<std::optional<QString>> ArtifactIO::saveToSource(QString saveUrl, DocumentFormat format,
                                                             QByteArray bytes,
                                                             std::optional<QString> expectedHash,
                                                             std::optional<QString> leaseToken)
{
    const QByteArray mime = mimeType(format).toUtf8();
    HttpRequest request;
    request.method = "PUT";
    request.path = saveUrl;
    request.rawBody = bytes;
    request.rawContentType = mime;
    request.setHeader("Content-Type", mime);
    if (leaseToken) {
        request.setHeader("X-Lease-Token", leaseToken->toUtf8());
    }
    if (expectedHash) {
        request.setHeader("X-Expected-Hash", expectedHash->toUtf8());
    }
    HttpResponse response;
    try {
        response = co_await DioClient::instance().request(std::move(request));
    } catch (const DioException& error) {
        if (error.statusCode() == 409) {
            throw StaleDocumentException(serverMessage(error).value_or(
                QStringLiteral("This document changed elsewhere. Refresh to see the latest.")));
        }
        artifactIoRethrow(error, "Could not save the document.");
    }
    const Json* data = artifactIoMember(response.data(), "data");
    std::optional<QString> contentHash;
    if (data) {
        contentHash = artifactIoText(*data, "contentHash");
    }
    co_return contentHash;
}

QCoro::Task<ImageDerivedVersionResult>
ArtifactIO::saveImageDerivedVersion(QByteArray imageBytes, QString documentId, QString fileName,
                                    std::optional<QString> conversationId,
                                    std::optional<Json> recipe, std::optional<QString> summary)
{
    Json body{{"imageBase64", imageBytes.toBase64().toStdString()},
              {"fileName", fileName.toStdString()}};
    if (conversationId) {
        body["conversationId"] = conversationId->toStdString();
    }
    if (recipe) {
        body["recipeJson"] = *recipe;
    }
    if (summary && !summary->trimmed().isEmpty()) {
        body["summary"] = summary->trimmed().toStdString();
    }
    HttpRequest request = HttpRequest::post(
        artifactIoDocumentPath(documentId, QStringLiteral("/derived-version")), body);
    request.suppressErrorToast = true;
    HttpResponse response;
    try {
        response = co_await DioClient::instance().request(std::move(request));
    } catch (const DioException& error) {
        artifactIoRethrow(error, "Could not save this image.");
    }
    co_return artifactIoReadDerived(response);
}

QCoro::Task<ImageDerivedVersionResult>
ArtifactIO::saveVideoDerivedVersion(QString documentId, QString uploadedFileId, Json recipe,
                                    std::optional<QString> conversationId,
                                    std::optional<QString> summary)
{
    Json body{{"uploadedFileId", uploadedFileId.toStdString()}};
    if (conversationId) {
        body["conversationId"] = conversationId->toStdString();
    }
    body["recipeJson"] = std::move(recipe);
    if (summary && !summary->trimmed().isEmpty()) {
        body["summary"] = summary->trimmed().toStdString();
    }
    HttpRequest request = HttpRequest::post(
        artifactIoDocumentPath(documentId, QStringLiteral("/derived-video-version")), body);
    request.suppressErrorToast = true;
    HttpResponse response;
    try {
        response = co_await DioClient::instance().request(std::move(request));
    } catch (const DioException& error) {
        artifactIoRethrow(error, "Could not save this video.");
    }
    co_return artifactIoReadDerived(response);
}

QCoro::Task<void> ArtifactIO::deleteUpload(QString uploadedFileId)
{
    HttpRequest request = HttpRequest::del(QStringLiteral("/upload/") +
                                           RepositoryConventions::pathSegment(uploadedFileId));
    request.suppressErrorToast = true;
    co_await DioClient::instance().request(std::move(request));
}

QCoro::Task<QString> ArtifactIO::removeBackgroundBytes(QString imageBase64)
{
    HttpRequest request = HttpRequest::post(QStringLiteral("/media/remove-background-bytes"),
                                            Json{{"imageBase64", imageBase64.toStdString()}});
    request.suppressErrorToast = true;
    HttpResponse response;
    try {
        response = co_await DioClient::instance().request(std::move(request));
    } catch (const DioException& error) {
        if (error.statusCode() == 502) {
            throw BackgroundRemovalUnavailableException(
                serverMessage(error)
                    .value_or(QStringLiteral(
                        "Could not remove the background right now. Please try again."))
                    .toStdString());
        }
        artifactIoRethrow(error, "Could not remove the background.");
    }
    const Json* data = artifactIoMember(response.data(), "data");
    if (data && !data->is_null() && !data->is_object()) {
        throw std::runtime_error("Background-removal data is not an object.");
    }
    const Json* image = data ? artifactIoMember(*data, "imageBase64") : nullptr;
    if (image && !image->is_null() && !image->is_string()) {
        throw std::runtime_error("Background-removal imageBase64 is not text.");
    }
    if (!image || !image->is_string() || image->get<std::string>().empty()) {
        throw std::runtime_error("Background-removal response was empty.");
    }
    co_return QString::fromStdString(image->get<std::string>());
}

QCoro::Task<QByteArray> ArtifactIO::convertMarkdown(QString fileName, QString markdown,
                                                    QString target)
{
    HttpRequest request = HttpRequest::post(QStringLiteral("/documents/convert"),
                                            Json{{"markdown", markdown.toStdString()},
                                                 {"target", target.toStdString()},
                                                 {"fileName", fileName.toStdString()}});
    request.suppressErrorToast = true;
    request.rawResponse = true;
    request.sendTimeout = std::chrono::seconds(15);
    request.receiveTimeout = std::chrono::seconds(90);
    HttpResponse response;
    try {
        response = co_await DioClient::instance().request(std::move(request));
    } catch (const DioException&) {
        throw std::runtime_error("Conversion failed.");
    }
    if (response.bytes().isEmpty()) {
        throw std::runtime_error("Conversion returned an empty file.");
    }
    co_return QByteArray(response.bytes().constData(), response.bytes().size());
}

void ArtifactIO::setSaveFileDialog(SaveFileDialog dialog)
{
    artifactIoSaveDialog() = std::move(dialog);
}

QCoro::Task<std::optional<QString>> ArtifactIO::saveRawBytesAs(QByteArray bytes, QString extension,
                                                               QString suggestedName)
{
    const SaveFileDialog dialog = artifactIoSaveDialog();
    if (!dialog) {
        throw std::runtime_error("Saving to a file isn't available here.");
    }
    // A named request: a braced temporary inside the awaited call is mishandled by the compiler
    // in use.
    // Every name the dialog is offered passes the download-name rule, whoever made it (a deck
    // export's file name comes from the service).
    const QString offered =
        suggestedName.isEmpty() ? suggestedName : DownloadFileNames::safeName(suggestedName);
    SaveFileRequest request{QStringLiteral("Save document"), offered, extension};
    const std::optional<QString> path = co_await dialog(std::move(request));
    if (!path || path->isEmpty()) {
        co_return std::nullopt;
    }
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error(file.errorString().toStdString());
    }
    co_return path;
}

QCoro::Task<std::optional<QString>> ArtifactIO::saveBytesAs(QByteArray bytes, QString suggestedName,
                                                            DocumentFormat format)
{
    const QString extension = fileExtension(format);
    co_return co_await saveRawBytesAs(std::move(bytes), extension, std::move(suggestedName));
}

QCoro::Task<std::optional<QString>> ArtifactIO::exportLocal(QByteArray bytes, QString title,
                                                            DocumentFormat format)
{
    const QString extension = fileExtension(format);
    const QString name = documentFilenameWithExtension(title, extension);
    co_return co_await saveRawBytesAs(std::move(bytes), extension, name);
}

std::optional<QString> ArtifactIO::serverMessage(const DioException& error)
{
    if (!error.response()) {
        return std::nullopt;
    }
    Json body = error.response()->data();
    if (body.is_null() && !error.response()->bytes().isEmpty()) {
        body = Json::parse(error.response()->bytes().toStdString(), nullptr, false);
    }
    if (!body.is_object()) {
        return std::nullopt;
    }
    if (auto message = artifactIoText(body, "message")) {
        return message;
    }
    return artifactIoText(body, "error");
}

std::optional<QString> ArtifactIO::idFromServiceDocumentUrl(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    const QString host = parsed.host().toLower();
    if (!host.contains(QLatin1String("morvesta")) && !host.contains(QLatin1String("quobel")) &&
        host != QLatin1String("localhost")) {
        return std::nullopt;
    }
    const QStringList segments = parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        if (segments.at(i) == QLatin1String("documents")) {
            const QString& id = segments.at(i + 1);
            if (id == QLatin1String("available")) {
                return std::nullopt;
            }
            return id;
        }
    }
    return std::nullopt;
}

QString ArtifactIO::titleFromUrl(const QString& url)
{
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    static const QRegularExpression slashes(QStringLiteral(R"([/\\])"));
    const qsizetype cut = url.indexOf(queryOrFragment);
    const QString bare = cut < 0 ? url : url.left(cut);
    const QStringList pieces = bare.split(slashes, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("Document") : pieces.last();
}
