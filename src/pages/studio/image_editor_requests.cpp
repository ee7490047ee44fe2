// The image editor's answers to its web application's requests: images, background removal,
// canvas assist, the brand kit and fonts. Each request is its own task; every one that carries
// a text "requestId" gets exactly one answer, its reply or "error".
#include "pages/studio/image_editor_page.h"

#include "models/brand_kit.h"
#include "models/document.h"
#include "pages/studio/image_library_picker_dialog.h"
#include "services/artifacts/artifact_io.h"
#include "services/net/translate_error.h"
#include "services/studio/image_editor_support.h"
#include "state/domain_services/document_service.h"
#include "state/studio/image_editor_remote.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QPointer>

#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

std::optional<QString> imageRequestText(const Json& message, const char* key)
{
    const auto found = message.find(key);
    if (found == message.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

std::string imageRequestId(const Json& message)
{
    return message.at("requestId").get<std::string>();
}

// A failure whose text is the page's own, shown through the generic translation.
class ImageRequestFailure final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document with its file's bytes.
struct FetchedImage {
    Document document;
    QByteArray bytes;
};

// The three image reply fields of a document's bytes: the Base64, the detected format and, for
// SVG, the source as text (the editor shows it only as an image).
void addImageFields(Json& reply, const QByteArray& bytes, const Document& document)
{
    reply["imageBase64"] = bytes.toBase64().toStdString();
    const std::optional<QString> format =
        ImageEditorSupport::sniffImageFormat(bytes, document.fileName(), document.mimeType());
    if (format) {
        reply["format"] = format->toStdString();
        if (*format == u"svg") {
            reply["svgSource"] = QString::fromUtf8(bytes).toStdString();
        }
    }
}

} // namespace

QCoro::Task<void> ImageEditorPage::handleArtifactImageRequest(Json message, bool brand)
{
    QPointer self(this);
    const QString requestId = QString::fromStdString(imageRequestId(message));
    const std::optional<QString> id = imageRequestText(message, "id");
    if (!id || id->isEmpty()) {
        sendError(requestId, brand ? QStringLiteral("No brand image was specified.")
                                   : QStringLiteral("No image was specified."));
        co_return;
    }
    auto fetching = settle([documentId = *id]() -> QCoro::Task<FetchedImage> {
        const DocumentService documents;
        const std::optional<Document> document = co_await documents.getDocumentById(documentId);
        if (!document || !document->documentUrl()) {
            throw ImageRequestFailure("The document has no file.");
        }
        QByteArray bytes = co_await ArtifactIO::fetchUrl(*document->documentUrl(), false, true);
        co_return FetchedImage{*document, std::move(bytes)};
    });
    const Settled<FetchedImage> fetched = co_await std::move(fetching);
    if (!self) {
        co_return;
    }
    if (fetched.failure) {
        sendError(requestId, friendlyErrorMessage(fetched.failure,
                                                  brand ? QStringLiteral("load that brand image")
                                                        : QStringLiteral("load that image")));
        co_return;
    }
    const Document& document = fetched.value->document;
    Json reply{{"type", brand ? "brandImage" : "artifactImage"},
               {"requestId", requestId.toStdString()}};
    addImageFields(reply, fetched.value->bytes, document);
    if (brand) {
        // "name" follows "imageBase64".
        Json ordered{{"type", "brandImage"},
                     {"requestId", requestId.toStdString()},
                     {"imageBase64", reply["imageBase64"]},
                     {"name", document.fileName().toStdString()}};
        if (reply.contains("format")) {
            ordered["format"] = reply["format"];
        }
        if (reply.contains("svgSource")) {
            ordered["svgSource"] = reply["svgSource"];
        }
        reply = std::move(ordered);
    }
    sendToEditor(reply);
}

QCoro::Task<void> ImageEditorPage::handleLibraryImageRequest(Json message)
{
    QPointer self(this);
    const QString requestId = QString::fromStdString(imageRequestId(message));
    const std::optional<Document> picked = co_await ImageLibraryPickerDialog::pick(this);
    if (!self) {
        co_return;
    }
    if (!picked) {
        sendError(requestId, QStringLiteral("No image selected."));
        co_return;
    }
    if (!picked->documentUrl()) {
        sendError(requestId, friendlyErrorMessage(ImageRequestFailure("The document has no file."),
                                                  QStringLiteral("load that image")));
        co_return;
    }
    auto fetching =
        settle([url = *picked->documentUrl()] { return ArtifactIO::fetchUrl(url, false, true); });
    const Settled<QByteArray> fetched = co_await std::move(fetching);
    if (!self) {
        co_return;
    }
    if (fetched.failure) {
        sendError(requestId,
                  friendlyErrorMessage(fetched.failure, QStringLiteral("load that image")));
        co_return;
    }
    Json image;
    addImageFields(image, *fetched.value, *picked);
    Json reply{{"type", "libraryImage"},
               {"requestId", requestId.toStdString()},
               {"imageBase64", image["imageBase64"]},
               {"name", picked->fileName().toStdString()},
               {"id", picked->id().toStdString()}};
    if (image.contains("format")) {
        reply["format"] = image["format"];
    }
    if (image.contains("svgSource")) {
        reply["svgSource"] = image["svgSource"];
    }
    sendToEditor(reply);
}

QCoro::Task<void> ImageEditorPage::handleRemoveBackgroundRequest(Json message)
{
    QPointer self(this);
    const QString requestId = QString::fromStdString(imageRequestId(message));
    const std::optional<QString> base64 = imageRequestText(message, "imageBase64");
    if (!base64 || base64->isEmpty()) {
        sendError(requestId, QStringLiteral("No image data to process."));
        co_return;
    }
    auto removing = settle([image = *base64] { return ArtifactIO::removeBackgroundBytes(image); });
    const Settled<QString> removed = co_await std::move(removing);
    if (!self) {
        co_return;
    }
    const std::exception_ptr& failure = removed.failure;
    if (!failure) {
        sendToEditor(Json{{"type", "backgroundRemoved"},
                          {"requestId", requestId.toStdString()},
                          {"imageBase64", removed.value->toStdString()}});
        co_return;
    }
    // A 502 carries a text meant for the user; it is passed on as it is.
    try {
        std::rethrow_exception(failure);
    } catch (const BackgroundRemovalUnavailableException& unavailable) {
        sendError(requestId, QString::fromUtf8(unavailable.what()));
    } catch (...) {
        sendError(requestId,
                  friendlyErrorMessage(failure, QStringLiteral("remove the background")));
    }
}

QCoro::Task<void> ImageEditorPage::handleCanvasAssistRequest(Json message)
{
    const QString requestId = QString::fromStdString(imageRequestId(message));
    const std::optional<QString> ask = imageRequestText(message, "ask");
    if (!ask || ask->trimmed().isEmpty()) {
        sendError(requestId, QStringLiteral("No request was specified."));
        co_return;
    }
    const std::optional<QString> mode = imageRequestText(message, "mode");
    if (!mode || mode->trimmed().isEmpty()) {
        sendError(requestId, QStringLiteral("No assist mode was specified."));
        co_return;
    }
    Json body{{"ask", ask->toStdString()}, {"mode", mode->toStdString()}};
    for (const char* key : {"imageBase64", "recipeSummary"}) {
        if (const auto value = imageRequestText(message, key); value && !value->isEmpty()) {
            body[key] = value->toStdString();
        }
    }
    const RequestOutcome<Json> outcome = co_await m_remote->canvasAssist(std::move(body));
    if (outcome.dropped()) {
        co_return;
    }
    const QString whatFailed = QStringLiteral("generate that");
    if (outcome.failed()) {
        sendError(requestId, friendlyErrorMessage(outcome.error(), whatFailed));
        co_return;
    }
    const Json& answer = outcome.value();
    Json options = Json::array();
    if (answer.is_object()) {
        if (const auto data = answer.find("data"); data != answer.end()) {
            if (!data->is_object()) {
                sendError(
                    requestId,
                    friendlyErrorMessage(
                        ImageRequestFailure("The assist answer has no data object."), whatFailed));
                co_return;
            }
            if (const auto found = data->find("options"); found != data->end()) {
                if (!found->is_array()) {
                    sendError(
                        requestId,
                        friendlyErrorMessage(
                            ImageRequestFailure("The assist options are not a list."), whatFailed));
                    co_return;
                }
                options = *found;
            }
        }
    }
    sendToEditor(Json{
        {"type", "canvasAssist"}, {"requestId", requestId.toStdString()}, {"options", options}});
}

QCoro::Task<std::optional<BrandKit>> ImageEditorPage::findBrandKit()
{
    QPointer self(this);
    std::optional<BrandKit> kit = co_await m_remote->brandKits().getDefault();
    if (kit || !self) {
        co_return kit;
    }
    const QList<BrandKit> kits = co_await m_remote->brandKits().list();
    if (kits.isEmpty()) {
        co_return std::nullopt;
    }
    co_return kits.first();
}

QCoro::Task<std::optional<QString>> ImageEditorPage::brandImageThumbnail(QString fileId)
{
    QPointer self(this);
    if (const auto cached = m_brandThumbnailCache.constFind(fileId);
        cached != m_brandThumbnailCache.constEnd()) {
        co_return *cached;
    }
    try {
        const DocumentService documents;
        const std::optional<Document> document = co_await documents.getDocumentById(fileId);
        if (!document || !document->documentUrl()) {
            co_return std::nullopt;
        }
        QByteArray bytes = co_await ArtifactIO::fetchUrl(*document->documentUrl(), false, true);
        const QByteArray png =
            co_await ImageEditorSupport::downscaleForBrandThumbnailInWorker(std::move(bytes));
        const QString base64 = QString::fromLatin1(png.toBase64());
        if (self) {
            m_brandThumbnailCache.insert(fileId, base64);
        }
        co_return base64;
    } catch (const std::exception& error) {
        consolePrint(lcArtifacts(), QStringLiteral("[image-editor] brand thumbnail failed for ") +
                                        fileId + QStringLiteral(": ") +
                                        QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<void> ImageEditorPage::handleBrandKitRequest(Json message)
{
    QPointer self(this);
    const QString requestId = QString::fromStdString(imageRequestId(message));
    auto finding = settle([this] { return findBrandKit(); });
    const Settled<std::optional<BrandKit>> found = co_await std::move(finding);
    if (!self) {
        co_return;
    }
    if (found.failure) {
        sendError(requestId,
                  friendlyErrorMessage(found.failure, QStringLiteral("load your brand kit")));
        co_return;
    }
    const std::optional<BrandKit>& kit = *found.value;
    Json colors = Json::array();
    Json images = Json::array();
    QList<QString> ids;
    if (kit) {
        if (kit->brandColors()) {
            for (const auto& [name, value] : kit->brandColors()->json().items()) {
                if (!value.is_string()) {
                    continue;
                }
                const QString hex = QString::fromStdString(value.get<std::string>()).trimmed();
                if (!hex.isEmpty()) {
                    colors.push_back(Json{{"hex", hex.toStdString()}, {"name", name}});
                }
            }
        }
        const std::array<std::tuple<const std::optional<QString>*, const char*, const char*>, 3>
            roles{{{&kit->logoFileId(), "Logo", "logo"},
                   {&kit->monogramFileId(), "Monogram", "monogram"},
                   {&kit->watermarkFileId(), "Watermark", "watermark"}}};
        for (const auto& [fileId, name, role] : roles) {
            if (*fileId && !(*fileId)->isEmpty()) {
                images.push_back(
                    Json{{"id", (*fileId)->toStdString()}, {"name", name}, {"role", role}});
                ids.append(**fileId);
            }
        }
    }
    // The thumbnails are made at the same time; the list keeps its order.
    std::vector<QCoro::Task<std::optional<QString>>> thumbnails;
    for (const QString& id : ids) {
        thumbnails.push_back(brandImageThumbnail(id));
    }
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        const std::optional<QString> thumbnail = co_await std::move(thumbnails[i]);
        if (thumbnail) {
            images[i]["thumbnailBase64"] = thumbnail->toStdString();
        }
    }
    if (self) {
        sendToEditor(Json{{"type", "brandKit"},
                          {"requestId", requestId.toStdString()},
                          {"colors", colors},
                          {"images", images}});
    }
}

QCoro::Task<std::optional<Json>> ImageEditorPage::fetchBrandFont(QString fileId,
                                                                 std::optional<QString> body,
                                                                 std::optional<QString> heading)
{
    const DocumentService documents;
    const std::optional<Document> document = co_await documents.getDocumentById(fileId);
    if (!document || !document->documentUrl() || document->fileName().isEmpty()) {
        co_return std::nullopt;
    }
    const std::optional<QString> format =
        ImageEditorSupport::fontFormatFromFileName(document->fileName());
    if (!format) {
        co_return std::nullopt;
    }
    const QByteArray bytes = co_await ArtifactIO::fetchUrl(*document->documentUrl(), false, true);
    co_return Json{
        {"family",
         ImageEditorSupport::resolveFontFamily(document->fileName(), body, heading).toStdString()},
        {"weightLabel", ImageEditorSupport::fontWeightLabel(document->fileName()).toStdString()},
        {"base64", bytes.toBase64().toStdString()},
        {"format", format->toStdString()}};
}

QCoro::Task<void> ImageEditorPage::handleBrandFontsRequest(Json message)
{
    QPointer self(this);
    const QString requestId = QString::fromStdString(imageRequestId(message));
    auto finding = settle([this] { return findBrandKit(); });
    const Settled<std::optional<BrandKit>> found = co_await std::move(finding);
    if (!self) {
        co_return;
    }
    if (found.failure) {
        sendError(requestId,
                  friendlyErrorMessage(found.failure, QStringLiteral("load your brand fonts")));
        co_return;
    }
    const std::optional<BrandKit>& kit = *found.value;
    Json fonts = Json::array();
    const QStringList ids = kit && kit->fontFileIds() ? *kit->fontFileIds() : QStringList();
    const std::optional<QString> body = kit ? kit->bodyFont() : std::nullopt;
    const std::optional<QString> heading = kit ? kit->headingFont() : std::nullopt;
    for (const QString& id : ids) {
        if (const auto cached = m_brandFontCache.constFind(id);
            cached != m_brandFontCache.constEnd()) {
            fonts.push_back(*cached);
            continue;
        }
        try {
            const std::optional<Json> entry = co_await fetchBrandFont(id, body, heading);
            if (!self) {
                co_return;
            }
            if (entry) {
                m_brandFontCache.insert(id, *entry);
                fonts.push_back(*entry);
            }
        } catch (const std::exception& error) {
            consolePrint(lcArtifacts(),
                         QStringLiteral("[image-editor] brand font fetch failed for ") + id +
                             QStringLiteral(": ") + QString::fromUtf8(error.what()));
        }
    }
    if (self) {
        sendToEditor(
            Json{{"type", "brandFonts"}, {"requestId", requestId.toStdString()}, {"fonts", fonts}});
    }
}

QCoro::Task<void> ImageEditorPage::handleFontCatalogRequest(Json message)
{
    const QString requestId = QString::fromStdString(imageRequestId(message));
    const RequestOutcome<Json> outcome = co_await m_remote->fontCatalog();
    if (outcome.dropped()) {
        co_return;
    }
    const QString whatFailed = QStringLiteral("load the font catalog");
    if (outcome.failed()) {
        sendError(requestId, friendlyErrorMessage(outcome.error(), whatFailed));
        co_return;
    }
    const Json& answer = outcome.value();
    Json families = Json::array();
    if (answer.is_object()) {
        const auto data = answer.find("data");
        if (data != answer.end() && !data->is_object()) {
            sendError(requestId, friendlyErrorMessage(
                                     ImageRequestFailure("The font catalogue has no data object."),
                                     whatFailed));
            co_return;
        }
        if (data != answer.end() && data->contains("families")) {
            families = data->at("families");
        } else if (answer.contains("families")) {
            families = answer.at("families");
        }
    }
    sendToEditor(Json{
        {"type", "fontCatalog"}, {"requestId", requestId.toStdString()}, {"families", families}});
}

QCoro::Task<void> ImageEditorPage::handleFontRequest(Json message)
{
    const QString requestId = QString::fromStdString(imageRequestId(message));
    const std::optional<QString> family = imageRequestText(message, "family");
    if (!family || family->trimmed().isEmpty()) {
        sendError(requestId, QStringLiteral("No font family was specified."));
        co_return;
    }
    QString weight = QStringLiteral("400");
    if (const auto found = message.find("weight"); found != message.end() && !found->is_null()) {
        const QString text = found->is_string()
                                 ? QString::fromStdString(found->get<std::string>()).trimmed()
                                 : QString::fromStdString(found->dump()).trimmed();
        if (!text.isEmpty()) {
            weight = text;
        }
    }
    const QString key = *family + QLatin1Char('|') + weight;
    auto answer = [&](const Json& font) {
        sendToEditor(Json{{"type", "fontData"},
                          {"requestId", requestId.toStdString()},
                          {"family", family->toStdString()},
                          {"weight", weight.toStdString()},
                          {"base64", font.at("base64")},
                          {"format", font.at("format")}});
    };
    if (const auto cached = m_fontCache.constFind(key); cached != m_fontCache.constEnd()) {
        answer(*cached);
        co_return;
    }
    const RequestOutcome<Json> outcome = co_await m_remote->font(*family, weight);
    if (outcome.dropped()) {
        co_return;
    }
    const QString whatFailed = QStringLiteral("load that font");
    if (outcome.failed()) {
        sendError(requestId, friendlyErrorMessage(outcome.error(), whatFailed));
        co_return;
    }
    const Json& reply = outcome.value();
    const Json* data = reply.is_object() && reply.contains("data") ? &reply.at("data") : nullptr;
    if (!data || !data->is_object() || !data->contains("base64") ||
        !data->at("base64").is_string() || data->at("base64").get<std::string>().empty() ||
        !data->contains("format") || !data->at("format").is_string()) {
        sendError(requestId, friendlyErrorMessage(
                                 ImageRequestFailure("The font answer has no font."), whatFailed));
        co_return;
    }
    const Json font{{"base64", data->at("base64")}, {"format", data->at("format")}};
    m_fontCache.insert(key, font);
    answer(font);
}
