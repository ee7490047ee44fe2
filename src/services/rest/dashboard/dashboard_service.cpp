#include "services/rest/dashboard/dashboard_service.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

const QString kDashboardServiceTag = QStringLiteral("[DashboardService] ");

std::optional<qint64> dashboardChangeMark(const Json& value)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double whole = std::trunc(value.get<double>());
        if (!std::isfinite(whole) || std::abs(whole) >= 9.2e18) {
            return std::nullopt;
        }
        return qint64(whole);
    }
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : JsonRead::boundedTextForm(value).value_or(QString());
    bool ok = false;
    const qint64 mark = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(mark) : std::nullopt;
}

std::optional<qint64> dashboardMarkOf(const FreshnessBeacon& beacon, const QString& key)
{
    for (const auto& [module, mark] : beacon) {
        if (module == key) {
            return mark;
        }
    }
    return std::nullopt;
}

} // namespace

QStringList computeDirtyModules(const FreshnessBeacon& baseline, const FreshnessBeacon& beacon)
{
    const QString whole = QStringLiteral("*");
    const auto newWhole = dashboardMarkOf(beacon, whole);
    const auto oldWhole = dashboardMarkOf(baseline, whole);
    if (newWhole && (!oldWhole || *oldWhole < *newWhole)) {
        return {whole};
    }
    QStringList dirty;
    for (const auto& [module, mark] : beacon) {
        if (module == whole) {
            continue;
        }
        const auto before = dashboardMarkOf(baseline, module);
        if (!before || *before < mark) {
            dirty.append(module);
        }
    }
    return dirty;
}

LayoutIntro LayoutIntro::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {JsonRead::strictText(json, "title"), JsonRead::strictText(json, "body"),
            JsonRead::optionalText(json, "prefix"), JsonRead::optionalText(json, "example")};
}

LayoutSection LayoutSection::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    LayoutSection section;
    section.module = JsonRead::strictText(json, "module");
    section.shapeId = JsonRead::strictText(json, "shapeId");
    section.title = JsonRead::strictText(json, "title");
    section.size = JsonRead::strictText(json, "size", QStringLiteral("medium"));
    section.data = JsonRead::lenientObjectCopy(json, "data");
    if (!section.data) {
        section.data = std::make_shared<const Json>(Json::object());
    }
    return section;
}

LayoutSnapshot LayoutSnapshot::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    LayoutSnapshot snapshot;
    if (const Json* intro = JsonRead::lenientObject(json, "intro")) {
        JsonRead::readNested("intro", [&] { snapshot.intro = LayoutIntro::fromJson(*intro); });
    }
    (void)JsonRead::optionalText(json, "layoutId");
    if (const Json* subject = JsonRead::lenientObject(json, "subject")) {
        JsonRead::readNested("subject", [&] {
            (void)JsonRead::optionalText(*subject, "id");
            snapshot.subjectName = JsonRead::optionalText(*subject, "name");
        });
    }
    JsonRead::forEachObject(json, "modules", [&](const Json& element) {
        snapshot.sections.append(LayoutSection::fromJson(element));
    });
    return snapshot;
}

QCoro::Task<std::optional<FreshnessBeacon>> DashboardService::getFreshness() const
{
    auto asking = settle([]() -> QCoro::Task<std::optional<FreshnessBeacon>> {
        HttpRequest request = HttpRequest::get(QStringLiteral("/dashboard/freshness"));
        request.setHeader("Accept", "application/json");
        request.suppressErrorToast = true;
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        const Json& body = response.data();
        const Json* data = response.statusCode() == 200 && body.is_object()
                               ? JsonRead::lenientObject(body, "data")
                               : nullptr;
        const Json* changedAt = data ? JsonRead::lenientObject(*data, "changedAt") : nullptr;
        if (!changedAt) {
            consolePrint(lcDash(),
                         kDashboardServiceTag +
                             QStringLiteral("⚠️ Freshness: unexpected response shape"));
            co_return std::nullopt;
        }
        FreshnessBeacon beacon;
        for (const auto& [key, value] : changedAt->items()) {
            if (const auto mark = dashboardChangeMark(value)) {
                beacon.emplace_back(QString::fromStdString(key), *mark);
            }
        }
        co_return beacon;
    });
    Settled<std::optional<FreshnessBeacon>> asked = co_await std::move(asking);
    if (asked.value) {
        co_return std::move(*asked.value);
    }
    try {
        std::rethrow_exception(asked.failure);
    } catch (const DioException& error) {
        consolePrint(lcDash(), kDashboardServiceTag +
                                   QStringLiteral("❌ Freshness network error: ") + error.message());
    } catch (...) {
        consolePrint(lcDash(), kDashboardServiceTag +
                                   QStringLiteral("❌ Freshness unexpected error: ") +
                                   AsyncErrors::describe(asked.failure));
    }
    co_return std::nullopt;
}

QCoro::Task<LayoutSnapshot> DashboardService::getLayout(QString layoutId,
                                                        std::optional<QString> subjectId) const
{
    QString path =
        QStringLiteral("/dashboard/layout/") + RepositoryConventions::pathSegment(layoutId);
    if (subjectId && !subjectId->isEmpty()) {
        path += QStringLiteral("?subjectId=") +
                QString::fromLatin1(QUrl::toPercentEncoding(*subjectId));
    }
    consolePrint(lcDash(), kDashboardServiceTag + QStringLiteral("🔍 Fetching ") + path);
    HttpRequest request = HttpRequest::get(path);
    request.setHeader("Accept", "application/json");
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    if (response.statusCode() != 200 || !response.data().is_object()) {
        throw std::logic_error(QStringLiteral("Layout %1 returned %2")
                                   .arg(layoutId)
                                   .arg(response.statusCode())
                                   .toStdString());
    }
    co_return LayoutSnapshot::fromJson(response.data());
}
