#include "state/duplicate_upload_resolver.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/repository_exception.h"
#include "state/attachment_staging_controller.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QString textOr(const Json& object, const char* key, const QString& fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return fallback;
    }
    return QString::fromStdString(it->get<std::string>());
}

QString documentPath(const QString& id, const char* action)
{
    return QStringLiteral("/documents/") + RepositoryConventions::pathSegment(id) +
           QLatin1Char('/') + QLatin1String(action);
}

} // namespace

QString enumText(DuplicateResolutionChoice value)
{
    switch (value) {
    case DuplicateResolutionChoice::useExisting:
        return QStringLiteral("DuplicateResolutionChoice.useExisting");
    case DuplicateResolutionChoice::addSeparately:
        return QStringLiteral("DuplicateResolutionChoice.addSeparately");
    case DuplicateResolutionChoice::readAgain:
        return QStringLiteral("DuplicateResolutionChoice.readAgain");
    }
    return {};
}

QString choiceLabel(DuplicateResolutionChoice value)
{
    switch (value) {
    case DuplicateResolutionChoice::useExisting:
        return QStringLiteral("Use the one I have");
    case DuplicateResolutionChoice::addSeparately:
        return QStringLiteral("Add it separately");
    case DuplicateResolutionChoice::readAgain:
        return QStringLiteral("Read it again");
    }
    return {};
}

QCoro::Task<void> DuplicateUploadResolver::resolve(Attachment attachment,
                                                   DuplicateResolutionChoice choice,
                                                   AttachmentStagingController* staging)
{
    if (!attachment.duplicateOf()) {
        co_return;
    }
    QPointer<AttachmentStagingController> controller(staging);
    const ExistingDocumentMatch match = *attachment.duplicateOf();
    QString id = match.id();
    QString url = match.fetchUrl();
    QString fileName = match.fileName();
    if (choice == DuplicateResolutionChoice::addSeparately) {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::post(documentPath(match.id(), "clone")));
        const Json& body = response.data();
        const auto data = body.is_object() ? body.find("data") : body.end();
        if (!body.is_object() || data == body.end() || !data->is_object()) {
            throw RepositoryException(QStringLiteral("The copy reply carries no document"));
        }
        id = textOr(*data, "id", id);
        url = textOr(*data, "url", url);
        fileName = textOr(*data, "fileName", fileName);
    } else if (choice == DuplicateResolutionChoice::readAgain) {
        co_await RepositoryConventions::sendIgnoringBody(
            DioClient::instance(), HttpRequest::post(documentPath(match.id(), "reprocess")));
    }
    if (controller) {
        controller->update(attachment.id(),
                           attachment.copyWith({.fileName = fileName,
                                                .id = id,
                                                .uploadProgress = 100,
                                                .uploadStatus = UploadStatus::Success,
                                                .url = url}));
    }
}
