#pragma once

#include "state/studio/editor_session_contract.h"

#include <functional>

// The session of the video composer, whose editor runs in a web view and reports its own
// dirty state. Its unsaved work stays with the embedded editor: discarding does nothing.
class VideoComposeSession final : public EditorSessionContract {
    Q_OBJECT
public:
    // The composer page's request to save from its embedded editor.
    using SaveCallback = std::function<QCoro::Task<void>()>;

    explicit VideoComposeSession(SaveCallback save, QObject* parent = nullptr);
    ~VideoComposeSession() override;

    [[nodiscard]] bool isDirty() const override { return m_dirty; }
    // Runs the save callback.
    [[nodiscard]] QCoro::Task<void> save() override;
    // The editor's dirty report: a new value is stored and emitted (stored only, once
    // disposed); the value already held changes nothing.
    void reportDirty(bool dirty);

private:
    SaveCallback m_save;
    bool m_dirty = false;
};
