#include "widgets/chat/screen_context_scope.h"

#include "models/screen_snapshot_module.h"
#include "state/screen_context_registry.h"

#include <QVBoxLayout>

ScreenContextScope::ScreenContextScope(Tile tile, QString moduleId, QWidget* child,
                                       QWidget* parent)
    : QWidget(parent)
    , m_tile(std::move(tile))
    , m_moduleId(std::move(moduleId))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
    }
    registerModule();
}

ScreenContextScope::~ScreenContextScope()
{
    if (!m_moduleId.isEmpty()) {
        ScreenContextRegistry::dashboard().unregisterModule(m_moduleId);
    }
}

void ScreenContextScope::setInputs(Tile tile, QString moduleId)
{
    if (moduleId != m_moduleId && !m_moduleId.isEmpty()) {
        ScreenContextRegistry::dashboard().unregisterModule(m_moduleId);
    }
    m_tile = std::move(tile);
    m_moduleId = std::move(moduleId);
    registerModule();
}

void ScreenContextScope::registerModule()
{
    if (m_moduleId.isEmpty()) {
        return;
    }
    ScreenContextRegistry::dashboard().registerModule(
        m_moduleId, ScreenSnapshotModule({
                        .moduleId = m_moduleId,
                        .title = m_tile.title,
                        .itemCount = m_tile.previewItemCount + m_tile.previewRemainder,
                        .summary = m_tile.summary,
                        .envelope = m_tile.metadata,
                    }));
}
