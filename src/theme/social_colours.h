#pragma once

#include <QRgb>
#include <QString>

// The fixed colours of the channel activity, review and social analytics screens. They mark a
// kind of thing (a platform, a figure) and are the same in both themes.
namespace SocialColours {

// The social analytics accent of a platform, by the lower-cased key; indigo for any other.
[[nodiscard]] QRgb platformColor(const QString& platform);

// The chosen range chip and the default platform colour.
inline constexpr QRgb kIndigo = 0xFF3D4A94;
// The analytics figures: followers, engagement, posts, impressions; the error mark.
inline constexpr QRgb kFollowers = 0xFF0078D4;
inline constexpr QRgb kEngagement = 0xFF0F7B0F;
inline constexpr QRgb kPosts = 0xFF3D4A94;
inline constexpr QRgb kImpressions = 0xFFCA5D00;
inline constexpr QRgb kError = 0xFFE53E3E;
// The review page's accent (its links and text buttons) and the draft field's box.
inline constexpr QRgb kReviewAccent = 0xFFD97548;
inline constexpr QRgb kDraftFill = 0xFFF2EEE5;
// The delete action of a comment.
inline constexpr QRgb kDelete = 0xFFD9534F;
// A post picture's box until it arrives, the scrim over a tile and the marks on it.
inline constexpr QRgb kMediaBox = 0xFF212121;
inline constexpr QRgb kScrim = 0xFF000000;
inline constexpr QRgb kOnMedia = 0xFFFFFFFF;

} // namespace SocialColours
