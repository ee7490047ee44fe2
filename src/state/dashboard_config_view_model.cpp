#include "state/dashboard_config_view_model.h"

#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QPointer>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {
const QString kPath = QStringLiteral("/dashboard/config");

QList<DashboardConfigViewModel::Customization> readCustomizations(const Json& body)
{
    QList<DashboardConfigViewModel::Customization> entries;
    const Json* list = body.is_object() ? JsonRead::find(body, "customizations") : nullptr;
    if (!list || !list->is_array()) {
        return entries;
    }
    for (const Json& item : *list) {
        if (!item.is_object()) {
            continue;
        }
        const auto shapeId = JsonRead::lenientText(item, "shapeId");
        if (!shapeId || shapeId->isEmpty()) {
            continue;
        }
        DashboardConfigViewModel::Customization entry;
        entry.shapeId = *shapeId;
        const Json* order = JsonRead::find(item, "order");
        entry.order = order && order->is_number() ? static_cast<qint64>(order->get<double>()) : 0;
        entry.hidden = JsonRead::trueOnlyFlag(item, "hidden");
        entry.sticky = JsonRead::trueOnlyFlag(item, "sticky");
        entry.raw = std::make_shared<const Json>(item);
        entries.append(std::move(entry));
    }
    return entries;
}

QString errorText(const std::exception& failure)
{
    const QString text = QString::fromUtf8(failure.what());
    return text.isEmpty() ? QStringLiteral("Couldn't save your dashboard") : text;
}
} // namespace

DashboardConfigViewModel::DashboardConfigViewModel(QObject* parent)
    : QObject(parent)
{
}

DashboardConfigViewModel::~DashboardConfigViewModel() = default;

const DashboardConfigViewModel::Customization*
DashboardConfigViewModel::customizationFor(const QString& shapeId) const
{
    for (const auto& entry : m_customizations) {
        if (entry.shapeId == shapeId) {
            return &entry;
        }
    }
    return nullptr;
}

QCoro::Task<void> DashboardConfigViewModel::load(bool force)
{
    if (m_loading) {
        const SharedResult<void> pending = *m_loading;
        co_await pending.wait();
        co_return;
    }
    if (m_loaded && !force) {
        co_return;
    }
    SharedResult<void> pending;
    m_loading = pending;
    QPointer<DashboardConfigViewModel> self(this);
    co_await fetch();
    if (self) {
        self->m_loading.reset();
    }
    pending.complete();
}

QCoro::Task<void> DashboardConfigViewModel::fetch()
{
    QPointer<DashboardConfigViewModel> self(this);
    try {
        HttpRequest request = HttpRequest::get(kPath);
        request.suppressErrorToast = true;
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        if (!self) {
            co_return;
        }
        adopt(response.data());
        m_loaded = true;
        m_lastError.reset();
    } catch (const std::exception& failure) {
        if (!self) {
            co_return;
        }
        debugPrint(lcDash(), QStringLiteral("[DashboardConfigViewModel] load failed: ") +
                                 QString::fromUtf8(failure.what()));
        m_lastError = errorText(failure);
    }
    Q_EMIT changed();
}

void DashboardConfigViewModel::adopt(const Json& body)
{
    m_canEdit = body.is_object() && JsonRead::trueOnlyFlag(body, "canEdit");
    m_customizations = readCustomizations(body);
}

QCoro::Task<bool> DashboardConfigViewModel::hide(QString shapeId)
{
    QPointer<DashboardConfigViewModel> self(this);
    if (!m_loaded) {
        co_await load();
        if (!self) {
            co_return false;
        }
    }
    if (!customizationFor(shapeId)) {
        co_return false;
    }
    const QList<Customization> previous = m_customizations;
    Json list = Json::array();
    for (auto& entry : m_customizations) {
        if (entry.shapeId == shapeId) {
            entry.hidden = true;
            Json raw = entry.raw ? *entry.raw : Json::object();
            raw["shapeId"] = entry.shapeId.toStdString();
            raw["hidden"] = true;
            entry.raw = std::make_shared<const Json>(raw);
        }
        list.push_back(entry.raw ? *entry.raw : Json::object());
    }
    Q_EMIT changed();
    try {
        HttpRequest request = HttpRequest::patch(kPath, Json{{"customizations", list}});
        request.suppressErrorToast = true;
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        if (!self) {
            co_return true;
        }
        m_customizations = readCustomizations(response.data());
        m_lastError.reset();
        Q_EMIT changed();
        co_return true;
    } catch (const std::exception& failure) {
        if (!self) {
            co_return false;
        }
        m_customizations = previous;
        m_lastError = errorText(failure);
        Q_EMIT changed();
    }
    co_return false;
}
