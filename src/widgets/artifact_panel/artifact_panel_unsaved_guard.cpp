#include "widgets/artifact_panel/artifact_panel_unsaved_guard.h"

#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_artifact.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/settled.h"

#include <QWidget>

#include <exception>

bool ArtifactPanelUnsavedGuard::hasUnsavedChanges(const ArtifactPanelController& panel)
{
    const auto& open = panel.openRecord();
    return open && open->buffer && open->buffer->isDirty();
}

QCoro::Task<bool> ArtifactPanelUnsavedGuard::confirmLeave(QPointer<QWidget> context,
                                                          QPointer<ArtifactPanelController> panel)
{
    if (!panel || !hasUnsavedChanges(*panel)) {
        co_return true;
    }
    if (!context) {
        co_return false;
    }
    const QString message = QStringLiteral("\u201C") + panel->openRecord()->title +
                            QStringLiteral("\u201D has changes that are not saved yet.");
    const std::optional<UnsavedChangesChoice> choice =
        co_await showElegantUnsavedChanges(context, message);
    if (!panel || !choice || *choice == UnsavedChangesChoice::cancel) {
        co_return false;
    }
    if (*choice == UnsavedChangesChoice::discard) {
        co_return true;
    }
    std::exception_ptr failure;
    bool saved = false;
    if (panel->openRecord() && panel->openRecord()->canSaveToSource()) {
        auto saving = settle([&] { return panel->saveToSource(); });
        failure = (co_await std::move(saving)).failure;
        saved = !failure;
    } else {
        auto exporting = settle([&] { return panel->exportAs(); });
        const auto exported = co_await std::move(exporting);
        failure = exported.failure;
        saved = exported.value && exported.value->has_value();
    }
    if (failure && context) {
        showError(context, QStringLiteral("Could not save"), friendlyErrorMessage(failure));
    }
    co_return saved;
}

namespace {

QCoro::Task<void> unsavedGuardClose(QPointer<QWidget> context,
                                    QPointer<ArtifactPanelController> panel)
{
    const bool leave = co_await ArtifactPanelUnsavedGuard::confirmLeave(context, panel);
    if (leave && panel) {
        panel->close();
    }
}

} // namespace

static QCoro::Task<void> unsavedGuardRun(QPointer<QWidget> context,
                                         QPointer<ArtifactPanelController> panel,
                                         std::function<void()> proceed)
{
    const bool leave = co_await ArtifactPanelUnsavedGuard::confirmLeave(context, panel);
    if (leave && context) {
        proceed();
    }
}

void ArtifactPanelUnsavedGuard::closeAsking(QWidget* context, ArtifactPanelController* panel)
{
    if (panel && !hasUnsavedChanges(*panel)) {
        panel->close();
        return;
    }
    AsyncErrors::detach(unsavedGuardClose(context, panel));
}

void ArtifactPanelUnsavedGuard::runAsking(QWidget* context, ArtifactPanelController* panel,
                                          std::function<void()> proceed)
{
    if (!panel || !hasUnsavedChanges(*panel)) {
        proceed();
        return;
    }
    AsyncErrors::detach(unsavedGuardRun(context, panel, std::move(proceed)));
}
