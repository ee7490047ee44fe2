#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// One dashboard card as the providers build it from a module's data. Immutable.
class HomeWidget final {
public:
    struct Fields {
        // The module that feeds the card; unique among the cards of one list.
        QString id = {};
        QString title = {};
        // The card's short content; a card without it has nothing to render.
        QString summary = {};
        // Where a tap leads when the card names no drill layout.
        std::optional<QString> actionRoute = {};
        // Keys read by the program: "shapeId", "supportsResync", "drillTarget", "subject".
        std::shared_ptr<const nlohmann::ordered_json> metadata = {};
    };

    explicit HomeWidget(Fields fields);

    // The card of module `moduleId` from its data: "title" (else the module id), "summary",
    // "actionRoute" and the "metadata" object; other keys are ignored, values of another type
    // read as absent.
    [[nodiscard]] static HomeWidget fromModuleData(const QString& moduleId,
                                                   const nlohmann::ordered_json& data);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const std::optional<QString>& actionRoute() const { return m_f.actionRoute; }
    // An empty object when the card has none.
    [[nodiscard]] const nlohmann::ordered_json& metadata() const;
    // The metadata's "shapeId" when it is a non-empty text.
    [[nodiscard]] std::optional<QString> metadataShapeId() const;
    // True exactly when the metadata's "supportsResync" is the boolean true.
    [[nodiscard]] bool supportsResync() const;
    [[nodiscard]] bool hasRenderableContent() const { return !m_f.summary.trimmed().isEmpty(); }

private:
    Fields m_f;
};
