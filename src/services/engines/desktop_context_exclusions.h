#pragma once

#include "models/desktop_context_exclusion.h"

#include <QList>
#include <QString>
#include <QStringList>

// Decides, for the window in front, whether its application or page domain is off limits (never
// captured) and, for the watch mode that captures only chosen things, whether it is allowed.
// The off-limits answers combine the built-in lists (password managers, the systems' sign-in and
// credential screens, identity providers' sign-in hosts) with the user's lists. Everything is
// compared trimmed and lower-cased. Immutable: a change of settings makes a new matcher.
class ExclusionMatcher final {
public:
    ExclusionMatcher(QList<DesktopContextExclusion> excludedApps, QStringList excludedDomains,
                     QList<DesktopContextExclusion> allowedApps, QStringList allowedDomains);

    // The identifier (executable name or bundle id) and the window class (where the window
    // system names one: KeePass 2 runs as "mono-sgen" in a window of class "KeePass2") are
    // checked against the built-in lists; then the identifier and the display name against the
    // user's entries, each by its value and its label. False when the identifier and the name
    // are both empty.
    [[nodiscard]] bool isAppExcluded(const QString& applicationId, const QString& application,
                                     const QString& windowClass = {}) const;
    // The user's watch-list entries only.
    [[nodiscard]] bool isAppAllowed(const QString& applicationId, const QString& application) const;
    // The domain or any sub-domain of a built-in sign-in host or of a user's entry.
    [[nodiscard]] bool isDomainExcluded(const QString& domain) const;
    // The domain or any sub-domain of a watch-list entry.
    [[nodiscard]] bool isDomainAllowed(const QString& domain) const;

private:
    struct Entry {
        QString value;
        QString label;
    };
    [[nodiscard]] static QList<Entry> entriesOf(const QList<DesktopContextExclusion>& list);
    [[nodiscard]] static QStringList domainsOf(const QStringList& list);
    [[nodiscard]] static bool anyEntryMatches(const QList<Entry>& entries, const QString& id,
                                              const QString& name);

    QList<Entry> m_excludedApps;
    QStringList m_excludedDomains;
    QList<Entry> m_allowedApps;
    QStringList m_allowedDomains;
};

namespace DesktopContextRedaction {

// Whether a window title speaks of signing or logging in ("Sign in", "Sign-in", "signin",
// "Log In", "login" as whole words, any ASCII letter case).
[[nodiscard]] bool isAuthWindowTitle(const QString& windowTitle);

} // namespace DesktopContextRedaction
