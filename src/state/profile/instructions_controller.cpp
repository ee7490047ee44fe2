#include "state/profile/instructions_controller.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/rest/knowledge/leader_profile_data.h"
#include "services/stores/data_cache.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <utility>

using Json = nlohmann::ordered_json;

namespace {

QCoro::Task<Json> instructionsReadPrompts()
{
    const HttpResponse response = co_await DioClient::instance().request(
        HttpRequest::get(DioClient::url(QStringLiteral("/user/prompts"), MicroserviceHost::api)));
    Json body = response.data();
    if (!body.is_object()) {
        body = Json::object();
    }
    co_return body;
}

// The text of a failure that is a standard exception; any other failure goes on to the caller.
QString errorTextOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return RepositoryConventions::errorText(failure);
    }
}

} // namespace

InstructionsController::InstructionsController(QString key, QObject* parent)
    : QObject(parent)
    , m_key(std::move(key))
{
}

InstructionsController::~InstructionsController()
{
    // The dropped callers resume from here, while every member is still there, and announce
    // nothing.
    blockSignals(true);
    m_load.cancel();
    m_saves.cancelAll();
    blockSignals(false);
}

QCoro::Task<void> InstructionsController::load()
{
    auto reading = m_load.run([] {
        return DataCache::getOrFetch(LeaderProfileData::kLifetimeSeconds, &instructionsReadPrompts,
                                     LeaderProfileData::kPromptsCacheKey, DataCache::Kind::Object);
    });
    if (m_phase != Phase::loading) {
        m_phase = Phase::loading;
        Q_EMIT changed();
    }
    auto read = co_await std::move(reading);
    if (read.dropped()) {
        co_return;
    }
    if (read.failed()) {
        consolePrint(lcSettings(), QStringLiteral("[InstructionsRoute] Load failed for ") + m_key +
                                       QStringLiteral(": ") + errorTextOf(read.error()));
        m_phase = Phase::failed;
        Q_EMIT changed();
        co_return;
    }
    const std::string keyName = m_key.toStdString();
    const Json* value = JsonRead::find(read.value(), keyName.c_str());
    m_loaded = value && !value->is_null() ? JsonRead::boundedTextForm(*value).value_or(QString())
                                          : QString();
    m_phase = Phase::editing;
    Q_EMIT changed();
}

QCoro::Task<void> InstructionsController::save(QString text)
{
    auto outcome = co_await m_saves.run([&] { return LeaderProfileData::savePrompt(m_key, text); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcSettings(), QStringLiteral("[InstructionsRoute] Save failed for ") + m_key +
                                       QStringLiteral(": ") + errorTextOf(outcome.error()));
        Q_EMIT saveFailed();
        co_return;
    }
    m_loaded = text;
    Q_EMIT saveSucceeded(text);
}
