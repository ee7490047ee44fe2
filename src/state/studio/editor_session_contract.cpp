#include "state/studio/editor_session_contract.h"

#include "state/artifact_panel/editable_artifact.h"

EditorSessionContract::EditorSessionContract(QObject* parent)
    : QObject(parent)
{
}

EditorSessionContract::~EditorSessionContract()
{
    disconnect(m_following);
}

QCoro::Task<void> EditorSessionContract::discard()
{
    co_return;
}

void EditorSessionContract::dispose()
{
    disconnect(m_following);
    m_disposed = true;
}

void EditorSessionContract::addDirty(bool dirty)
{
    if (!m_disposed) {
        Q_EMIT dirtyChanged(dirty);
    }
}

void EditorSessionContract::followDirtyFlag(const EditableArtifact* artifact)
{
    disconnect(m_following);
    m_following = connect(artifact, &EditableArtifact::changed, this,
                          [this, artifact] { addDirty(artifact->isDirty()); });
}
