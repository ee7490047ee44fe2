#pragma once

#include <QString>

// Hides credential values inside free text (console lines): the value of a "token",
// "access_token", "refresh_token", "password" or "Authorization" field, whether written as a
// query parameter (token=…), a header (Authorization: Bearer …) or a JSON member
// ("password":"…"), and any "Bearer …" value. Each value becomes kMask; the rest of the text,
// quotes included, is kept.
class CredentialMask final {
public:
    CredentialMask() = delete;

    static constexpr const char* kMask = "•••";

    [[nodiscard]] static QString apply(const QString& text);
};
