#include "services/rest/connections/oauth_connection_service.h"

#include "config/brand_config.h"
#include "config/env_config.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "services/net/repository_conventions.h"
#include "services/net/repository_exception.h"
#include "services/net/rest_call.h"
#include "services/platform/web_authenticator.h"
#include "services/rest/auth/auth_service.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kOAuthConnectionService{lcConnectors, "OAuthConnectionService"};

// "<operation> error: " + the error's what(), as a debug line.
RestCall::FailureLine oauthFailure(const QString& operation)
{
    return kOAuthConnectionService.line(operation + QStringLiteral(" error: ")).atDebugLevel();
}

// One path segment from data through the shared helper; a refused id (empty, "." or "..")
// reaches callers of this service as std::invalid_argument.
QString segment(const QString& value)
{
    try {
        return RepositoryConventions::pathSegment(value);
    } catch (const RepositoryException& refused) {
        throw std::invalid_argument(refused.what());
    }
}

QString authUrl(const QString& path)
{
    return DioClient::url(path, MicroserviceHost::auth);
}

QString authBase()
{
    QString base = EnvConfig::authBaseUrl();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

constexpr int kConnectStateLength = 32;

// A fresh random value for one consent run; the callback must carry it back.
QString newConnectState()
{
    static const QLatin1String alphabet(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    auto* random = QRandomGenerator::system();
    QString state;
    state.reserve(kConnectStateLength);
    for (int i = 0; i < kConnectStateLength; ++i) {
        state.append(alphabet.at(static_cast<qsizetype>(random->bounded(alphabet.size()))));
    }
    return state;
}

// The consent address, or nothing when the service's redirect is not a path on the
// authentication host: "//other.host/…", "/\other.host", an absolute address or anything else
// that would send the user's browser elsewhere. `state` is added last.
std::optional<QUrl> consentAddress(const QString& redirect, const QString& state)
{
    if (!redirect.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    if (redirect.size() > 1 &&
        (redirect.at(1) == QLatin1Char('/') || redirect.at(1) == QLatin1Char('\\'))) {
        return std::nullopt;
    }
    const QString base = authBase();
    const QString text =
        base + redirect +
        (redirect.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
        QStringLiteral("origin=APP&brand=") + BrandConfig::brand() + QStringLiteral("&state=") +
        state;
    const QUrl address(text, QUrl::StrictMode);
    const QUrl origin(base);
    if (!address.isValid() || address.scheme() != origin.scheme() ||
        address.host() != origin.host() || address.port() != origin.port() ||
        !address.userInfo().isEmpty()) {
        return std::nullopt;
    }
    return address;
}

// The records of a list reply: the body itself when it is a list, else its "data", else its
// secondKey (when given); none without one. A present list that is no list is a reading failure.
template <class T> QList<T> oauthList(const Json& body, const char* secondKey)
{
    const Json* list = nullptr;
    if (body.is_object()) {
        list = JsonRead::find(body, "data");
        if (!list && secondKey) {
            list = JsonRead::find(body, secondKey);
        }
    } else if (body.is_array()) {
        list = &body;
    }
    QList<T> records;
    if (list) {
        if (!list->is_array()) {
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data"),
                                QStringLiteral("expected a list"));
        }
        for (const Json& element : *list) {
            records.append(T::fromJson(element));
        }
    }
    return records;
}

QCoro::Task<bool> postWithoutBody(QString prefix, QString id, QString operation)
{
    return RestCall::orElse(
        RestCall::reply(
            oauthFailure(operation),
            [prefix, id] { return HttpRequest::post(authUrl(prefix + segment(id))); },
            [](const HttpResponse&) { return true; }),
        false);
}

} // namespace

QCoro::Task<QList<OAuthConnection>> OAuthConnectionService::fetchConnections()
{
    // A running onboarding demonstration answers the list; the share keeps its client for the
    // call even when the demonstration ends meanwhile.
    DioClient& client = OnboardingHttpOverride::clientOrShared();
    const std::shared_ptr<DioClient> held = OnboardingHttpOverride::shareOf(client);
    auto call = RestCall::orElse(
        RestCall::json(
            client, oauthFailure(QStringLiteral("fetchConnections")),
            HttpRequest::get(authUrl(QStringLiteral("/oauth/connections"))),
            [](const Json& body) { return oauthList<OAuthConnection>(body, "connections"); }),
        QList<OAuthConnection>());
    co_return co_await std::move(call);
}

QCoro::Task<QList<ProductConnection>> OAuthConnectionService::fetchProductConnections()
{
    DioClient& client = OnboardingHttpOverride::clientOrShared();
    const std::shared_ptr<DioClient> held = OnboardingHttpOverride::shareOf(client);
    auto call = RestCall::orElse(
        RestCall::json(
            client, oauthFailure(QStringLiteral("fetchProductConnections")),
            HttpRequest::get(authUrl(QStringLiteral("/oauth/product-connections"))),
            [](const Json& body) { return oauthList<ProductConnection>(body, nullptr); }),
        QList<ProductConnection>());
    co_return co_await std::move(call);
}

QCoro::Task<OAuthAvailableAssetsResult>
OAuthConnectionService::fetchAvailableAssets(QString connectionId)
{
    const HttpResponse response = co_await DioClient::instance().request(
        HttpRequest::get(authUrl(QStringLiteral("/oauth/connections/") + segment(connectionId) +
                                 QStringLiteral("/available-assets"))));
    const Json& body = response.data();
    co_return OAuthAvailableAssetsResult::fromJson(body.is_object() ? body : Json::object());
}

QCoro::Task<OAuthAttachAssetsResult> OAuthConnectionService::attachAssets(QString connectionId,
                                                                          QStringList assetIds)
{
    Json ids = Json::array();
    for (const QString& id : assetIds) {
        ids.push_back(id.toStdString());
    }
    Json payload = Json::object();
    payload["assetIds"] = std::move(ids);
    HttpRequest request =
        HttpRequest::post(authUrl(QStringLiteral("/oauth/connections/") + segment(connectionId) +
                                  QStringLiteral("/attach-assets")),
                          std::move(payload));
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const Json& body = response.data();
    co_return OAuthAttachAssetsResult::fromJson(body.is_object() ? body : Json::object());
}

QCoro::Task<QMap<QString, QString>> OAuthConnectionService::connect(QString provider,
                                                                    std::optional<QString> product)
{
    // Built key by key: braced lists of literals inside a coroutine trip the compiler.
    Json body = Json::object();
    body["provider"] = provider.toStdString();
    body["origin"] = std::string("APP");
    body["brand"] = BrandConfig::brand().toStdString();
    body["supportsPageSelection"] = true;
    if (product) {
        body["product"] = product->toStdString();
    }
    // A running onboarding demonstration answers no connection of its own: the request fails
    // there as every request its table does not list, and never reaches the service.
    DioClient& client = OnboardingHttpOverride::clientOrShared();
    const std::shared_ptr<DioClient> held = OnboardingHttpOverride::shareOf(client);
    const HttpResponse response = co_await client.request(
        HttpRequest::post(authUrl(QStringLiteral("/oauth/initiate-connection")), std::move(body)));

    const Json& reply = response.data();
    const std::optional<QString> token = JsonRead::lenientText(reply, "connectionToken");
    const std::optional<QString> redirect = JsonRead::lenientText(reply, "redirectUrl");
    const QString state = newConnectState();
    const std::optional<QUrl> address =
        token && redirect ? consentAddress(*redirect, state) : std::optional<QUrl>();
    if (!reply.is_object() || !address) {
        throw std::runtime_error("Failed to get connection token");
    }

    WebAuthOptions options{.callbackScheme = BrandConfig::callbackUrlScheme(),
                           .timeout = std::chrono::seconds(300),
                           .preferEphemeral = true,
                           .landingPageHtml = AuthService::landingPageHtml()};
    const QUrl callback =
        co_await WebAuthenticator::instance().authenticate(*address, std::move(options));

    // The callback may carry codes: it is read here and never logged. One without the state
    // sent, or with another, did not come from this run: none of its values is believed.
    const QUrlQuery query(callback);
    if (!query.hasQueryItem(QStringLiteral("state")) ||
        query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state) {
        debugPrint(lcConnectors(),
                   kOAuthConnectionService.prefix() +
                       QStringLiteral("connect refused: state missing or mismatched"));
        throw std::runtime_error("The connection could not be confirmed");
    }
    QMap<QString, QString> result;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!result.contains(key)) {
            result.insert(key, value);
        }
    }
    if (!result.contains(QStringLiteral("status"))) {
        result.insert(QStringLiteral("status"), QStringLiteral("error"));
    }
    if (!result.contains(QStringLiteral("message"))) {
        result.insert(QStringLiteral("message"), QStringLiteral("Unknown result"));
    }
    if (!result.contains(QStringLiteral("provider"))) {
        result.insert(QStringLiteral("provider"), provider);
    }
    co_return result;
}

QCoro::Task<bool> OAuthConnectionService::disconnectProvider(QString provider)
{
    co_return co_await postWithoutBody(QStringLiteral("/oauth/disconnect/"), provider,
                                       QStringLiteral("disconnectProvider"));
}

QCoro::Task<bool> OAuthConnectionService::disconnectProduct(QString productId)
{
    co_return co_await postWithoutBody(QStringLiteral("/oauth/disconnect-product/"), productId,
                                       QStringLiteral("disconnectProduct"));
}

QCoro::Task<bool> OAuthConnectionService::disconnectConnection(QString connectionId)
{
    co_return co_await postWithoutBody(QStringLiteral("/oauth/disconnect-connection/"),
                                       connectionId, QStringLiteral("disconnectConnection"));
}

QString OAuthConnectionService::providerKey(const QString& displayName)
{
    const QString name = displayName.toLower();
    if (name == QLatin1String("twitter") || name == QLatin1String("twitter / x")) {
        return QStringLiteral("twitter");
    }
    if (name == QLatin1String("google") || name == QLatin1String("youtube")) {
        return QStringLiteral("google");
    }
    if (name == QLatin1String("linkedincommunity") || name == QLatin1String("linkedin community")) {
        return QStringLiteral("linkedinCommunity");
    }
    // "facebook", "linkedin", "whatsapp", "tiktok", "snapchat", "reddit" and every other name
    // are their own lower-case form.
    return name;
}
