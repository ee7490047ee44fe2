#include "utils/external_link_policy.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QUrl>

namespace ExternalLinkPolicy {

bool isAllowed(const QString& url)
{
    return isAllowed(QUrl(url.trimmed(), QUrl::StrictMode));
}

bool isAllowed(const QUrl& parsed)
{
    if (!parsed.isValid()) {
        return false;
    }
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        return !parsed.path().isEmpty();
    }
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

std::optional<QString> webAddress(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        parsed.host().isEmpty()) {
        return std::nullopt;
    }
    return parsed.toString(QUrl::FullyEncoded);
}

const QStringList& knownChannelAppSchemes()
{
    static const QStringList schemes{
        QStringLiteral("twitter"),      QStringLiteral("x"),
        QStringLiteral("instagram"),    QStringLiteral("fb"),
        QStringLiteral("fb-messenger"), QStringLiteral("linkedin"),
        QStringLiteral("youtube"),      QStringLiteral("whatsapp"),
        QStringLiteral("tiktok"),       QStringLiteral("snapchat"),
        QStringLiteral("reddit"),       QStringLiteral("threads"),
        QStringLiteral("pinterest"),    QStringLiteral("tg"),
    };
    return schemes;
}

bool isAllowedChannelLink(const QString& url)
{
    return isAllowedChannelLink(QUrl(url.trimmed(), QUrl::StrictMode));
}

bool isAllowedChannelLink(const QUrl& parsed)
{
    if (!parsed.isValid()) {
        return false;
    }
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return !parsed.host().isEmpty();
    }
    if (!knownChannelAppSchemes().contains(scheme)) {
        return false;
    }
    return !parsed.host().isEmpty() || !parsed.path().isEmpty();
}

bool checkAndLog(const QString& url, const QString& tag)
{
    if (isAllowed(url)) {
        return true;
    }
    const QString scheme = QUrl(url.trimmed()).scheme();
    debugPrint(lcUi(),
               QLatin1Char('[') + tag + QStringLiteral("] refused to open a ") +
                   (scheme.isEmpty() ? QStringLiteral("scheme-less") : scheme + QLatin1Char(':')) +
                   QStringLiteral(" link"));
    return false;
}

} // namespace ExternalLinkPolicy
