#include "services/widget_orchestrator.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "services/widget_failure_bus.h"
#include "services/widget_provider.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/sse_reader.h"

#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {
// The dashboard's event stream is read whole, so its size is capped: well above the reader's
// line cap, so that a few lines at that cap still fit.
constexpr qint64 kWidgetStreamMaxReplyBytes = 64 * 1024 * 1024;

HttpRequest streamRequest(QString path)
{
    HttpRequest request = HttpRequest::get(std::move(path));
    request.setHeader("Accept", "text/event-stream");
    request.setHeader("Cache-Control", "no-cache");
    request.suppressErrorToast = true;
    request.rawResponse = true;
    request.maxReplyBytes = kWidgetStreamMaxReplyBytes;
    return request;
}
} // namespace

WidgetOrchestrator::WidgetOrchestrator(QObject* parent)
    : QObject(parent)
    , m_freshness(new QTimer(this))
{
    m_freshness->setInterval(kFreshnessIntervalMs);
    connect(m_freshness, &QTimer::timeout, this, [this] {
        if (!m_fetching) {
            runBackgroundFetch(false);
        }
    });
}

WidgetOrchestrator::~WidgetOrchestrator() = default;

QCoro::Task<void> WidgetOrchestrator::initialize()
{
    if (m_initialized) {
        co_return;
    }
    m_initialized = true;
}

void WidgetOrchestrator::registerProvider(std::shared_ptr<WidgetProvider> provider)
{
    if (!provider) {
        debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Ignored an empty provider"));
        return;
    }
    const QString id = provider->moduleId();
    const bool known = std::any_of(m_providers.cbegin(), m_providers.cend(),
                                   [&id](const auto& p) { return p->moduleId() == id; });
    if (known) {
        return;
    }
    // After every provider of the same or a higher priority.
    const auto at = std::upper_bound(
        m_providers.begin(), m_providers.end(), provider->priority(),
        [](int priority, const auto& existing) { return priority > existing->priority(); });
    m_providers.insert(at, std::move(provider));
}

void WidgetOrchestrator::setScope(std::optional<QString> subjectId)
{
    if (subjectId == m_scope) {
        return;
    }
    const auto text = [](const std::optional<QString>& scope) {
        return scope ? *scope : QStringLiteral("null");
    };
    debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Scope change: ") + text(m_scope) +
                             QStringLiteral(" → ") + text(subjectId));
    m_scope = std::move(subjectId);
    Q_EMIT scopeChanged();
}

QCoro::Task<void> WidgetOrchestrator::resetForTeamSwitch()
{
    m_scope.reset();
    m_initialized = false;
    m_moduleOrder.clear();
    m_modules.clear();
    m_dismissed.clear();
    m_lastError.reset();
    debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Reset for team switch"));
    co_return;
}

QCoro::Task<QList<HomeWidget>> WidgetOrchestrator::getAllWidgets(GetAllWidgetsOptions options)
{
    QPointer<WidgetOrchestrator> self(this);
    co_await initialize();
    if (!self) {
        co_return QList<HomeWidget>();
    }
    QList<HomeWidget> cards;
    for (const QString& moduleId : std::as_const(m_moduleOrder)) {
        const Module& module = m_modules[moduleId];
        const auto dismissed = m_dismissed.constFind(moduleId);
        if (dismissed != m_dismissed.cend() && *dismissed == module.hash) {
            continue;
        }
        cards.append(HomeWidget::fromModuleData(moduleId, module.data ? *module.data : Json()));
    }
    if (!options.skipBackgroundFetch && !m_fetching) {
        runBackgroundFetch(options.forceRefresh || options.fullRefresh);
    }
    co_return cards;
}

void WidgetOrchestrator::addUpdateListener(const QObject* owner, std::function<void()> callback)
{
    for (auto& listener : m_listeners) {
        if (listener.first == owner) {
            listener.second = std::move(callback);
            return;
        }
    }
    m_listeners.append({owner, std::move(callback)});
}

void WidgetOrchestrator::removeUpdateListener(const QObject* owner)
{
    m_listeners.removeIf([owner](const auto& listener) { return listener.first == owner; });
}

bool WidgetOrchestrator::hasUpdateListener(const QObject* owner) const
{
    return std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                       [owner](const auto& listener) { return listener.first == owner; });
}

void WidgetOrchestrator::notifyListeners()
{
    // A copy: a listener may remove itself or others.
    const auto listeners = m_listeners;
    for (const auto& listener : listeners) {
        if (hasUpdateListener(listener.first) && listener.second) {
            listener.second();
        }
    }
}

QString WidgetOrchestrator::scopeQuery(const QString& key) const
{
    if (!m_scope || m_scope->isEmpty()) {
        return {};
    }
    return key + QLatin1Char('=') + *m_scope;
}

QCoro::Task<void> WidgetOrchestrator::runBackgroundFetch(bool full)
{
    QPointer<WidgetOrchestrator> self(this);
    m_fetching = true;
    notifyListeners();
    QStringList query;
    if (full) {
        query.append(QStringLiteral("full=true"));
    }
    if (const QString scope = scopeQuery(QStringLiteral("subject_id")); !scope.isEmpty()) {
        query.append(scope);
    }
    QString path = QStringLiteral("/dashboard/stream");
    if (!query.isEmpty()) {
        path += QLatin1Char('?') + query.join(QLatin1Char('&'));
    }
    std::optional<QString> error;
    QByteArray body;
    try {
        HttpRequest request = streamRequest(path);
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        body = response.bytes();
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!self) {
        co_return;
    }
    if (!error) {
        error = applyEvents(body, false);
    }
    if (error) {
        debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Background fetch failed: ") +
                                 *error);
    }
    m_lastError = error;
    m_fetching = false;
    notifyListeners();
}

std::optional<QString> WidgetOrchestrator::applyEvents(const QByteArray& body,
                                                      bool firstUpdateOnly)
{
    SseReader reader;
    const QList<SseEvent> events = reader.feed(body);
    const std::optional<QString> error = reader.error();
    reader.finish();
    for (const SseEvent& event : events) {
        // Reading stops at "complete" (and at the first module of a refresh): what a broken
        // rest of the body holds is never reached.
        if (event.event == QLatin1String("complete")) {
            return std::nullopt;
        }
        const bool update = event.event == QLatin1String("module-update");
        if (!update && event.event != QLatin1String("module-error")) {
            continue;
        }
        const Json data = Json::parse(event.data.toStdString(), nullptr, false);
        // Copying a value nested past the limit would exhaust the stack.
        if (!JsonRead::nestsWithin(data)) {
            debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Event nested too deeply"));
            continue;
        }
        if (!update) {
            if (!data.is_object()) {
                continue;
            }
            WidgetFailure failure;
            failure.moduleId = JsonRead::lenientText(data, "moduleId").value_or(QString());
            failure.shapeId = JsonRead::lenientText(data, "shapeId");
            failure.title = JsonRead::lenientText(data, "title");
            failure.message = JsonRead::lenientText(data, "message").value_or(QString());
            WidgetFailureBus::instance().announce(failure);
            if (firstUpdateOnly) {
                return std::nullopt;
            }
            continue;
        }
        if (applyModuleUpdate(data)) {
            notifyListeners();
            if (firstUpdateOnly) {
                return std::nullopt;
            }
        }
    }
    return error;
}

bool WidgetOrchestrator::applyModuleUpdate(const Json& update)
{
    if (!update.is_object()) {
        debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Unreadable module-update"));
        return false;
    }
    const auto moduleId = JsonRead::lenientText(update, "module");
    const Json* data = JsonRead::find(update, "data");
    if (!moduleId || moduleId->isEmpty() || !data || !data->is_object()) {
        debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Unreadable module-update"));
        return false;
    }
    setModuleDataForTesting(*moduleId, *data,
                            JsonRead::lenientText(update, "hash").value_or(QString()),
                            JsonRead::lenientText(update, "shapeId"));
    return true;
}

void WidgetOrchestrator::setModuleDataForTesting(const QString& moduleId, const Json& data,
                                                 const QString& hash,
                                                 const std::optional<QString>& shapeId)
{
    if (!m_modules.contains(moduleId)) {
        m_moduleOrder.append(moduleId);
    }
    m_modules.insert(moduleId, Module{shapeId, std::make_shared<const Json>(data), hash});
}

void WidgetOrchestrator::startFreshnessWatch()
{
    ++m_watchCount;
    if (!m_freshness->isActive()) {
        m_freshness->start();
    }
}

void WidgetOrchestrator::stopFreshnessWatch()
{
    m_watchCount = std::max(0, m_watchCount - 1);
    if (m_watchCount == 0) {
        m_freshness->stop();
    }
}

bool WidgetOrchestrator::isFreshnessTimerActive() const
{
    return m_freshness->isActive();
}

QCoro::Task<void> WidgetOrchestrator::refreshModule(QString moduleId)
{
    QPointer<WidgetOrchestrator> self(this);
    try {
        // A refused module id ("", "." or "..") fails like any other refresh.
        QString path =
            QStringLiteral("/dashboard/refresh/") + RepositoryConventions::pathSegment(moduleId);
        if (const QString scope = scopeQuery(QStringLiteral("subject_id")); !scope.isEmpty()) {
            path += QLatin1Char('?') + scope;
        }
        HttpRequest request = streamRequest(path);
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        if (!self) {
            co_return;
        }
        if (const auto failure = applyEvents(response.bytes(), true)) {
            debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Module refresh failed for ") +
                                     moduleId + QStringLiteral(": ") + *failure);
        }
    } catch (const std::exception& failure) {
        debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Module refresh failed for ") +
                                 moduleId + QStringLiteral(": ") +
                                 QString::fromUtf8(failure.what()));
    }
}

void WidgetOrchestrator::dismissWidget(const QString& cardId)
{
    const auto module = m_modules.constFind(cardId);
    m_dismissed.insert(cardId, module == m_modules.cend() ? QString() : module->hash);
    debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Dismissed ") + cardId);
}

void WidgetOrchestrator::handleWidgetTap(const QString& cardId)
{
    debugPrint(lcDash(), QStringLiteral("[WidgetOrchestrator] Tapped ") + cardId);
}

std::optional<QString> WidgetOrchestrator::shapeIdForModule(const QString& moduleId) const
{
    const auto module = m_modules.constFind(moduleId);
    if (module == m_modules.cend() || !module->shapeId || module->shapeId->isEmpty()) {
        return std::nullopt;
    }
    return module->shapeId;
}
