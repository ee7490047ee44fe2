#include "widgets/artifact_panel/formats/signed_download.h"

#include "services/artifacts/artifact_io.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/signed_preview_state.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

SignedDownloadAction::SignedDownloadAction(QWidget* context, ArtifactPanelController* controller,
                                           SignedDownloadTexts texts)
    : QObject(context)
    , m_context(context)
    , m_controller(controller)
    , m_texts(std::move(texts))
{
}

void SignedDownloadAction::setSource(const QString& url, std::optional<QString> documentId,
                                     const QString& title, DocumentFormat format)
{
    m_url = url;
    m_documentId = std::move(documentId);
    m_title = title;
    m_format = format;
}

void SignedDownloadAction::start()
{
    if (m_busy) {
        return;
    }
    AsyncErrors::detach(run());
}

void SignedDownloadAction::setBusy(bool busy)
{
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

QCoro::Task<void> SignedDownloadAction::run()
{
    if (m_busy) {
        co_return;
    }
    QPointer self(this);
    setBusy(true);
    try {
        co_await attempt(false);
    } catch (...) {
        if (self) {
            self->setBusy(false);
        }
        throw;
    }
    if (self) {
        setBusy(false);
    }
}

QCoro::Task<void> SignedDownloadAction::attempt(bool isRetry)
{
    QPointer self(this);
    QString failure;
    try {
        const QByteArray bytes = co_await ArtifactIO::fetchUrl(m_url, true, true);
        if (!self || !m_context) {
            co_return;
        }
        const std::optional<QString> path = co_await ArtifactIO::saveBytesAs(
            bytes, ArtifactIO::documentFilename(m_title, m_format), m_format);
        if (!self || !m_context) {
            co_return;
        }
        if (path) {
            showSuccess(m_context, m_texts.saved);
        }
        co_return;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self || !m_context) {
        co_return;
    }
    const bool expired = SignedPreviewState::isExpiredError(failure);
    if (expired && !isRetry && m_documentId && m_controller) {
        // Not caught: a failing refresh ends the download with its error.
        const std::optional<QString> fresh = co_await m_controller->refreshSignedUrl(*m_documentId);
        if (!self || !m_context) {
            co_return;
        }
        if (fresh && !fresh->isEmpty()) {
            m_url = *fresh;
            Q_EMIT urlRefreshed(m_url);
            co_await attempt(true);
            co_return;
        }
    }
    if (expired) {
        QPointer<SignedDownloadAction> guard(this);
        showToast(m_context, m_texts.expiredTitle, m_texts.expiredMessage, ToastVariant::error,
                  std::chrono::seconds(4), {ToastAction{QStringLiteral("Retry"), [guard] {
                                                            if (guard) {
                                                                guard->start();
                                                            }
                                                        }}});
        co_return;
    }
    showError(m_context, m_texts.failedTitle, m_texts.failedMessage);
}
