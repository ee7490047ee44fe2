#include "widgets/web/editor/editor_scheme_handler.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <array>

namespace {

QByteArray editorContentType(const QString& path)
{
    static const std::array<std::pair<const char*, const char*>, 8> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    for (const auto& [suffix, type] : kTypes) {
        if (path.endsWith(QLatin1String(suffix))) {
            return type;
        }
    }
    return "application/octet-stream";
}

QString editorOnceToken()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QString token;
    for (const quint32 word : words) {
        token += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    }
    return token;
}

} // namespace

EditorSchemeHandler::EditorSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

void EditorSchemeHandler::registerWithEngine()
{
    QWebEngineUrlScheme scheme(HostedEditorScheme::kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void EditorSchemeHandler::setSite(const HostedEditorSite& site)
{
    m_site = site;
    m_once.clear();
}

QUrl EditorSchemeHandler::rootUrl() const
{
    QUrl url;
    url.setScheme(QString::fromLatin1(HostedEditorScheme::kScheme));
    url.setHost(m_site.host);
    url.setPath(QStringLiteral("/"));
    return url;
}

bool EditorSchemeHandler::isSiteUrl(const QUrl& url) const
{
    return !m_site.host.isEmpty() && url.scheme() == QLatin1String(HostedEditorScheme::kScheme) &&
           url.host().compare(m_site.host, Qt::CaseInsensitive) == 0 && url.port() == -1 &&
           url.userInfo().isEmpty();
}

QUrl EditorSchemeHandler::publishOnce(QByteArray bytes, QByteArray mimeType)
{
    const QString token = editorOnceToken();
    m_once.insert(token, Published{std::move(bytes), std::move(mimeType)});
    QUrl url = rootUrl();
    url.setPath(QStringLiteral("/once/") + token);
    return url;
}

void EditorSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (!isSiteUrl(url) || job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QString path = url.path();
    QByteArray bytes;
    QByteArray type;
    if (path.startsWith(QLatin1String("/once/"))) {
        const auto found = m_once.find(path.mid(6));
        if (found == m_once.end()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        bytes = std::move(found->bytes);
        type = found->mimeType.isEmpty() ? QByteArrayLiteral("application/octet-stream")
                                         : found->mimeType;
        m_once.erase(found);
    } else {
        if (path.isEmpty() || path == QLatin1String("/")) {
            path = QStringLiteral("/index.html");
        }
        const auto file = m_site.files.constFind(path);
        if (file == m_site.files.constEnd()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        bytes = *file;
        type = editorContentType(path);
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(type, buffer);
}
