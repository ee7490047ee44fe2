#include "state/studio/image_editor_remote.h"

#include "services/net/dio_client.h"

#include <chrono>

ImageEditorRemote::ImageEditorRemote(DioClient& client)
    : m_client(client)
    , m_brandKits(client)
{
}

QCoro::Task<RequestOutcome<ImageEditorRemote::Json>> ImageEditorRemote::canvasAssist(Json body)
{
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/media/canvas-assist"), std::move(body));
    request.receiveTimeout = std::chrono::seconds(300);
    return send(std::move(request));
}

QCoro::Task<RequestOutcome<ImageEditorRemote::Json>> ImageEditorRemote::fontCatalog()
{
    return send(HttpRequest::get(QStringLiteral("/fonts/catalog")));
}

QCoro::Task<RequestOutcome<ImageEditorRemote::Json>> ImageEditorRemote::font(QString family,
                                                                             QString weight)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/fonts/font"));
    request.query = {{QStringLiteral("family"), std::move(family)},
                     {QStringLiteral("weight"), std::move(weight)}};
    return send(std::move(request));
}

QCoro::Task<RequestOutcome<ImageEditorRemote::Json>> ImageEditorRemote::send(HttpRequest request)
{
    request.suppressErrorToast = true;
    DioClient* client = &m_client;
    return m_requests.run([client, request = std::move(request)]() mutable -> QCoro::Task<Json> {
        return [](DioClient* client, HttpRequest request) -> QCoro::Task<Json> {
            const HttpResponse response = co_await client->request(std::move(request));
            co_return response.data();
        }(client, std::move(request));
    });
}
