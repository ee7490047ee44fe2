#include "local-service/store_router.h"

#include <QUrl>

#include <set>

namespace {

std::vector<QString> segmentsOf(const QString& path)
{
    std::vector<QString> segments;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        segments.push_back(part);
    }
    return segments;
}

} // namespace

std::string StoreRouter::Call::param(const std::string& name) const
{
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second.toStdString();
}

QString StoreRouter::Call::query(const QString& key) const
{
    return request.query.queryItemValue(key, QUrl::FullyDecoded);
}

StoreRouter::Json StoreRouter::Call::body() const
{
    const Json parsed =
        Json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

void StoreRouter::on(const QByteArray& method, const QString& pattern, Handler handler,
                     Accepts accepts)
{
    m_routes.push_back(Route{method, segmentsOf(pattern), std::move(handler), std::move(accepts)});
}

void StoreRouter::onRecord(const QByteArray& method, const QString& pattern,
                           RecordCollection& records, const std::string& what,
                           RecordHandler handler)
{
    on(
        method, pattern,
        [&records, what, handler = std::move(handler)](const Call& call) {
            Json* record = records.find(call.param("id"));
            return record ? handler(call, *record) : notFound(what);
        },
        [&records](const Call& call) { return records.knows(call.param("id")); });
}

const StoreRouter::Route* StoreRouter::match(const FakeService::RecordedRequest& request,
                                             std::map<std::string, QString>& params) const
{
    const std::vector<QString> segments = segmentsOf(request.path);
    for (const Route& route : m_routes) {
        if (route.method != request.method || route.segments.size() != segments.size()) {
            continue;
        }
        std::map<std::string, QString> found;
        bool fits = true;
        for (std::size_t i = 0; i < segments.size() && fits; ++i) {
            const QString& wanted = route.segments[i];
            if (wanted.startsWith(QLatin1Char(':'))) {
                found[wanted.mid(1).toStdString()] =
                    QUrl::fromPercentEncoding(segments[i].toUtf8());
            } else {
                fits = wanted == segments[i];
            }
        }
        if (fits && (!route.accepts || route.accepts(Call{request, found}))) {
            params = std::move(found);
            return &route;
        }
    }
    return nullptr;
}

void StoreRouter::install(FakeService& service)
{
    std::set<QByteArray> methods;
    for (const Route& route : m_routes) {
        methods.insert(route.method);
    }
    for (const QByteArray& method : methods) {
        service.onWhen(
            method, QStringLiteral("/*"),
            [this](const FakeService::RecordedRequest& request) {
                std::map<std::string, QString> params;
                return match(request, params) != nullptr;
            },
            [this](const FakeService::RecordedRequest& request) {
                std::map<std::string, QString> params;
                const Route* route = match(request, params);
                return route ? route->handler(Call{request, std::move(params)}) : notFound("Route");
            });
    }
}

FakeService::Reply StoreRouter::success(Json data)
{
    return FakeService::Reply::json(Json{{"status", "success"}, {"data", std::move(data)}});
}

FakeService::Reply StoreRouter::done()
{
    return FakeService::Reply::json(Json{{"status", "success"}});
}

FakeService::Reply StoreRouter::notFound(const std::string& what)
{
    return FakeService::Reply::json(
        Json{{"status", "error"}, {"statusCode", 404}, {"message", what + " not found"}}, 404);
}
