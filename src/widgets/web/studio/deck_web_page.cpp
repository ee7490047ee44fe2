#include "widgets/web/studio/deck_web_page.h"

#include "utils/log_categories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineScriptCollection>

DeckWebPage::DeckWebPage(QObject* parent)
    : QWebEnginePage(parent)
{
}

DeckWebPage::DeckWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
}

void DeckWebPage::addDeckScripts(const QList<QWebEngineScript>& scripts)
{
    m_deckScripts.append(scripts);
    installDeckScripts();
}

void DeckWebPage::openDeck(const QUrl& url)
{
    m_deckUrl = url;
    m_deckOrigin = originOf(url);
    installDeckScripts();
    load(url);
}

bool DeckWebPage::isDeckOrigin(const QUrl& url) const
{
    return !m_deckOrigin.isEmpty() && originOf(url) == m_deckOrigin;
}

bool DeckWebPage::showsDeck() const
{
    return isDeckOrigin(url());
}

QString DeckWebPage::originOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return {};
    }
    const QString scheme = url.scheme().toLower();
    QString origin = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded).toLower();
    const int port = url.port();
    const bool defaultPort = (scheme == QLatin1String("http") && port == 80) ||
                             (scheme == QLatin1String("https") && port == 443);
    if (port >= 0 && !defaultPort) {
        origin += QLatin1Char(':') + QString::number(port);
    }
    return origin;
}

QString DeckWebPage::jsString(const QString& text)
{
    // A one-element array keeps the quoting to QJsonDocument; the brackets are cut off again.
    QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    json = json.mid(1, json.size() - 2);
    // Line and paragraph separators end a script line in older engines.
    return QString::fromUtf8(json)
        .replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
}

bool DeckWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // The deck's frames may show other content; the page itself stays on the deck. A load the
    // app asks for itself (typed) is the app's choice; the deck scripts and bridges then stand
    // aside because the page no longer shows the deck.
    if (!isMainFrame || m_deckOrigin.isEmpty() || type == NavigationTypeTyped) {
        return true;
    }
    if (isDeckOrigin(url)) {
        return true;
    }
    qCWarning(lcUi, "[DeckWebPage] blocked navigation away from the deck to %s",
              qPrintable(originOf(url)));
    return false;
}

void DeckWebPage::installDeckScripts()
{
    auto* collection = &scripts();
    for (const auto& script : m_installed) {
        collection->remove(script);
    }
    m_installed.clear();
    if (m_deckOrigin.isEmpty()) {
        return;
    }
    const QString origin = jsString(m_deckOrigin);
    for (auto script : m_deckScripts) {
        // Only the deck's own origin runs the script (a foreign page gets nothing of it).
        script.setSourceCode(QStringLiteral("(function(){if(window.location.origin!==%1)"
                                            "return;\n%2\n})();")
                                 .arg(origin, script.sourceCode()));
        script.setRunsOnSubFrames(false);
        collection->insert(script);
        m_installed.append(script);
    }
}
