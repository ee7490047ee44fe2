#include "widgets/chat/screen_context_scope.h"

#include "models/home_widget_preview.h"
#include "models/screen_snapshot_module.h"
#include "state/screen_context_registry.h"
#include "utils/json_read.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

ScreenContextScope::ScreenContextScope(HomeWidget tile, QString moduleId, QWidget* child,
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

void ScreenContextScope::setInputs(HomeWidget tile, QString moduleId)
{
    if (moduleId != m_moduleId && !m_moduleId.isEmpty()) {
        ScreenContextRegistry::dashboard().unregisterModule(m_moduleId);
    }
    m_tile = std::move(tile);
    m_moduleId = std::move(moduleId);
    registerModule();
}

ScreenSnapshotModule ScreenContextScope::moduleFor(const HomeWidget& tile, const QString& moduleId)
{
    qint64 previewCount = 0;
    try {
        previewCount = HomeWidgetPreview::previewItems(tile).size();
    } catch (const JsonReadError&) {
        // A card with a malformed preview row still describes itself; its rows count as none.
    }
    const QString& subtitle = tile.summary();
    return ScreenSnapshotModule({
        .moduleId = moduleId,
        .title = tile.title(),
        .itemCount = previewCount + HomeWidgetPreview::previewRemainder(tile),
        .summary = subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle),
        .envelope = JsonObject(tile.metadata()),
    });
}

void ScreenContextScope::registerModule()
{
    if (m_moduleId.isEmpty()) {
        return;
    }
    ScreenContextRegistry::dashboard().registerModule(m_moduleId, moduleFor(m_tile, m_moduleId));
}
