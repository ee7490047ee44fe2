#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class JsonObject;

// The readings of a content card's source material, worked out without a window.
namespace ContentSourceTexts {

// The quoted post's reply context: who is answered and what they wrote.
struct ReplyContext {
    // With one leading "@"; none for a missing or empty author.
    std::optional<QString> handle;
    // Trimmed; none for missing or blank text (then no block is shown at all).
    std::optional<QString> text;
};
// Author from "authorHandle", else "author_handle", else "author"; text from "text", else
// "body".
[[nodiscard]] ReplyContext replyContext(const JsonObject& context);

// The "url" of every media item whose "type", upper-cased, is "IMAGE" and whose "url" is
// non-empty text, in order.
[[nodiscard]] QStringList imageUrls(const QList<JsonObject>& media);

// 7 -> "7 / 10"; 7.46 -> "7.5 / 10"; 10.0 -> "10 / 10".
[[nodiscard]] QString scoreText(double score);

} // namespace ContentSourceTexts
