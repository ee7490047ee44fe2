#pragma once

#include <QRgb>

// The fixed colours of the contact, contact-list and pipeline screens. They mark a kind of thing
// (a way to reach someone, a network, how near a day is) and are the same in both themes.
namespace PeopleColours {

// The brand accent of the list screens and the avatar gradient of a contact.
inline constexpr QRgb kIndigo = 0xFF3D4A94;
inline constexpr QRgb kAvatarTo = 0xFF6A3D94;
// Ways to reach someone and a public contact's badge.
inline constexpr QRgb kEmail = 0xFF0078D4;
inline constexpr QRgb kPhone = 0xFF0F7B0F;
inline constexpr QRgb kWhatsApp = 0xFF25D366;
inline constexpr QRgb kTitle = 0xFF8B7BB8;
// Special-day types.
inline constexpr QRgb kBirthday = 0xFFD97548;
inline constexpr QRgb kWedding = 0xFFE91E63;
// A special day's countdown: up to a week away, and further.
inline constexpr QRgb kSoon = 0xFFCA5D00;
inline constexpr QRgb kLater = 0xFF0F7B0F;
// Social networks.
inline constexpr QRgb kTwitter = 0xFF1DA1F2;
inline constexpr QRgb kLinkedIn = 0xFF0A66C2;
inline constexpr QRgb kFacebook = 0xFF1877F2;
inline constexpr QRgb kInstagram = 0xFFE4405F;
inline constexpr QRgb kGitHub = 0xFF333333;
inline constexpr QRgb kYouTube = 0xFFFF0000;
// Removal and failure marks, and an overdue prospect's outline.
inline constexpr QRgb kDestructive = 0xFFE53E3E;
inline constexpr QRgb kWarning = 0xFFCA5D00;
inline constexpr QRgb kOverdue = 0xFFD97548;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

} // namespace PeopleColours
