#pragma once

#include "state/artifact_panel/artifact.h"

#include <QString>

#include <optional>

// A viewer of a document at an address: the panel's views render it from the URL; nothing is
// fetched into a buffer. The fingerprint is fixed when it is built: a viewer shown on another
// URL is a new artifact.
class UrlViewerArtifact : public Artifact {
    Q_OBJECT
public:
    UrlViewerArtifact(QString kind, QString url, QObject* parent = nullptr);

    [[nodiscard]] const QString& url() const { return m_url; }
    [[nodiscard]] QString kind() const override { return m_kind; }
    // The kind, ":" and the URL ("pdf:https://…").
    [[nodiscard]] QString fingerprint() const override { return m_kind + QLatin1Char(':') + m_url; }

private:
    QString m_kind;
    QString m_url;
};

class ImageArtifact final : public UrlViewerArtifact {
    Q_OBJECT
public:
    explicit ImageArtifact(QString url, QObject* parent = nullptr)
        : UrlViewerArtifact(QStringLiteral("image"), std::move(url), parent)
    {
    }
};

class PdfArtifact final : public UrlViewerArtifact {
    Q_OBJECT
public:
    explicit PdfArtifact(QString url, QObject* parent = nullptr)
        : UrlViewerArtifact(QStringLiteral("pdf"), std::move(url), parent)
    {
    }
};

class DocxArtifact final : public UrlViewerArtifact {
    Q_OBJECT
public:
    explicit DocxArtifact(QString url, QObject* parent = nullptr)
        : UrlViewerArtifact(QStringLiteral("docx"), std::move(url), parent)
    {
    }
};

class PptxArtifact final : public UrlViewerArtifact {
    Q_OBJECT
public:
    explicit PptxArtifact(QString url, QObject* parent = nullptr)
        : UrlViewerArtifact(QStringLiteral("pptx"), std::move(url), parent)
    {
    }
};

// A streamed video or audio file. The player belongs to the panel's view; the view reports a
// playback failure here (fail()), which the view then shows. Nothing is retried.
class StreamedMediaArtifact : public UrlViewerArtifact {
    Q_OBJECT
public:
    using UrlViewerArtifact::UrlViewerArtifact;

    [[nodiscard]] bool hasFailed() const { return m_failed; }
    // Sets the failed flag and notifies, once; nothing after dispose().
    void fail();

private:
    bool m_failed = false;
};

class VideoArtifact final : public StreamedMediaArtifact {
    Q_OBJECT
public:
    explicit VideoArtifact(QString url, QObject* parent = nullptr)
        : StreamedMediaArtifact(QStringLiteral("video"), std::move(url), parent)
    {
    }
};

class AudioArtifact final : public StreamedMediaArtifact {
    Q_OBJECT
public:
    explicit AudioArtifact(QString url, QObject* parent = nullptr)
        : StreamedMediaArtifact(QStringLiteral("audio"), std::move(url), parent)
    {
    }
};

// An HTML deck or magazine issue stored at the service: known by its backend id (never empty),
// shown from its download URL, fingerprinted by the content fingerprint the service gave.
class StoredHtmlArtifact : public Artifact {
    Q_OBJECT
public:
    StoredHtmlArtifact(QString kind, QString backendArtifactId, QString title, QString url,
                       std::optional<QString> contentFingerprint, QObject* parent = nullptr);

    [[nodiscard]] QString kind() const override { return m_kind; }
    [[nodiscard]] const QString& backendArtifactId() const { return m_backendId; }
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QString& url() const { return m_url; }
    [[nodiscard]] const std::optional<QString>& contentFingerprint() const
    {
        return m_contentFingerprint;
    }
    // kind + ":" + backend id + ":" + the content fingerprint, or "unknown" in its place.
    [[nodiscard]] QString fingerprint() const override;
    // After a save or an edit at the service: the new fingerprint and URL; notifies.
    void updateAfterSave(const QString& fingerprint, const QString& url);
    // Before a reload of a document that changed elsewhere; notifies.
    void forgetFingerprint();

private:
    QString m_kind;
    QString m_backendId;
    QString m_title;
    QString m_url;
    std::optional<QString> m_contentFingerprint;
};

class DeckArtifact final : public StoredHtmlArtifact {
    Q_OBJECT
public:
    DeckArtifact(QString backendArtifactId, QString title, QString downloadUrl,
                 std::optional<QString> contentFingerprint, QObject* parent = nullptr)
        : StoredHtmlArtifact(QStringLiteral("deck"), std::move(backendArtifactId), std::move(title),
                             std::move(downloadUrl), std::move(contentFingerprint), parent)
    {
    }
};

class MagazineArtifact final : public StoredHtmlArtifact {
    Q_OBJECT
public:
    MagazineArtifact(QString backendArtifactId, QString title, QString url,
                     std::optional<QString> contentFingerprint, QObject* parent = nullptr)
        : StoredHtmlArtifact(QStringLiteral("magazine"), std::move(backendArtifactId),
                             std::move(title), std::move(url), std::move(contentFingerprint),
                             parent)
    {
    }
};
