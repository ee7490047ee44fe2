#pragma once

#include <QRgb>
#include <QString>

// The fixed colours of the profile and competitor screens. They mark a kind of thing (a
// platform, a status) and are the same in both themes.
namespace CompetitorColours {

// The platform accent by upper-case wire value; the Microsoft blue for any other, slate for
// "NEWS" when `withNews`.
[[nodiscard]] QRgb platformAccent(const QString& platform, bool withNews = false);

// The avatar gradient, top left to bottom right.
inline constexpr QRgb kAvatarFrom = 0xFF3D4A94;
inline constexpr QRgb kAvatarTo = 0xFF6A3D94;
// The profile page's status chips.
inline constexpr QRgb kActive = 0xFF0F7B0F;
inline constexpr QRgb kInactive = 0xFFCA5D00;
// The profile accent (pills and links) and the destructive confirm of the section.
inline constexpr QRgb kAccent = 0xFFD97548;
inline constexpr QRgb kDestructive = 0xFFE53E3E;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace CompetitorColours
