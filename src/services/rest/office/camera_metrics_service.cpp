#include "services/rest/office/camera_metrics_service.h"

#include "config/demo_camera_feeds.h"
#include "utils/console.h"
#include "utils/http_access.h"
#include "utils/log_categories.h"

#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <qcorosignal.h>

#include <memory>

namespace {

HttpAccess& cameraMetricsNetwork()
{
    static LazyHttpAccess network;
    return network.get();
}

} // namespace

QCoro::Task<std::optional<CameraLiveMetrics>>
CameraMetricsService::fetch(QString cameraKey, QPointer<QObject> owner, int timeoutMs)
{
    QUrl url(demoMediaHost() + QStringLiteral("/api/metrics"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("camera"), cameraKey);
    url.setQuery(query);
    const HttpOutgoing request{.url = url,
                               .redirects = QNetworkRequest::NoLessSafeRedirectPolicy,
                               .transferTimeout = std::chrono::milliseconds(timeoutMs)};
    std::unique_ptr<HttpReply, void (*)(HttpReply*)> reply(cameraMetricsNetwork().send(request),
                                                           [](HttpReply* r) { r->deleteLater(); });
    if (owner) {
        QObject::connect(owner.data(), &QObject::destroyed, reply.get(), &HttpReply::abort);
    }
    if (!reply->isFinished()) {
        co_await qCoro(reply.get(), &HttpReply::finished);
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        co_return std::nullopt;
    }
    try {
        const nlohmann::ordered_json body =
            nlohmann::ordered_json::parse(reply->readAll().toStdString());
        if (!body.is_object()) {
            co_return std::nullopt;
        }
        co_return CameraLiveMetrics::fromJson(body);
    } catch (const std::exception& error) {
        consolePrint(lcOffice(), QStringLiteral("[CameraMetricsService] Unreadable metrics of ") +
                                     cameraKey + QStringLiteral(": ") +
                                     QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
}
