#pragma once

#include "models/json_object.h"
#include "state/active_screen_context.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

// Wraps a list page's list and lends the app-wide ActiveScreenContext a builder of the page's
// snapshot: one module with the list's id, title, item count, summary and the serialised items
// under the envelope key (an empty envelope for an empty list). The builder is set after the
// first turn of the event loop and again on every setInputs(); it is withdrawn when the view
// goes, unless another page's builder has replaced it since. Shows its child unchanged.
class ContextualListView final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        // The page id, for example "tasks.list".
        QString source;
        QString moduleId;
        QString title;
        QString envelopeKey;
        // The items, each already serialised to a map.
        QList<JsonObject> items;
        // The summary line for these items (the empty-list summary when there are none).
        QString summary;
        // Instead of `items`: makes them when a snapshot is asked for, so that a long list is
        // not serialised at every change; `count` is how many it makes.
        std::function<QList<JsonObject>()> makeItems;
        qsizetype count = 0;

        [[nodiscard]] qsizetype itemCount() const { return makeItems ? count : items.size(); }
    };

    // Typed items through the page's serialiser and summary builder, with the items serialised
    // only when a snapshot is asked for (`items` is kept, shared, until then).
    template <typename T>
    [[nodiscard]] static Inputs
    lazyInputsFor(QString source, QString moduleId, QString title, QString envelopeKey,
                  const QList<T>& items, std::function<JsonObject(const T&)> serialise,
                  const std::function<QString(const QList<T>&)>& summarise, QString emptySummary)
    {
        Inputs inputs{std::move(source),
                      std::move(moduleId),
                      std::move(title),
                      std::move(envelopeKey),
                      {},
                      items.isEmpty() ? std::move(emptySummary) : summarise(items),
                      {},
                      items.size()};
        if (!items.isEmpty()) {
            inputs.makeItems = [items, serialise = std::move(serialise)] {
                QList<JsonObject> made;
                made.reserve(items.size());
                for (const T& item : items) {
                    made.append(serialise(item));
                }
                return made;
            };
        }
        return inputs;
    }

    // The same, serialised now.
    template <typename T>
    [[nodiscard]] static Inputs
    inputsFor(QString source, QString moduleId, QString title, QString envelopeKey,
              const QList<T>& items, std::function<JsonObject(const T&)> serialise,
              const std::function<QString(const QList<T>&)>& summarise, QString emptySummary)
    {
        Inputs inputs = lazyInputsFor(std::move(source), std::move(moduleId), std::move(title),
                                      std::move(envelopeKey), items, std::move(serialise),
                                      summarise, std::move(emptySummary));
        if (inputs.makeItems) {
            inputs.items = std::exchange(inputs.makeItems, {})();
        }
        return inputs;
    }

    using Lookup = std::function<ActiveScreenContext*()>;

    // Takes ownership of `child`.
    ContextualListView(Lookup lookup, Inputs inputs, QWidget* child, QWidget* parent = nullptr);
    ~ContextualListView() override;

    // A rebuild with new inputs: publishes a new builder once registered.
    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    // What the published builder gives now.
    [[nodiscard]] std::optional<ScreenSnapshot> buildSnapshot() const;
    [[nodiscard]] bool hasPublished() const { return m_context != nullptr; }

private:
    void publish();

    Lookup m_lookup;
    Inputs m_inputs;
    QPointer<ActiveScreenContext> m_context;
    ActiveScreenContext::BuilderPtr m_builder;
    bool m_firstFrameDone = false;
};
