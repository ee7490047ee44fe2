#include "widgets/chat/contextual_list_view.h"

#include "models/screen_snapshot_module.h"
#include "utils/timestamp.h"

#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

ContextualListView::ContextualListView(Lookup lookup, Inputs inputs, QWidget* child,
                                       QWidget* parent)
    : QWidget(parent)
    , m_lookup(std::move(lookup))
    , m_inputs(std::move(inputs))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        layout->addWidget(child);
    }
    QTimer::singleShot(0, this, [this] {
        m_firstFrameDone = true;
        m_context = m_lookup ? m_lookup() : nullptr;
        publish();
    });
}

ContextualListView::~ContextualListView()
{
    if (m_context) {
        m_context->clearBuilder(m_builder);
    }
}

void ContextualListView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    if (m_firstFrameDone) {
        publish();
    }
}

std::optional<ScreenSnapshot> ContextualListView::buildSnapshot() const
{
    const QList<JsonObject> items = m_inputs.makeItems ? m_inputs.makeItems() : m_inputs.items;
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    if (!items.isEmpty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const JsonObject& item : items) {
            list.push_back(item.json());
        }
        envelope[m_inputs.envelopeKey.toStdString()] = std::move(list);
    }
    ScreenSnapshotModule module({
        .moduleId = m_inputs.moduleId,
        .title = m_inputs.title,
        .itemCount = items.size(),
        .summary = m_inputs.summary,
        .envelope = JsonObject(std::move(envelope)),
    });
    return ScreenSnapshot({
        .source = m_inputs.source,
        .capturedAt = Timestamp::nowUtc().toIso8601(),
        .modules = {module},
    });
}

void ContextualListView::publish()
{
    if (!m_context) {
        return;
    }
    QPointer<ContextualListView> self(this);
    // A new builder object per set of inputs: the context tells builders apart by identity.
    m_builder = std::make_shared<const ActiveScreenContext::Builder>(
        [self]() -> std::optional<ScreenSnapshot> {
            return self ? self->buildSnapshot() : std::nullopt;
        });
    m_context->setBuilder(m_builder);
}
