#pragma once

#include <QString>

class QUrl;

// Which outside links may be handed to the system: http, https and mailto only. Anything else
// (file:, javascript:, custom schemes) is refused and logged by the caller's tag.
namespace ExternalLinkPolicy {

[[nodiscard]] bool isAllowed(const QString& url);
[[nodiscard]] bool isAllowed(const QUrl& url);

// True when allowed; otherwise writes "[<tag>] refused to open a <scheme>: link" and gives false.
[[nodiscard]] bool checkAndLog(const QString& url, const QString& tag);

} // namespace ExternalLinkPolicy
