#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QUrl;

// Which outside links may be handed to the system: http, https and mailto only. Anything else
// (file:, javascript:, custom schemes) is refused and logged by the caller's tag.
namespace ExternalLinkPolicy {

[[nodiscard]] bool isAllowed(const QString& url);
[[nodiscard]] bool isAllowed(const QUrl& url);

// The schemes of the social and messaging channels' own apps that a channel link may name
// ("instagram://...", "fb://..."), lower case. No local scheme (file:, smb:, ms-*) is among them.
[[nodiscard]] const QStringList& knownChannelAppSchemes();
// A link that opens a channel: http or https with a host, or one of the known channel app
// schemes with something after it. Refuses everything else, mailto included.
[[nodiscard]] bool isAllowedChannelLink(const QString& url);
[[nodiscard]] bool isAllowedChannelLink(const QUrl& url);

// A web address the program fetches itself (an audio stream, a document): http or https with a
// host, in its fully encoded form; none for anything else (a file, a device, a custom scheme).
[[nodiscard]] std::optional<QString> webAddress(const QString& url);

// True when allowed; otherwise writes "[<tag>] refused to open a <scheme>: link" and gives false.
[[nodiscard]] bool checkAndLog(const QString& url, const QString& tag);

} // namespace ExternalLinkPolicy
