#include "services/rest/diagnostics/diagnostics_actions.h"

#include "services/app_wide/ui_bridge.h"
#include "services/platform/app_version.h"
#include "services/rest/diagnostics/log_file_upload.h"
#include "utils/async_errors.h"
#include "utils/settled.h"
#include "utils/shared_result.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>

namespace {

std::chrono::milliseconds& uploadTimeLimit()
{
    static std::chrono::milliseconds limit = DiagnosticsActions::kUploadTimeLimit;
    return limit;
}

// Runs the upload to its end, whoever still waits for it.
QCoro::Task<void> runUpload(SharedResult<void> result)
{
    auto uploading = settle([] { return LogFileUpload::uploadLogFileToBackend(); });
    if (const std::exception_ptr failure = (co_await std::move(uploading)).failure) {
        result.fail(failure);
    } else {
        result.complete();
    }
}

void copyText(const QString& text)
{
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}

} // namespace

QCoro::Task<void> DiagnosticsActions::handleUploadLogs(UploadScreen screen)
{
    // Shared with the dialog's callback, which may outlive this call.
    auto dialogOpen = std::make_shared<bool>(true);
    if (screen.showProgress) {
        screen.showProgress([dialogOpen] { *dialogOpen = false; });
    }

    SharedResult<void> upload;
    runUpload(upload);
    std::optional<QString> failure;
    if (!co_await upload.waitFor(uploadTimeLimit())) {
        failure = QStringLiteral("Upload timed out after 30 seconds");
    } else {
        auto waiting = settle([upload] { return upload.wait(); });
        if (const std::exception_ptr failed = (co_await std::move(waiting)).failure) {
            failure = AsyncErrors::describe(failed);
        }
    }

    if (screen.isMounted && !screen.isMounted()) {
        co_return;
    }
    if (*dialogOpen) {
        *dialogOpen = false;
        if (screen.closeProgress) {
            screen.closeProgress();
        }
    }
    if (failure) {
        UiBridge::instance().showToast(
            {QStringLiteral("Failed to upload logs"), *failure, ToastVariant::error});
    } else {
        UiBridge::instance().showToast({QStringLiteral("Logs uploaded")});
    }
}

DiagnosticsActions::CopyTarget
DiagnosticsActions::copyTarget(const std::optional<QString>& activeLeaderId,
                               const std::optional<QString>& leaderName,
                               const std::optional<User>& user)
{
    if (activeLeaderId) {
        return {activeLeaderId,
                leaderName && !leaderName->isEmpty() ? *leaderName : QStringLiteral("Leader")};
    }
    if (!user) {
        return {std::nullopt, QStringLiteral("You")};
    }
    const auto& name = user->name();
    return {user->id(), name && !name->isEmpty() ? *name : QStringLiteral("You")};
}

void DiagnosticsActions::copyUserId(const CopyTarget& target, bool screenShown)
{
    if (!target.id) {
        return;
    }
    copyText(*target.id);
    if (screenShown) {
        UiBridge::instance().showToast(
            {QStringLiteral("Copied ") + target.name + QStringLiteral("'s User ID")});
    }
}

void DiagnosticsActions::copyVersion(bool screenShown)
{
    const QString version = AppVersion::displayString();
    if (!version.isEmpty()) {
        copyText(version);
    }
    if (!screenShown) {
        return;
    }
    if (version.isEmpty()) {
        UiBridge::instance().showToast(
            {QStringLiteral("No version available"), {}, ToastVariant::error});
    } else {
        UiBridge::instance().showToast({QStringLiteral("Copied ") + version});
    }
}

void DiagnosticsActions::setUploadTimeLimitForTesting(std::chrono::milliseconds limit)
{
    uploadTimeLimit() = limit.count() > 0 ? limit : kUploadTimeLimit;
}
