#include "services/net/translate_error.h"

#include "services/net/dio_exception.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace {

using Json = nlohmann::ordered_json;

// The value under key, trimmed, when body is an object holding non-blank text there.
std::optional<QString> readString(const Json& body, const char* key)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// "google_ads" -> "Google Ads", "linkedin-community" -> "Linkedin Community". Only the first
// character of each word changes; "linkedinCommunity" -> "LinkedinCommunity".
QString titleCase(const QString& text)
{
    QString spaced = text;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    spaced = spaced.trimmed();
    if (spaced.isEmpty()) {
        return text;
    }
    QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words) {
        word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QString defaultTitle(const std::optional<QString>& whatFailed)
{
    if (whatFailed) {
        return QStringLiteral("I had trouble loading ") + *whatFailed;
    }
    return QStringLiteral("Something went wrong");
}

const QString kBusyPatch =
    QStringLiteral("We've hit a busy patch. Give it a moment and try again.");

FriendlyError translateHttp(const DioException& error, const QString& title)
{
    switch (error.type()) {
    case DioExceptionType::connectionTimeout:
    case DioExceptionType::sendTimeout:
    case DioExceptionType::receiveTimeout:
        return {
            title,
            QStringLiteral("That took too long to come back. Check your connection and try again."),
            FriendlyErrorCta::retry};
    case DioExceptionType::badCertificate:
        return {
            title,
            QStringLiteral("I couldn't make a safe connection just now. Try again in a moment."),
            FriendlyErrorCta::retry};
    case DioExceptionType::cancel:
        return {
            title,
            QStringLiteral("That got cancelled before it finished. Try again when you are ready."),
            FriendlyErrorCta::retry};
    case DioExceptionType::connectionError:
        return {title,
                QStringLiteral("I couldn't get through just now. Check your connection and try "
                               "again in a moment."),
                FriendlyErrorCta::retry};
    case DioExceptionType::badResponse:
    case DioExceptionType::unknown:
        break;
    }

    std::optional<int> status;
    static const Json kNoBody;
    const Json* body = &kNoBody;
    if (const auto& response = error.response()) {
        // A reply object always carries an int; 0 means no status line was read.
        if (response->statusCode() > 0) {
            status = response->statusCode();
        }
        body = &response->data();
    }
    const std::optional<QString> code = readString(*body, "code");
    const std::optional<QString> provider = readString(*body, "provider");
    std::optional<QString> detail = readString(*body, "message");
    if (!detail) {
        detail = readString(*body, "error");
    }

    if (code == QLatin1String("OAUTH_EXPIRED") || code == QLatin1String("OAUTH_NOT_FOUND") ||
        code == QLatin1String("TOKEN_EXPIRED") || code == QLatin1String("TOKEN_REVOKED")) {
        const QString name = provider ? titleCase(*provider) : QStringLiteral("that account");
        return {QStringLiteral("I lost my connection to ") + name,
                QStringLiteral("Reconnect ") + name +
                    QStringLiteral(" and I'll pick up right where I left off."),
                FriendlyErrorCta::reconnect, provider};
    }
    if (code == QLatin1String("RATE_LIMITED")) {
        return {title, detail.value_or(kBusyPatch), FriendlyErrorCta::retry};
    }

    const int s = status.value_or(0);
    if (s == 401) {
        return {QStringLiteral("Please sign in again"),
                detail.value_or(QStringLiteral(
                    "Your session has timed out. Sign in again to pick up where you left off.")),
                FriendlyErrorCta::signIn};
    }
    if (s == 403) {
        return {QStringLiteral("You don't have access to this"),
                detail.value_or(QStringLiteral("This isn't available on your account. If that "
                                               "seems wrong, let the team know.")),
                FriendlyErrorCta::none};
    }
    if (s == 404) {
        return {title,
                detail.value_or(
                    QStringLiteral("I couldn't find that. It may have been moved or removed.")),
                FriendlyErrorCta::none};
    }
    if (s == 409) {
        return {title, detail.value_or(QStringLiteral("That already exists.")),
                FriendlyErrorCta::none};
    }
    if (s == 429) {
        return {title, detail.value_or(kBusyPatch), FriendlyErrorCta::retry};
    }
    if (s >= 500) {
        // The body of a server fault is not meant for the user.
        return {title,
                QStringLiteral("Something went wrong on my end. Give it a moment and try again."),
                FriendlyErrorCta::retry};
    }
    return {title, detail.value_or(QStringLiteral("Something went wrong. Please try again.")),
            FriendlyErrorCta::retry};
}

FriendlyError genericFailure(const QString& title)
{
    return {title,
            QStringLiteral("Something went wrong on my end. Give it another try in a moment."),
            FriendlyErrorCta::retry};
}

} // namespace

FriendlyError translateError(const std::exception& error, const std::optional<QString>& whatFailed)
{
    const QString title = defaultTitle(whatFailed);
    if (const auto* http = dynamic_cast<const DioException*>(&error)) {
        return translateHttp(*http, title);
    }
    return genericFailure(title);
}

FriendlyError translateError(const std::exception_ptr& error,
                             const std::optional<QString>& whatFailed)
{
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return translateError(e, whatFailed);
        } catch (...) {
        }
    }
    return genericFailure(defaultTitle(whatFailed));
}

QString friendlyErrorMessage(const std::exception& error, const std::optional<QString>& whatFailed)
{
    return translateError(error, whatFailed).message();
}

QString friendlyErrorMessage(const std::exception_ptr& error,
                             const std::optional<QString>& whatFailed)
{
    return translateError(error, whatFailed).message();
}
