#include "repositories/brand_kit_repository.h"

#include "repositories/brand_kit_upload_exception.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_conventions.h"
#include "services/net/repository_exception.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QFile>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

// The largest file the service's upload takes (25 MiB), as for chat attachments.
constexpr qint64 kMaxUploadBytes = 26214400;

constexpr RestCall::Origin kBrandKitRepository{lcContent, "BrandKitRepository"};

QString kitPath(const QString& id)
{
    return QStringLiteral("/brand-kits/") + Conventions::pathSegment(id);
}

template <typename T, typename Write>
void putKitValue(Json& body, const char* key, const BrandKitRepository::KitValue<T>& value,
                 Write write)
{
    if (!value.isGiven()) {
        return;
    }
    body[key] = value.isNull() ? Json(nullptr) : write(*value.value());
}

void putText(Json& body, const char* key, const BrandKitRepository::KitValue<QString>& value)
{
    putKitValue(body, key, value, [](const QString& text) { return JsonWrite::text(text); });
}

void putFlag(Json& body, const char* key, const BrandKitRepository::KitValue<bool>& value)
{
    putKitValue(body, key, value, [](bool flag) { return Json(flag); });
}

Json kitBody(const std::optional<QString>& name, const BrandKitRepository::KitFields& f)
{
    Json body = Json::object();
    if (name) {
        body["name"] = JsonWrite::text(*name);
    }
    putFlag(body, "isDefault", f.isDefault);
    putText(body, "logoFileId", f.logoFileId);
    putText(body, "monogramFileId", f.monogramFileId);
    putText(body, "letterheadTemplateFileId", f.letterheadTemplateFileId);
    putText(body, "deckTemplateFileId", f.deckTemplateFileId);
    putText(body, "watermarkFileId", f.watermarkFileId);
    putKitValue(body, "fontFileIds", f.fontFileIds,
                [](const QStringList& ids) { return JsonWrite::textList(ids); });
    putKitValue(body, "brandColors", f.brandColors,
                [](const JsonObject& colors) { return colors.json(); });
    putText(body, "bodyFont", f.bodyFont);
    putText(body, "headingFont", f.headingFont);
    putText(body, "legalFooter", f.legalFooter);
    putText(body, "houseTone", f.houseTone);
    putFlag(body, "fontLicenseAttested", f.fontLicenseAttested);
    putText(body, "designLanguage", f.designLanguage);
    return body;
}

// The body as an object; no body reads as {}. Another body is a reading failure.
Json objectOrEmpty(const Json& body)
{
    if (body.is_null()) {
        return Json::object();
    }
    JsonRead::requireObject(body);
    return body;
}

QList<BrandKit> kitsOf(const Json& body)
{
    QList<BrandKit> kits;
    const std::optional<Json> payload = Conventions::lenientEnvelope(body);
    if (!payload || !payload->is_array()) {
        return kits;
    }
    for (std::size_t i = 0; i < payload->size(); ++i) {
        JsonRead::readNested(QStringLiteral("data[%1]").arg(i).toUtf8().constData(),
                             [&] { kits.append(BrandKit::fromJson((*payload)[i])); });
    }
    return kits;
}

std::optional<BrandKit> defaultKitOf(const Json& body)
{
    if (!Conventions::lenientEnvelope(body)) {
        return std::nullopt;
    }
    const Json* data = JsonRead::lenientObject(body, "data");
    if (!data) {
        return std::nullopt;
    }
    return BrandKit::fromJson(*data);
}

// The kit from "data" when it is not null, else from the body; no success test.
BrandKit savedKitOf(const Json& body)
{
    JsonRead::requireObject(body);
    if (const Json* data = JsonRead::find(body, "data")) {
        return BrandKit::fromJson(*data);
    }
    return BrandKit::fromJson(body);
}

bool deletedIn(const Json& body)
{
    const Json object = objectOrEmpty(body);
    const Json* success = JsonRead::find(object, "success");
    const Json* status = JsonRead::find(object, "status");
    return (success && success->is_boolean() && success->get<bool>()) ||
           (status && status->is_string() && *status == "success");
}

// type "/" subtype, then optional "; name=value" parameters; no control characters.
bool isMediaType(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+(\s*;\s*[A-Za-z0-9!#$&^_.+-]+=("[^"\x00-\x1f]*"|[A-Za-z0-9!#$&^_.+-]+))*$)"));
    return pattern.match(text).hasMatch();
}

std::optional<QString> idOfFirst(const Json& list)
{
    const Json& first = list.front();
    JsonRead::requireObject(first);
    return JsonRead::optionalText(first, "id");
}

std::optional<QString> uploadedIdOf(const Json& body)
{
    if (body.is_object()) {
        const Json* data = JsonRead::find(body, "data");
        if (data && data->is_object()) {
            const Json* successful = JsonRead::find(*data, "successful");
            if (successful && successful->is_array()) {
                if (successful->empty() || !successful->front().is_object()) {
                    return std::nullopt;
                }
                return JsonRead::optionalText(successful->front(), "id");
            }
        }
        if (data && data->is_array() && !data->empty()) {
            return idOfFirst(*data);
        }
    }
    if (body.is_array() && !body.empty()) {
        return idOfFirst(body);
    }
    return std::nullopt;
}

QString uploadFailureMessage(const DioException& error)
{
    if (error.response()) {
        const Json& body = error.response()->data();
        if (body.is_object()) {
            for (const char* key : {"message", "error", "detail"}) {
                if (const Json* value = JsonRead::find(body, key)) {
                    if (const auto text = JsonRead::boundedTextForm(*value)) {
                        return *text;
                    }
                }
            }
        }
    }
    return BrandKitUploadException::kDefaultMessage;
}

QList<MultipartField> uploadForm(const QString& filePath, const QString& fileName,
                                 const QString& contentType)
{
    if (!isMediaType(contentType)) {
        throw RepositoryException(QStringLiteral("Not a media type: ") + contentType);
    }
    QFile file(filePath);
    if (file.exists() && file.size() > kMaxUploadBytes) {
        throw BrandKitUploadException(QStringLiteral("File exceeds 25MB limit"));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw RepositoryException(QStringLiteral("Cannot read the file to upload: ") +
                                  file.errorString());
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw RepositoryException(QStringLiteral("Cannot read the file to upload: ") +
                                  file.errorString());
    }
    return {
        MultipartField{.name = "files",
                       .data = data,
                       .fileName = fileName,
                       .contentType = contentType.toUtf8()},
        MultipartField{.name = "fileType", .data = "DOCUMENT"},
        MultipartField{.name = "metadata", .data = R"({"tags":["brand-kit"]})"},
    };
}

} // namespace

BrandKitRepository::BrandKitRepository(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<QList<BrandKit>> BrandKitRepository::list()
{
    return RestCall::json(*m_client, kBrandKitRepository.repository(QStringLiteral("list error")),
                          HttpRequest::get(QStringLiteral("/brand-kits")), kitsOf);
}

QCoro::Task<std::optional<BrandKit>> BrandKitRepository::getDefault()
{
    return RestCall::json(*m_client,
                          kBrandKitRepository.repository(QStringLiteral("getDefault error")),
                          HttpRequest::get(QStringLiteral("/brand-kits/default")), defaultKitOf,
                          [](const DioException& error) -> std::optional<std::optional<BrandKit>> {
                              if (error.statusCode() == 404) {
                                  return std::optional<BrandKit>();
                              }
                              return std::nullopt;
                          });
}

QCoro::Task<BrandKit> BrandKitRepository::create(QString name, KitFields fields)
{
    return RestCall::json(*m_client, kBrandKitRepository.repository(QStringLiteral("create error")),
                          HttpRequest::post(QStringLiteral("/brand-kits"), kitBody(name, fields)),
                          savedKitOf);
}

QCoro::Task<BrandKit> BrandKitRepository::update(QString id, std::optional<QString> name,
                                                 KitFields fields)
{
    return RestCall::json(
        *m_client, kBrandKitRepository.repository(QStringLiteral("update error")),
        [id, name, fields] { return HttpRequest::patch(kitPath(id), kitBody(name, fields)); },
        savedKitOf);
}

QCoro::Task<BrandKit> BrandKitRepository::create(QString name)
{
    return create(std::move(name), KitFields());
}

QCoro::Task<BrandKit> BrandKitRepository::update(QString id, std::optional<QString> name)
{
    return update(std::move(id), std::move(name), KitFields());
}

QCoro::Task<bool> BrandKitRepository::remove(QString id)
{
    return RestCall::orElse(RestCall::json(
                                *m_client,
                                kBrandKitRepository.repository(QStringLiteral("delete error")),
                                [id] { return HttpRequest::del(kitPath(id)); }, deletedIn),
                            false);
}

QCoro::Task<QString> BrandKitRepository::uploadFile(QString filePath, QString fileName,
                                                    QString contentType)
{
    DioClient& client = *m_client;
    HttpRequest request = HttpRequest::post(QStringLiteral("/upload/multiple"));
    request.multipart = uploadForm(filePath, fileName, contentType);
    std::optional<HttpResponse> response;
    try {
        response = co_await client.request(std::move(request));
    } catch (const DioException& error) {
        throw BrandKitUploadException(uploadFailureMessage(error));
    }
    const std::optional<QString> id = uploadedIdOf(response->data());
    if (!id) {
        throw BrandKitUploadException();
    }
    co_return QString(*id);
}
