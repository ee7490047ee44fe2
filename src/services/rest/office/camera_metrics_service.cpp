#include "services/rest/office/camera_metrics_service.h"

#include "config/demo_camera_feeds.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <qcorosignal.h>

#include <memory>

namespace {

QNetworkAccessManager& cameraMetricsNetwork()
{
    static auto* manager = new QNetworkAccessManager();
    return *manager;
}

} // namespace

QCoro::Task<std::optional<CameraLiveMetrics>>
CameraMetricsService::fetch(QString cameraKey, QPointer<QObject> owner, int timeoutMs)
{
    QUrl url(demoMediaHost() + QStringLiteral("/api/metrics"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("camera"), cameraKey);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        cameraMetricsNetwork().get(request), [](QNetworkReply* r) { r->deleteLater(); });
    if (owner) {
        QObject::connect(owner.data(), &QObject::destroyed, reply.get(), &QNetworkReply::abort);
    }
    if (!reply->isFinished()) {
        co_await qCoro(reply.get(), &QNetworkReply::finished);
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
