#pragma once

#include <qcorotask.h>

#include <QPointer>

#include <functional>

class ArtifactPanelController;
class QWidget;

// The question before the panel's document is put away (closed, or replaced by another one)
// while it has unsaved changes.
class ArtifactPanelUnsavedGuard final {
public:
    ArtifactPanelUnsavedGuard() = delete;

    // True when the document may go: nothing is open, it has no unsaved changes, the user chose
    // "Discard", or "Save" saved it (back to its source when it can be, else a copy through the
    // save dialog). False for "Cancel", a dismissed question, a cancelled save dialog or a
    // failed save (shown as a toast on `context` while it is still there).
    [[nodiscard]] static QCoro::Task<bool> confirmLeave(QPointer<QWidget> context,
                                                        QPointer<ArtifactPanelController> panel);
    // Asks as confirmLeave does, then closes the panel when the answer allows it. Started
    // without waiting.
    static void closeAsking(QWidget* context, ArtifactPanelController* panel);
    // Asks as confirmLeave does, then runs `proceed` while `context` is still there. Started
    // without waiting; without unsaved changes `proceed` runs at once.
    static void runAsking(QWidget* context, ArtifactPanelController* panel,
                          std::function<void()> proceed);
    // Whether the open document has unsaved changes.
    [[nodiscard]] static bool hasUnsavedChanges(const ArtifactPanelController& panel);
};
