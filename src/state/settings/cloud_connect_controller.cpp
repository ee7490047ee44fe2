#include "state/settings/cloud_connect_controller.h"

#include "services/rest/connections/cloud_connector_service.h"
#include "services/rest/connections/key_setup_service.h"
#include "utils/json_read.h"

#include <algorithm>
#include <utility>

namespace {

// True for a failure that is a standard exception; any other failure goes on to the caller.
bool isStandardFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace

const QString CloudConnectController::kCatalogFailed = QStringLiteral(
    "I could not load the list of things I can watch. Check your connection and try again.");
const QString CloudConnectController::kRecipeFailed =
    QStringLiteral("I could not build the permission block just now. Try again in a moment.");
const QString CloudConnectController::kSubmitFailed =
    QStringLiteral("Something went wrong on my side. Try again in a minute.");

CloudConnectController::CloudConnectController(QString cloudKey, Submit submit, QObject* parent)
    : QObject(parent)
    , m_cloudKey(std::move(cloudKey))
    , m_submit(std::move(submit))
{
}

CloudConnectController::~CloudConnectController()
{
    // The dropped callers resume from here, while every member is still there.
    m_catalogRequest.cancel();
    m_recipeRequest.cancel();
    m_submitRequest.cancel();
}

QString CloudConnectController::selectionKeyOf(const QStringList& keys)
{
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    return sorted.join(QLatin1Char(','));
}

void CloudConnectController::toggle(const QString& key)
{
    if (m_selected.contains(key)) {
        m_selected.removeAll(key);
    } else {
        m_selected.append(key);
    }
    m_recipe.reset();
    m_recipeKey.clear();
}

bool CloudConnectController::needsRecipe() const
{
    return !m_selected.isEmpty() && !(m_recipe && m_recipeKey == selectionKey());
}

QCoro::Task<bool> CloudConnectController::loadCatalog()
{
    m_catalogLoading = true;
    m_catalogError.reset();
    auto fetching =
        m_catalogRequest.run([this] { return CloudConnectorService::fetchSurfaces(m_cloudKey); });
    auto outcome = co_await std::move(fetching);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        const bool standard = isStandardFailure(outcome.error());
        m_catalogLoading = false;
        if (standard) {
            m_catalogError = kCatalogFailed;
        }
        co_return true;
    }
    m_catalogLoading = false;
    m_surfaces = std::move(outcome.value());
    m_selected.clear();
    for (const CloudTrackingSurface& surface : m_surfaces) {
        if (surface.defaultEnabled && !m_selected.contains(surface.key)) {
            m_selected.append(surface.key);
        }
    }
    m_recipe.reset();
    m_recipeKey.clear();
    co_return true;
}

QCoro::Task<bool> CloudConnectController::loadRecipe()
{
    if (!needsRecipe()) {
        co_return false;
    }
    const QString key = selectionKey();
    m_recipeError.reset();
    auto fetching = m_recipeRequest.run(
        [this] { return CloudConnectorService::fetchGrantRecipe(m_cloudKey, m_selected); });
    auto outcome = co_await std::move(fetching);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        if (isStandardFailure(outcome.error())) {
            m_recipeError = kRecipeFailed;
        }
    } else if (key == selectionKey()) {
        m_recipe = std::move(outcome.value());
        m_recipeKey = key;
    }
    co_return true;
}

QCoro::Task<bool> CloudConnectController::submit()
{
    if (!m_submit || isSubmitting()) {
        co_return false;
    }
    m_submitError.reset();
    auto submitting = m_submitRequest.run([this] { return m_submit(m_selected); });
    auto outcome = co_await std::move(submitting);
    if (outcome.dropped()) {
        co_return false;
    }
    if (outcome.failed()) {
        try {
            std::rethrow_exception(outcome.error());
        } catch (const CloudConnectException& error) {
            m_submitError = error.message();
        } catch (const std::exception&) {
            m_submitError = kSubmitFailed;
        }
    } else {
        m_outcome = std::move(outcome.value());
    }
    co_return true;
}

QCoro::Task<CloudConnectOutcome> CloudConnectController::sendCredential(QString path,
                                                                        nlohmann::ordered_json body,
                                                                        SentenceFor sentenceFor)
{
    const KeySetupCall reply = co_await KeySetupService::call(std::move(path), std::move(body));
    if (!reply.answered) {
        throw CloudConnectException(sentenceFor(reply.errorCode));
    }
    const nlohmann::ordered_json data =
        reply.body.is_object() ? reply.body : nlohmann::ordered_json::object();
    if (JsonRead::lenientText(data, "status") != std::optional(QStringLiteral("success"))) {
        std::optional<QString> code;
        if (const nlohmann::ordered_json* message = JsonRead::find(data, "message")) {
            code = JsonRead::boundedTextForm(*message);
        }
        throw CloudConnectException(sentenceFor(code));
    }
    CloudConnectOutcome outcome;
    JsonRead::forEachObject(data, "verdicts", [&outcome](const nlohmann::ordered_json& element) {
        outcome.verdicts.append(CloudSurfaceVerdict::fromJson(element));
    });
    const auto failed = data.find("failedSurfaces");
    if (failed != data.end() && failed->is_array()) {
        for (const nlohmann::ordered_json& entry : *failed) {
            if (entry.is_string()) {
                outcome.failedSurfaces.append(QString::fromStdString(entry.get<std::string>()));
            }
        }
    }
    co_return outcome;
}
