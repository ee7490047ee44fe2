#include "services/studio/editor_session_contract.h"

EditorSessionContract::EditorSessionContract(QObject* parent)
    : QObject(parent)
{
}

EditorSessionContract::~EditorSessionContract() = default;

QCoro::Task<void> EditorSessionContract::discard()
{
    co_return;
}

void EditorSessionContract::dispose()
{
    m_disposed = true;
}

void EditorSessionContract::addDirty(bool dirty)
{
    if (!m_disposed) {
        Q_EMIT dirtyChanged(dirty);
    }
}
