#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct AuthOutcome;

// Texts the sign-in pages share: the messages of a refused code request and the scrubbing of
// error texts before they are logged.
class AuthPageText final {
public:
    // Which page asked for a code; the two differ in what a 400 and a 404 mean.
    enum class CodeFlow { passwordReset, emailVerification };

    static constexpr auto kNetworkError = "Couldn't reach us. Check your connection and try again.";
    static constexpr auto kUnexpected =
        "Something went wrong on our side. Please try again in a moment.";

    // The message for a failed code request (a sent OTP or a verification e-mail), first rule
    // that applies: no reply, the statuses the flow names, other statuses below 500 (or none),
    // and 500 or above.
    [[nodiscard]] static QString codeRequestFailure(const AuthOutcome& outcome, CodeFlow flow);

    static constexpr int kMinNewPasswordLength = 8;

    // What is wrong with a new password and its confirmation, checked in this order: empty,
    // shorter than kMinNewPasswordLength, different from the confirmation (exactly, blanks
    // included); nothing when both are fine.
    [[nodiscard]] static std::optional<QString> newPasswordProblem(const QString& password,
                                                                   const QString& confirmation);

    // The message for a refused new password: no reply, else the outcome's message, else
    // `fallback`.
    [[nodiscard]] static QString passwordResetFailure(const AuthOutcome& outcome,
                                                      const QString& fallback);

    // `text` with every non-empty secret replaced by a mask, for log lines that quote an error.
    [[nodiscard]] static QString redacted(QString text, const QStringList& secrets);

    AuthPageText() = delete;
};
