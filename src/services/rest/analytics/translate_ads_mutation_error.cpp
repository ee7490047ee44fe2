#include "services/rest/analytics/translate_ads_mutation_error.h"

#include "services/net/dio_exception.h"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace {

using Json = nlohmann::ordered_json;

// Blank text counts as text here: only the empty text is "no text".
std::optional<QString> textUnder(const Json& body, const char* key)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        return std::nullopt;
    }
    QString text = QString::fromStdString(it->get<std::string>());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> nonEmpty(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> extractMessage(const std::exception& error)
{
    if (const auto* http = dynamic_cast<const DioException*>(&error)) {
        if (const auto& response = http->response()) {
            const Json& body = response->data();
            if (auto text = textUnder(body, "message")) {
                return text;
            }
            if (auto text = textUnder(body, "error")) {
                return text;
            }
            if (body.is_string()) {
                if (auto text = nonEmpty(QString::fromStdString(body.get<std::string>()))) {
                    return text;
                }
            }
        }
        if (auto text = nonEmpty(http->message())) {
            return text;
        }
    }
    return nonEmpty(QString::fromUtf8(error.what()));
}

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* needle : needles) {
        if (text.contains(QLatin1String(needle))) {
            return true;
        }
    }
    return false;
}

std::optional<QString> metaSentence(const QString& lower)
{
    if (containsAny(lower, {"ad account can't be edited", "ad account status", "account_status"})) {
        return QStringLiteral(
            "Meta isn't accepting edits on this ad account right now — it's been disabled, put "
            "in review, or the billing on it has lapsed. Older campaigns on a closed Meta account "
            "will stay in their last-known state until the account is restored. Open Business "
            "Manager → Account Settings to check what's going on.");
    }
    if (containsAny(lower,
                    {"oauthexception", "token has expired", "invalid_oauth", "access token"})) {
        return QStringLiteral(
            "Meta logged me out. Reconnect Meta in Settings → Connections, then try again.");
    }
    if (containsAny(lower, {"do not have permission", "user cannot perform", "200,"}) ||
        (lower.contains(QLatin1String("insufficient")) &&
         lower.contains(QLatin1String("permission")))) {
        return QStringLiteral(
            "I don't have edit permission on this Meta ad account. The account owner needs to "
            "grant you Advertiser access from Business Settings → People.");
    }
    if (containsAny(lower, {"rate limit", "user request limit", "throttle"})) {
        return QStringLiteral(
            "Meta rate-limited the request. Give it a couple of minutes and try again.");
    }
    return std::nullopt;
}

std::optional<QString> googleSentence(const QString& lower)
{
    if (containsAny(lower, {"customer_not_enabled", "account_inaccessible", "suspended"})) {
        return QStringLiteral(
            "Google has this ad account in a non-editable state — usually suspended for policy, "
            "billing, or verification. Check Google Ads → Tools → Account Status, fix the flagged "
            "issue, and try again.");
    }
    if (containsAny(lower,
                    {"authentication_error", "invalid_credentials", "oauth_token_expired"})) {
        return QStringLiteral("Google logged me out. Reconnect Google Ads in Settings → "
                              "Connections, then try again.");
    }
    if (containsAny(lower, {"permission_denied", "user_permission_denied",
                            "not_ad_user_with_allowed_role"})) {
        return QStringLiteral(
            "I don't have edit permission on this Google Ads account. Ask the account admin to "
            "grant your login Admin or Standard access from Tools → Access and Security.");
    }
    if (containsAny(lower, {"rate_exceeded", "quota_error", "resource_exhausted"})) {
        return QStringLiteral(
            "Google rate-limited the request. Give it a couple of minutes and try again.");
    }
    return std::nullopt;
}

std::optional<QString> linkedInSentence(const QString& lower, const QString& original)
{
    if (containsAny(lower, {"invalid_access_token", "token_expired", "revoked_access_token"})) {
        return QStringLiteral("LinkedIn logged me out. Reconnect LinkedIn in Settings → "
                              "Connections, then try again.");
    }
    if (containsAny(lower, {"insufficient_permissions", "account_not_accessible"})) {
        return QStringLiteral(
            "I don't have edit permission on this LinkedIn ad account. Ask the Campaign Manager "
            "admin to grant your login Account Manager or Creative Manager role.");
    }
    if (containsAny(lower, {"doesn't natively support", "not_supported_on_platform"})) {
        // The platform's own words already say what it cannot do.
        return original;
    }
    return std::nullopt;
}

std::optional<QString> translateText(const QString& text, const QString& platform)
{
    const QString lower = text.toLower();
    std::optional<QString> sentence;
    if (platform == QLatin1String("meta")) {
        sentence = metaSentence(lower);
    } else if (platform == QLatin1String("google")) {
        sentence = googleSentence(lower);
    } else if (platform == QLatin1String("linkedin")) {
        sentence = linkedInSentence(lower, text);
    }
    if (sentence) {
        return sentence;
    }
    if (containsAny(lower, {"connection refused", "socketexception", "network is unreachable"})) {
        return QStringLiteral("I couldn't reach ") + platform +
               QStringLiteral(" right now. Check your connection and try again in a moment.");
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> translateAdsMutationError(const std::exception& error,
                                                 const QString& platform)
{
    const std::optional<QString> text = extractMessage(error);
    if (!text) {
        return std::nullopt;
    }
    return translateText(*text, platform);
}

std::optional<QString> translateAdsMutationError(const std::exception_ptr& error,
                                                 const QString& platform)
{
    if (!error) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return translateAdsMutationError(e, platform);
    } catch (...) {
    }
    return std::nullopt;
}
