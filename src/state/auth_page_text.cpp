#include "state/auth_page_text.h"

#include "services/rest/auth/auth_outcome.h"

using namespace Qt::Literals::StringLiterals;

QString AuthPageText::codeRequestFailure(const AuthOutcome& outcome, CodeFlow flow)
{
    if (outcome.isNetworkError) {
        return QString::fromUtf8(kNetworkError);
    }
    const std::optional<int> status = outcome.statusCode;
    const auto messageOr = [&outcome](const QString& fallback) {
        return outcome.message && !outcome.message->isEmpty() ? *outcome.message : fallback;
    };
    if (flow == CodeFlow::passwordReset && status == 404) {
        return u"We don't have an account for that email."_s;
    }
    if (flow == CodeFlow::emailVerification && status == 400) {
        return u"We don't have an account for this email."_s;
    }
    if (status == 403) {
        return messageOr(u"This account is under review. Please contact support."_s);
    }
    if (flow == CodeFlow::passwordReset && status == 400) {
        return messageOr(u"That email address looks incomplete."_s);
    }
    if (status == 429) {
        return u"Too many attempts. Please wait a few minutes and try again."_s;
    }
    if (!status || *status < 500) {
        return u"Something went wrong. Please try again."_s;
    }
    return u"We couldn't send your code. That's a problem on our side, not yours. Please try "
           u"again in a moment."_s;
}

std::optional<QString> AuthPageText::newPasswordProblem(const QString& password,
                                                        const QString& confirmation)
{
    if (password.isEmpty()) {
        return u"Please enter a new password"_s;
    }
    if (password.size() < kMinNewPasswordLength) {
        return u"Password must be at least 8 characters"_s;
    }
    if (password != confirmation) {
        return u"Passwords do not match"_s;
    }
    return std::nullopt;
}

QString AuthPageText::passwordResetFailure(const AuthOutcome& outcome, const QString& fallback)
{
    if (outcome.isNetworkError) {
        return QString::fromUtf8(kNetworkError);
    }
    return outcome.message && !outcome.message->isEmpty() ? *outcome.message : fallback;
}

QString AuthPageText::redacted(QString text, const QStringList& secrets)
{
    for (const QString& secret : secrets) {
        if (!secret.isEmpty()) {
            text.replace(secret, u"[redacted]"_s);
        }
    }
    return text;
}
