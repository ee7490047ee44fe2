#pragma once

#include "services/artifacts/document_format.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class ArtifactPanelController;

// The toasts of one kind of download.
struct SignedDownloadTexts {
    QString saved = QStringLiteral("Saved");
    QString expiredTitle;
    QString expiredMessage;
    QString failedTitle;
    QString failedMessage = QStringLiteral("Please try again.");
};

// The download of a stored document from its signed, expiring link: the bytes are fetched
// without the session's token and without the HTTP client's own toast, then offered through the
// file-save dialog. An expired link (401, 403, 410) asks the panel controller once for a fresh
// link and tries again; a second expiry, or no fresh link, ends in the expired toast with
// "Retry". One download at a time: start() while busy does nothing. Every step after a wait stops
// when the context widget is gone. UI thread.
class SignedDownloadAction final : public QObject {
    Q_OBJECT
public:
    SignedDownloadAction(QWidget* context, ArtifactPanelController* controller,
                         SignedDownloadTexts texts);

    // What to download; the link is the one to start from until a refresh replaces it.
    void setSource(const QString& url, std::optional<QString> documentId, const QString& title,
                   DocumentFormat format);
    [[nodiscard]] const QString& currentUrl() const { return m_url; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

    // Runs the download without waiting; nothing while one runs.
    void start();
    [[nodiscard]] QCoro::Task<void> run();

Q_SIGNALS:
    void busyChanged(bool busy);
    // A fresh link replaced the expired one.
    void urlRefreshed(const QString& url);

private:
    [[nodiscard]] QCoro::Task<void> attempt(bool isRetry);
    void setBusy(bool busy);

    QPointer<QWidget> m_context;
    QPointer<ArtifactPanelController> m_controller;
    SignedDownloadTexts m_texts;
    QString m_url;
    std::optional<QString> m_documentId;
    QString m_title;
    DocumentFormat m_format = DocumentFormat::pdf;
    bool m_busy = false;
};
