#include "theme/ui/shell/update_toast_observer.h"

#include "services/platform/update_service.h"
#include "theme/ui/shell/update_toast_card.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QTimer>

#include <chrono>

UpdateToastObserver::UpdateToastObserver(QWidget* context)
    : QObject(context)
    , m_context(context)
{
    connect(&UpdateService::instance(), &UpdateService::availableUpdateChanged, this,
            &UpdateToastObserver::onAvailableChanged);
    QTimer::singleShot(0, this, &UpdateToastObserver::onAvailableChanged);
}

QString UpdateToastObserver::toastMessage(const std::optional<QString>& notes)
{
    const QString trimmed = notes ? notes->trimmed() : QString();
    if (trimmed.size() > kNotesLimit) {
        return trimmed.left(kNotesCut) + QStringLiteral("...");
    }
    return trimmed;
}

QString UpdateToastObserver::toastTitle(const QString& version)
{
    return QStringLiteral("Quobel Keld ") + version + QStringLiteral(" is ready");
}

void UpdateToastObserver::onAvailableChanged()
{
    if (!m_context) {
        return;
    }
    const auto& available = UpdateService::instance().availableUpdate();
    if (!available || !available->download) {
        return;
    }
    if (m_lastVersion == available->version) {
        return;
    }
    m_lastVersion = available->version;
    showUpdateToast(*available);
}

void UpdateToastObserver::showUpdateToast(const UpdateInfo& info)
{
    const QString title = toastTitle(info.version);
    const QString notes = toastMessage(info.releaseNotes);
    ToastBuilder builder = [title, notes](std::function<void()> dismiss) -> QWidget* {
        return new UpdateToastCard(
            title, notes,
            [] { AsyncErrors::detach(UpdateService::instance().startDownloadAndPrepare()); },
            std::move(dismiss));
    };
    showToast(m_context, title, notes, ToastVariant::info, std::chrono::milliseconds(kLifetimeMs),
              {}, std::move(builder));
}
