#include "state/studio/manuscript_editor_session.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/markdown_buffer.h"

#include <stdexcept>

ManuscriptEditorSession::ManuscriptEditorSession(std::shared_ptr<MarkdownBuffer> buffer,
                                                 ArtifactPanelController* controller,
                                                 QObject* parent)
    : EditorSessionContract(parent)
    , m_buffer(std::move(buffer))
    , m_controller(controller)
{
    followDirtyFlag(m_buffer.get());
}

bool ManuscriptEditorSession::isDirty() const
{
    return m_buffer->isDirty();
}

QCoro::Task<void> ManuscriptEditorSession::save()
{
    if (!m_controller) {
        throw std::logic_error("The artifact panel is gone; nothing to save to.");
    }
    // The panel saves what it shows: a buffer it no longer shows has nowhere to go.
    const auto& open = m_controller->openRecord();
    if (!open || open->buffer != m_buffer) {
        throw std::logic_error("No save destination. Use Save as… (exportAs) instead.");
    }
    co_await m_controller->saveToSource();
}

QCoro::Task<void> ManuscriptEditorSession::discard()
{
    m_buffer->revertToClean();
    co_return;
}
