#pragma once

#include "state/studio/editor_session_contract.h"

#include <QPointer>

#include <memory>

class ArtifactPanelController;
class MarkdownBuffer;

// The session of the markdown (manuscript) editor over the panel's markdown buffer: dirty
// while the buffer is, saved back to where the panel opened it from.
class ManuscriptEditorSession final : public EditorSessionContract {
    Q_OBJECT
public:
    // Starts listening to the buffer: every change of it emits the buffer's dirty flag.
    ManuscriptEditorSession(std::shared_ptr<MarkdownBuffer> buffer,
                            ArtifactPanelController* controller, QObject* parent = nullptr);

    [[nodiscard]] bool isDirty() const override;
    // ArtifactPanelController::saveToSource while the panel shows this buffer; otherwise fails
    // with "No save destination. Use Save as… (exportAs) instead.".
    [[nodiscard]] QCoro::Task<void> save() override;
    // Puts the buffer's text back to its last clean text; nothing when they are equal.
    [[nodiscard]] QCoro::Task<void> discard() override;

    [[nodiscard]] const std::shared_ptr<MarkdownBuffer>& buffer() const { return m_buffer; }

private:
    std::shared_ptr<MarkdownBuffer> m_buffer;
    QPointer<ArtifactPanelController> m_controller;
};
