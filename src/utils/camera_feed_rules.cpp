#include "utils/camera_feed_rules.h"

#include <QUrl>

bool CameraFeedRules::isWebLink(const QString& address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString CameraFeedRules::effectiveStream(const QString& streamUrl)
{
    return isWebLink(streamUrl) ? streamUrl : QString();
}

CameraFeedRules::ViewSettings CameraFeedRules::settingsFor(const QString& source)
{
    // The same for every source: no feed may mix insecure content into a secure page.
    Q_UNUSED(source);
    return ViewSettings{};
}

QString CameraFeedRules::originOf(const QString& address)
{
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty() || url.authority().isEmpty()) {
        return address;
    }
    return url.scheme() + QStringLiteral("://") + url.authority() + QStringLiteral("/");
}

QString CameraFeedRules::escapeAttribute(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'"', QStringLiteral("&quot;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

QString CameraFeedRules::directStreamDocument(const QString& streamUrl)
{
    return QStringLiteral(
               "<!doctype html><html><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<style>html,body{margin:0;padding:0;height:100%;width:100%;background:#000;"
               "overflow:hidden;}img{display:block;width:100%;height:100%;object-fit:cover;"
               "object-position:center;}</style></head><body><img src=\"%1\" alt=\"\"></body>"
               "</html>")
        .arg(escapeAttribute(streamUrl));
}

QString CameraFeedRules::embedStyleSheet()
{
    return QStringLiteral(
        "html,body{margin:0!important;padding:0!important;overflow:hidden!important;"
        "background:#000!important;}"
        "header,footer,#MainMenu,[data-testid=\"stHeader\"],[data-testid=\"stToolbar\"],"
        "[data-testid=\"stDecoration\"],[data-testid=\"stStatusWidget\"]"
        "{display:none!important;}"
        ".stApp,[data-testid=\"stApp\"],[data-testid=\"stAppViewContainer\"],"
        "[data-testid=\"stMain\"]{padding:0!important;overflow:hidden!important;}"
        ".block-container,[data-testid=\"stMainBlockContainer\"],"
        "[data-testid=\"stAppViewBlockContainer\"]"
        "{padding:0!important;margin:0!important;max-width:100%!important;}"
        "[data-testid=\"stVerticalBlock\"],[data-testid=\"stVerticalBlockBorderWrapper\"]"
        "{gap:0!important;}");
}

bool CameraFeedRules::chromeVisible(bool autoHide, bool hovered, bool loading, bool failed)
{
    return !autoHide || hovered || loading || failed;
}
