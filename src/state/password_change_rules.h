#pragma once

#include <QString>

#include <optional>

// The checks of the signed-in password change, in the order they run. The current password is
// never required (accounts made through a provider have none); nothing is trimmed. The minimum
// length is the password reset's, so a password accepted here is accepted there too.
class PasswordChangeRules final {
public:
    PasswordChangeRules() = delete;

    // The first failing check's message: an empty new password or confirmation, then a
    // confirmation that differs (exact comparison), then a new password shorter than
    // AuthPageText::kMinNewPasswordLength UTF-16 code units. None when the change may be sent.
    [[nodiscard]] static std::optional<QString> problem(const QString& newPassword,
                                                        const QString& confirmation);
};
