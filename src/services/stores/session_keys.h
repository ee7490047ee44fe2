#pragma once

#include <QString>

// The names under which the session is stored, in one place for every reader and writer.
namespace SessionKeys {

// Secure store.
inline const QString accessToken = QStringLiteral("access_token");
inline const QString refreshToken = QStringLiteral("refresh_token");
// Milliseconds since the epoch, as decimal text.
inline const QString tokenExpiresAt = QStringLiteral("token_expires_at");
inline const QString userId = QStringLiteral("user_id");

// Preferences.
inline const QString userData = QStringLiteral("user_data");
inline const QString migrated = QStringLiteral("fss_v10_migrated");
inline const QString lastLeaderId = QStringLiteral("lastLeaderId");

} // namespace SessionKeys
