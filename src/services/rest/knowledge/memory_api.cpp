#include "services/rest/knowledge/memory_api.h"

#include "models/session_context.h"
#include "models/user.h"
#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/preferences_store.h"
#include "services/stores/session_keys.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The messages of an enveloped reply that does not have its shape.
struct EnvelopeTexts {
    const char* notAnObject;
    const char* noData;
};

// A reply of an enveloped read, with the request that got it.
struct Enveloped {
    HttpRequest sent;
    HttpResponse response;
    Json data;
};

// Sends the request and gives the reply's "data" object; a reply of another shape fails as a
// client error that carries the request and the reply.
QCoro::Task<Enveloped> fetchEnveloped(HttpRequest request, EnvelopeTexts texts)
{
    Enveloped reply{request, {}, {}};
    reply.response = co_await DioClient::instance().request(std::move(request));
    const Json& body = reply.response.data();
    if (!body.is_object()) {
        throw DioException(DioExceptionType::unknown, reply.sent, reply.response,
                           QString::fromUtf8(texts.notAnObject));
    }
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object()) {
        throw DioException(DioExceptionType::unknown, reply.sent, reply.response,
                           QString::fromUtf8(texts.noData));
    }
    reply.data = *data;
    co_return reply;
}

QString memoryNotePath(const QString& noteId)
{
    return QStringLiteral("/notes/") + RepositoryConventions::pathSegment(noteId);
}

} // namespace

const MemoryApi& MemoryApi::instance()
{
    static const MemoryApi kInstance;
    return kInstance;
}

QCoro::Task<MemoryInventory> MemoryApi::getInventory(std::optional<QString> search) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/notes/memory"));
    const QString trimmed = search.value_or(QString()).trimmed();
    if (!trimmed.isEmpty()) {
        request.query.append({QStringLiteral("search"), trimmed});
    }
    const EnvelopeTexts texts{"Unexpected memory inventory response shape",
                              "Memory inventory missing data field"};
    const Enveloped reply = co_await fetchEnveloped(std::move(request), texts);
    MemoryInventory inventory = MemoryInventory::fromJson(reply.data);
    co_return inventory;
}

QCoro::Task<QList<MemoryHistoryEntry>> MemoryApi::getHistory(QString noteId) const
{
    HttpRequest request = HttpRequest::post(
        QStringLiteral("/memory/recall"),
        Json{{"userId", actingUserId().toStdString()}, {"historyFor", noteId.toStdString()}});
    const EnvelopeTexts texts{"Unexpected memory history response shape",
                              "Memory history missing data field"};
    const Enveloped reply = co_await fetchEnveloped(std::move(request), texts);
    const auto chain = reply.data.find("chain");
    if (chain == reply.data.end() || !chain->is_array()) {
        throw DioException(DioExceptionType::unknown, reply.sent, reply.response,
                           QStringLiteral("Memory history missing chain field"));
    }
    QList<MemoryHistoryEntry> entries;
    JsonRead::forEachObject(reply.data, "chain", [&](const Json& element) {
        entries.append(MemoryHistoryEntry::fromJson(element));
    });
    co_return entries;
}

QCoro::Task<PeriodActivityReport>
MemoryApi::getActivityReport(QString window, std::optional<QString> moduleId,
                             std::optional<QString> subjectId) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/memory/activity-report"));
    request.query.append({QStringLiteral("window"), window});
    if (subjectId && !subjectId->isEmpty()) {
        request.query.append({QStringLiteral("subjectId"), *subjectId});
    }
    if (moduleId && !moduleId->isEmpty()) {
        request.query.append({QStringLiteral("module"), *moduleId});
    }
    const EnvelopeTexts texts{"Unexpected activity-report response shape",
                              "Activity report missing data field"};
    const Enveloped reply = co_await fetchEnveloped(std::move(request), texts);
    PeriodActivityReport report = PeriodActivityReport::fromJson(reply.data);
    co_return report;
}

QCoro::Task<void> MemoryApi::updatePlaybook(QString noteId, QString content, QString title) const
{
    HttpRequest request =
        HttpRequest::put(memoryNotePath(noteId),
                         Json{{"title", title.toStdString()}, {"content", content.toStdString()}});
    (void)co_await DioClient::instance().request(std::move(request));
}

QCoro::Task<void> MemoryApi::deleteNote(QString noteId) const
{
    (void)co_await DioClient::instance().request(HttpRequest::del(memoryNotePath(noteId)));
}

QString MemoryApi::actingUserId()
{
    AuthService& auth = ServiceLocator::instance().authService();
    QString id;
    if (const auto& context = auth.sessionContext()) {
        id = context->userId();
    } else if (const auto& user = auth.currentUser()) {
        id = user->id();
    }
    try {
        const std::optional<QString> leaderId =
            PreferencesStore::instance().getString(SessionKeys::lastLeaderId);
        if (leaderId && !leaderId->isEmpty()) {
            id = *leaderId;
        }
    } catch (...) {
        // A preferences store that cannot be read keeps the user's own id.
    }
    return id;
}
