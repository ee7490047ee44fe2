#include "state/artifact_panel/viewer_artifacts.h"

UrlViewerArtifact::UrlViewerArtifact(QString kind, QString url, QObject* parent)
    : Artifact(parent)
    , m_kind(std::move(kind))
    , m_url(std::move(url))
{
}

void StreamedMediaArtifact::fail()
{
    if (m_failed || isDisposed()) {
        return;
    }
    m_failed = true;
    notify();
}

StoredHtmlArtifact::StoredHtmlArtifact(QString kind, QString backendArtifactId, QString title,
                                       QString url, std::optional<QString> contentFingerprint,
                                       QObject* parent)
    : Artifact(parent)
    , m_kind(std::move(kind))
    , m_backendId(std::move(backendArtifactId))
    , m_title(std::move(title))
    , m_url(std::move(url))
    , m_contentFingerprint(std::move(contentFingerprint))
{
}

QString StoredHtmlArtifact::fingerprint() const
{
    return m_kind + QLatin1Char(':') + m_backendId + QLatin1Char(':') +
           m_contentFingerprint.value_or(QStringLiteral("unknown"));
}

void StoredHtmlArtifact::updateAfterSave(const QString& fingerprint, const QString& url)
{
    m_contentFingerprint = fingerprint;
    m_url = url;
    notify();
}

void StoredHtmlArtifact::forgetFingerprint()
{
    m_contentFingerprint.reset();
    notify();
}
