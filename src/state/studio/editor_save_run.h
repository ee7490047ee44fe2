#pragma once

#include "services/net/request_scope.h"

#include <qcorotask.h>

#include <utility>

// The save of a studio editor, as a member of the editor: one at a time, and the save under way
// is the editor's busy flag (isSaving()). A save runs to its end even when its editor closes:
// its requests carry no cancel token, so a version being stored is not cut off half-way. The
// caller of a save whose editor closed meanwhile is told it was dropped and touches nothing.
// A save that must not run twice checks isSaving() before it starts. UI thread only.
class EditorSaveRun final {
public:
    EditorSaveRun() = default;
    EditorSaveRun(const EditorSaveRun&) = delete;
    EditorSaveRun& operator=(const EditorSaveRun&) = delete;

    // Calls `save` (a callable that answers a QCoro::Task) at once and awaits its task. The
    // callable is kept until its task ends; it must not reach its editor after a suspension
    // unless it checks that the editor is still there.
    template <typename Fn>
    [[nodiscard]] QCoro::Task<RequestOutcome<RequestScopeDetail::ValueOf<Fn>>> run(Fn save)
    {
        return m_pending.run([save = std::move(save)]() mutable {
            // No cancel token: closing the editor leaves the save's requests running.
            const HttpCancelToken::Ambient untied(nullptr);
            return save();
        });
    }

    [[nodiscard]] bool isSaving() const { return m_pending.isPending(); }

private:
    PendingRequest m_pending;
};
