#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>

enum class WidgetType { info, alert };
enum class WidgetPriority { low, medium, high };

// The wire names ("info", "high"): the value's own name.
[[nodiscard]] QString widgetTypeName(WidgetType type);
[[nodiscard]] QString widgetPriorityName(WidgetPriority priority);

// One dashboard card, built by the card provider of a module from that module's data.
// Immutable; copies share the metadata.
class HomeWidget final {
public:
    struct Fields {
        // Begins with the owning provider's module id ("tasks_overdue" for "tasks"); its part
        // before the first "_" also selects the permission the card needs.
        QString id = {};
        WidgetType type = WidgetType::info;
        WidgetPriority priority = WidgetPriority::medium;
        QString title = {};
        std::optional<QString> subtitle = {};
        std::optional<QString> description = {};
        // A code point of the interface's icon font.
        char32_t icon = 0;
        // "assets/icons/tasks.svg"; never written to the JSON form.
        std::optional<QString> iconAsset = {};
        // 32-bit ARGB.
        quint32 color = 0;
        std::optional<QString> actionLabel = {};
        std::optional<QString> actionRoute = {};
        // In-process action; never serialised and never copied by the orchestrator.
        std::function<void()> action = {};
        bool isDismissible = true;
        Timestamp createdAt = {};
        // Part of the record's shape only: nothing in the engine sets it.
        std::optional<Timestamp> dismissedAt = {};
        // The card payload built from the module data (buildWidgetMetadata); null when absent.
        std::shared_ptr<const nlohmann::ordered_json> metadata = {};
        // The module data arrived from the dashboard stream during this run and scope.
        bool isFresh = true;
    };

    explicit HomeWidget(Fields fields);

    [[nodiscard]] const Fields& fields() const { return m_f; }
    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] WidgetType type() const { return m_f.type; }
    [[nodiscard]] WidgetPriority priority() const { return m_f.priority; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& subtitle() const { return m_f.subtitle; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_f.description; }
    [[nodiscard]] char32_t icon() const { return m_f.icon; }
    [[nodiscard]] const std::optional<QString>& iconAsset() const { return m_f.iconAsset; }
    [[nodiscard]] quint32 color() const { return m_f.color; }
    [[nodiscard]] const std::optional<QString>& actionLabel() const { return m_f.actionLabel; }
    [[nodiscard]] const std::optional<QString>& actionRoute() const { return m_f.actionRoute; }
    [[nodiscard]] const std::function<void()>& action() const { return m_f.action; }
    [[nodiscard]] bool isDismissible() const { return m_f.isDismissible; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const std::optional<Timestamp>& dismissedAt() const { return m_f.dismissedAt; }
    [[nodiscard]] bool isFresh() const { return m_f.isFresh; }
    // An empty object when the card has none.
    [[nodiscard]] const nlohmann::ordered_json& metadata() const;

    // The subtitle, or the empty text.
    [[nodiscard]] QString summary() const { return m_f.subtitle.value_or(QString()); }
    // The metadata's "shapeId" when it is a non-empty text.
    [[nodiscard]] std::optional<QString> metadataShapeId() const;
    // "layoutId" of the metadata's "drillTarget" when that is a map and the id a non-empty text.
    [[nodiscard]] std::optional<QString> drillLayoutId() const;
    // True exactly when the metadata's "supportsResync" is the boolean true.
    [[nodiscard]] bool supportsResync() const;

    // Every field but `action` and `dismissedAt`, which stay empty, with `isFresh` replaced.
    [[nodiscard]] HomeWidget collectedCopy(bool fresh) const;

    // Every key always present, in the record's order; "action" and "dismissedAt" are always
    // null and `iconAsset` is never written. There is no reader: cards are never rebuilt from
    // JSON.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

private:
    Fields m_f;
};
