#include "state/password_change_rules.h"

#include "state/auth_page_text.h"

std::optional<QString> PasswordChangeRules::problem(const QString& newPassword,
                                                    const QString& confirmation)
{
    if (newPassword.isEmpty() || confirmation.isEmpty()) {
        return QStringLiteral("Please fill in all required fields");
    }
    if (newPassword != confirmation) {
        return QStringLiteral("New passwords do not match");
    }
    if (newPassword.size() < AuthPageText::kMinNewPasswordLength) {
        return QStringLiteral("Password must be at least %1 characters long")
            .arg(AuthPageText::kMinNewPasswordLength);
    }
    return std::nullopt;
}
