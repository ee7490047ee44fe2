#include "services/engines/desktop_context_exclusions.h"

#include "services/engines/desktop_context_patterns.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Password managers and credential screens, by executable name or bundle id, compared exactly.
constexpr const char* kBuiltInApplicationIds[] = {
    // Windows executables.
    "1password.exe",
    "1password.browsersupport.exe",
    "bitwarden.exe",
    "keepass.exe",
    "keepassxc.exe",
    "lastpass.exe",
    "dashlane.exe",
    "nordpass.exe",
    "enpass.exe",
    "credentialuibroker.exe",
    "logonui.exe",
    "consent.exe",
    "sechealthui.exe",
    // macOS bundles.
    "com.1password.1password",
    "com.1password.7",
    "com.bitwarden.desktop",
    "org.keepassxc.keepassxc",
    "com.lastpass.lastpass",
    "in.sinew.enpass-desktop",
    "com.apple.keychainaccess",
    "com.apple.securityagent",
    "com.apple.passwords",
    // Linux executables of the same password managers, and the desktops' keyrings.
    "1password",
    "bitwarden",
    "keepassxc",
    "enpass",
    "nordpass",
    "seahorse",
    "kwalletmanager5",
    // Window classes of password managers that run inside a runtime (KeePass 2 under mono).
    "keepass2",
};

// Identifiers that begin with one of these.
constexpr const char* kBuiltInApplicationPrefixes[] = {"keeper", "com.dashlane.", "com.nordpass."};

// Identity providers' sign-in hosts: Google accounts, Microsoft work and school accounts,
// Microsoft personal accounts, the AWS console sign-in, Okta, OneLogin, Atlassian's identity
// service, Auth0 and Duo Security.
constexpr const char* kBuiltInSignInDomains[] = {
    "accounts.google.com",
    "login.microsoftonline.com",
    "login.live.com",
    "signin.aws.amazon.com",
    "okta.com",
    "onelogin.com",
    "id.atlassian.com",
    "auth0.com",
    "duosecurity.com",
};

QString normalized(const QString& text)
{
    return DesktopContextPatterns::trimmed(text).toLower();
}

bool isDomainOrSubdomain(const QString& domain, const QString& entry)
{
    return domain == entry || (domain.size() > entry.size() && domain.endsWith(entry) &&
                               domain.at(domain.size() - entry.size() - 1) == QLatin1Char('.'));
}

bool isBuiltInApplication(const QString& id)
{
    for (const char* builtIn : kBuiltInApplicationIds) {
        if (id == QLatin1String(builtIn)) {
            return true;
        }
    }
    for (const char* prefix : kBuiltInApplicationPrefixes) {
        if (id.startsWith(QLatin1String(prefix))) {
            return true;
        }
    }
    return false;
}

} // namespace

ExclusionMatcher::ExclusionMatcher(QList<DesktopContextExclusion> excludedApps,
                                   QStringList excludedDomains,
                                   QList<DesktopContextExclusion> allowedApps,
                                   QStringList allowedDomains)
    : m_excludedApps(entriesOf(excludedApps))
    , m_excludedDomains(domainsOf(excludedDomains))
    , m_allowedApps(entriesOf(allowedApps))
    , m_allowedDomains(domainsOf(allowedDomains))
{
}

QList<ExclusionMatcher::Entry>
ExclusionMatcher::entriesOf(const QList<DesktopContextExclusion>& list)
{
    QList<Entry> entries;
    for (const DesktopContextExclusion& exclusion : list) {
        entries.append({normalized(exclusion.value()), normalized(exclusion.label())});
    }
    return entries;
}

QStringList ExclusionMatcher::domainsOf(const QStringList& list)
{
    QStringList domains;
    for (const QString& domain : list) {
        const QString entry = normalized(domain);
        if (!entry.isEmpty()) {
            domains.append(entry);
        }
    }
    return domains;
}

bool ExclusionMatcher::anyEntryMatches(const QList<Entry>& entries, const QString& id,
                                       const QString& name)
{
    const auto matches = [&](const QString& text) {
        return !text.isEmpty() && (id == text || (!name.isEmpty() && name == text));
    };
    return std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& entry) {
        return matches(entry.value) || matches(entry.label);
    });
}

bool ExclusionMatcher::isAppExcluded(const QString& applicationId, const QString& application,
                                     const QString& windowClass) const
{
    const QString id = normalized(applicationId);
    const QString name = normalized(application);
    if (id.isEmpty() && name.isEmpty()) {
        return false;
    }
    if (!id.isEmpty() && isBuiltInApplication(id)) {
        return true;
    }
    const QString windowClassName = normalized(windowClass);
    if (!windowClassName.isEmpty() && isBuiltInApplication(windowClassName)) {
        return true;
    }
    return anyEntryMatches(m_excludedApps, id, name);
}

bool ExclusionMatcher::isAppAllowed(const QString& applicationId, const QString& application) const
{
    const QString id = normalized(applicationId);
    const QString name = normalized(application);
    if (id.isEmpty() && name.isEmpty()) {
        return false;
    }
    return anyEntryMatches(m_allowedApps, id, name);
}

bool ExclusionMatcher::isDomainExcluded(const QString& domain) const
{
    const QString host = normalized(domain);
    if (host.isEmpty()) {
        return false;
    }
    for (const char* builtIn : kBuiltInSignInDomains) {
        if (isDomainOrSubdomain(host, QString::fromLatin1(builtIn))) {
            return true;
        }
    }
    return std::any_of(m_excludedDomains.cbegin(), m_excludedDomains.cend(),
                       [&](const QString& entry) { return isDomainOrSubdomain(host, entry); });
}

bool ExclusionMatcher::isDomainAllowed(const QString& domain) const
{
    const QString host = normalized(domain);
    if (host.isEmpty()) {
        return false;
    }
    return std::any_of(m_allowedDomains.cbegin(), m_allowedDomains.cend(),
                       [&](const QString& entry) { return isDomainOrSubdomain(host, entry); });
}

namespace DesktopContextRedaction {

bool isAuthWindowTitle(const QString& windowTitle)
{
    static const QRegularExpression pattern = DesktopContextPatterns::compiled(
        QStringLiteral("\\b(?:") + DesktopContextPatterns::caseless(QStringLiteral("sign")) +
        QLatin1Char('|') + DesktopContextPatterns::caseless(QStringLiteral("log")) +
        QStringLiteral(")[") + QLatin1String(DesktopContextPatterns::kSpaceChars) +
        QStringLiteral("-]?") + DesktopContextPatterns::caseless(QStringLiteral("in")) +
        QStringLiteral("\\b"));
    const QString title = DesktopContextPatterns::trimmed(windowTitle);
    if (title.isEmpty()) {
        return false;
    }
    return pattern.match(DesktopContextPatterns::wellFormed(title)).hasMatch();
}

} // namespace DesktopContextRedaction
