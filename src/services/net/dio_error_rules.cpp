#include "services/net/dio_error_rules.h"

#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/log_redaction.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace DioErrorRules {

namespace {

const QStringList kNoNetworkToastPaths = {
    QStringLiteral("/auth/login"),           QStringLiteral("/auth/signup"),
    QStringLiteral("/auth/reset-password"),  QStringLiteral("/auth/change-password"),
    QStringLiteral("/auth/update-password"), QStringLiteral("/auth/twitter"),
    QStringLiteral("/auth/google"),          QStringLiteral("/auth/facebook"),
    QStringLiteral("/oauth/verify-email"),   QStringLiteral("/oauth/verify-otp"),
};

const QStringList kCaller401Paths = {
    QStringLiteral("/auth/login"),           QStringLiteral("/auth/signup"),
    QStringLiteral("/auth/reset-password"),  QStringLiteral("/auth/change-password"),
    QStringLiteral("/auth/update-password"), QStringLiteral("/auth/refresh"),
    QStringLiteral("/auth/logout"),          QStringLiteral("/push-notification/device"),
};

const QStringList kPermissionWords = {
    QStringLiteral("permission"),  QStringLiteral("access denied"), QStringLiteral("forbidden"),
    QStringLiteral("not allowed"), QStringLiteral("insufficient"),  QStringLiteral("role"),
    QStringLiteral("privilege"),
};

const QStringList kTokenWords = {
    QStringLiteral("token"),          QStringLiteral("expired"),
    QStringLiteral("invalid"),        QStringLiteral("unauthorized"),
    QStringLiteral("authentication"), QStringLiteral("session"),
    QStringLiteral("login"),          QStringLiteral("jwt"),
};

const QStringList kLapsedConnectionCodes = {
    QStringLiteral("OAUTH_EXPIRED"),
    QStringLiteral("OAUTH_NOT_FOUND"),
    QStringLiteral("TOKEN_EXPIRED"),
    QStringLiteral("TOKEN_REVOKED"),
};

bool containsAny(const QString& text, const QStringList& parts)
{
    for (const auto& part : parts) {
        if (text.contains(part)) {
            return true;
        }
    }
    return false;
}

const nlohmann::ordered_json& nullJson()
{
    static const nlohmann::ordered_json value;
    return value;
}

} // namespace

std::optional<QString> memberText(const nlohmann::ordered_json& body, const char* name)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto it = body.find(name);
    if (it == body.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    return QString::fromStdString(it->dump());
}

const nlohmann::ordered_json& bodyOf(const DioException& error)
{
    return error.response() ? error.response()->data() : nullJson();
}

bool isNetworkToastSkipped(const QString& path)
{
    return containsAny(path, kNoNetworkToastPaths);
}

bool is401LeftToCaller(const QString& path)
{
    return containsAny(path, kCaller401Paths);
}

std::optional<NetworkToast> networkToastFor(const DioException& error)
{
    if (isNetworkToastSkipped(error.request().path)) {
        return std::nullopt;
    }
    switch (error.type()) {
    case DioExceptionType::connectionTimeout:
    case DioExceptionType::sendTimeout:
    case DioExceptionType::receiveTimeout:
        return NetworkToast{ToastVariant::warning,
                            QStringLiteral("Request timed out. Please try again.")};
    case DioExceptionType::connectionError:
        return NetworkToast{ToastVariant::error,
                            QStringLiteral("Unable to reach the server. Please try again later.")};
    case DioExceptionType::badResponse:
        break;
    case DioExceptionType::badCertificate:
    case DioExceptionType::cancel:
    case DioExceptionType::unknown:
        return NetworkToast{
            ToastVariant::error,
            QStringLiteral("Network error. Please check your connection and try again.")};
    }
    const auto status = error.statusCode();
    if (!status) {
        return NetworkToast{
            ToastVariant::error,
            QStringLiteral("Network error. Please check your connection and try again.")};
    }
    if (*status == 403 || *status == 429) {
        return std::nullopt;
    }
    if (*status == 404) {
        return NetworkToast{ToastVariant::warning, QStringLiteral("Resource not found.")};
    }
    if (*status < 500) {
        return NetworkToast{ToastVariant::warning,
                            QStringLiteral("Request failed. Please try again.")};
    }
    return NetworkToast{ToastVariant::error,
                        QStringLiteral("Server error. Please try again later.")};
}

bool shouldLogoutOn401(const DioException& error)
{
    try {
        const auto& body = bodyOf(error);
        if (!error.response() || body.is_null()) {
            consolePrint(
                lcNet(),
                QStringLiteral("[DioClient] _shouldLogoutOn401: null response data → logout"));
            return true;
        }
        QString text;
        if (body.is_object()) {
            QStringList parts;
            for (const char* name : {"message", "error", "code"}) {
                if (const auto value = memberText(body, name)) {
                    parts.append(value->toLower());
                }
            }
            text = parts.join(QLatin1Char(' '));
        } else if (body.is_string()) {
            text = QString::fromStdString(body.get<std::string>()).toLower();
        }
        const QString shown = redactSensitive(text);
        if (containsAny(text, kPermissionWords)) {
            consolePrint(lcNet(),
                         QStringLiteral("[DioClient] _shouldLogoutOn401: permission-related → skip "
                                        "logout (text: ") +
                             shown + QLatin1Char(')'));
            return false;
        }
        if (containsAny(text, kTokenWords)) {
            consolePrint(
                lcNet(),
                QStringLiteral("[DioClient] _shouldLogoutOn401: token-related → logout (text: ") +
                    shown + QLatin1Char(')'));
        } else {
            consolePrint(lcNet(),
                         QStringLiteral(
                             "[DioClient] _shouldLogoutOn401: no keyword match → logout (text: ") +
                             shown + QLatin1Char(')'));
        }
        return true;
    } catch (...) {
        consolePrint(lcNet(),
                     QStringLiteral("[DioClient] _shouldLogoutOn401: parse error → logout"));
        return true;
    }
}

std::optional<QString> errorCode(const DioException& error)
{
    const auto code = memberText(bodyOf(error), "error");
    if (!code) {
        return std::nullopt;
    }
    return code->toLower();
}

bool isTokenBrandMismatch(const DioException& error)
{
    return errorCode(error) == QStringLiteral("token_brand_mismatch");
}

bool isBrandRefusal(const DioException& error)
{
    return error.statusCode() == 403 && errorCode(error) == QStringLiteral("brand_mismatch");
}

std::optional<QString> lapsedConnectionProvider(const DioException& error)
{
    const auto& body = bodyOf(error);
    const auto code = memberText(body, "code");
    const auto provider = memberText(body, "provider");
    if (!code || !provider || !kLapsedConnectionCodes.contains(*code)) {
        return std::nullopt;
    }
    return provider;
}

QString reconnectTitle(const QString& provider)
{
    if (provider.isEmpty()) {
        throw std::invalid_argument("empty provider");
    }
    return provider.left(1).toUpper() + provider.mid(1) + QStringLiteral(" connection expired");
}

QString permissionText(const DioException& error)
{
    const auto& body = bodyOf(error);
    auto text = memberText(body, "message");
    if (!text) {
        text = memberText(body, "error");
    }
    if (text && !text->isEmpty()) {
        return *text;
    }
    return QStringLiteral("Access denied. You don't have permission to access this resource.");
}

QString loggablePath(const QString& path)
{
    return redactSensitive(path);
}

QString loggableBody(const nlohmann::ordered_json& body)
{
    const QString rendered = redactData(body);
    if (rendered.size() <= kLoggedBodyLimit) {
        return rendered;
    }
    return rendered.left(kLoggedBodyLimit) + QStringLiteral("...");
}

QString loggableBody(const DioException& error)
{
    const auto& body = bodyOf(error);
    if (body.is_null()) {
        return QStringLiteral("null");
    }
    return loggableBody(body);
}

QString statusText(const DioException& error)
{
    const auto status = error.statusCode();
    return status ? QString::number(*status) : QStringLiteral("null");
}

} // namespace DioErrorRules
