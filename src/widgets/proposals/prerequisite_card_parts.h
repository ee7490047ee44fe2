#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class ElegantCard;
class Message;
class QVBoxLayout;
class QWidget;
class StyledTextLabel;

// Pieces every prerequisite card is built from, so the three kinds read alike.
namespace PrerequisiteCardParts {

// The text under `key` of a payload object, trimmed; empty when absent or not text.
[[nodiscard]] QString payloadText(const nlohmann::ordered_json& payload, const char* key);
// The metadata "payload" of `message` when it is an object, else null.
[[nodiscard]] const nlohmann::ordered_json* payloadObject(const Message& message);

// The card of a prerequisite: standard elevation, its border in the info blue. `column` gets
// the layout the card's rows go into, top to bottom, 12 px apart.
[[nodiscard]] ElegantCard* frame(QVBoxLayout*& column, QWidget* parent = nullptr);
// The chip (info tone, solid) with `chipLabel`, and beside it `sentence` in the secondary colour.
[[nodiscard]] QWidget* header(const QString& chipLabel, const QString& sentence);
// A paragraph in the secondary text colour.
[[nodiscard]] StyledTextLabel* secondaryText(const QString& text);
// The line under a connect tile. Connected: that "Save for later" locks the plan in; otherwise
// that it keeps the plan until `label` is connected, or, without a label, until the user
// connects the account.
[[nodiscard]] QString saveForLaterNote(const std::optional<QString>& label, bool connected);
// The short message of a failed in-place connection.
[[nodiscard]] QWidget* failureLine(const QString& text);
// A section label with `content` 6 px under it.
[[nodiscard]] QWidget* section(const QString& label, QWidget* content);
// The section "Why" over the reason, or null for an empty reason.
[[nodiscard]] QWidget* whyBlock(const QString& reason);
// An identifier read as words: split at "_", each piece's first letter raised, the rest as
// written ("google_ads" reads "Google Ads").
[[nodiscard]] QString identifierWords(const QString& identifier);

// Pushes an in-app route; a failure is caught and logged under `tag`.
void openRoute(const QString& route, const QString& tag);
// Hands `address` to the system browser when it parses as an http or https address with a
// host; anything else is refused (and logged under `tag`). True when the browser took it.
[[nodiscard]] bool openWebAddress(const QString& address, const QString& tag);
// True when `address` parses as an http or https address with a host.
[[nodiscard]] bool isWebAddress(const QString& address);

} // namespace PrerequisiteCardParts
