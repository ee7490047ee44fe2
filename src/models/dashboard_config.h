#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The tile size the user chose for a card shape, in declaration order.
enum class WidgetSizeOption { small, medium, large };
// The presentations of the home dashboard; kept by the value's name.
enum class DashboardViewMode { briefing, grid, list };
// The sections of the card catalog, in the order they are shown ("available" last).
enum class CatalogGroup { operating, watching, general, available };

// "small", "medium", "large".
[[nodiscard]] QString wireString(WidgetSizeOption size);
// "small" and "large" exactly (case included) give those sizes; anything else, absent included,
// gives medium.
[[nodiscard]] WidgetSizeOption widgetSizeOptionFromWire(const std::optional<QString>& text);
// "briefing", "grid", "list".
[[nodiscard]] QString wireString(DashboardViewMode mode);
// The mode of that name exactly; nothing for any other text.
[[nodiscard]] std::optional<DashboardViewMode> dashboardViewModeFromName(const QString& name);
// "operating", "watching", "general", "available".
[[nodiscard]] QString wireString(CatalogGroup group);

// One card shape's saved arrangement on the dashboard. Immutable.
class WidgetCustomization final {
public:
    struct Fields {
        QString shapeId = {};
        WidgetSizeOption size = WidgetSizeOption::medium;
        qint64 order = 0;
        bool hidden = false;
        // Pinned: shown even while the card has nothing to show.
        bool sticky = false;
    };

    explicit WidgetCustomization(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "shapeId" (required text), "size" (see widgetSizeOptionFromWire; any type), "order"
    // (required number, cut to its whole part), "hidden" and "sticky" (flags, absent false).
    // Throws JsonReadError for a missing required key or a value of another type.
    [[nodiscard]] static WidgetCustomization fromJson(const nlohmann::ordered_json& json);
    // "shapeId", "size", "order", "hidden", and "sticky" only when it is true.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // Each value given replaces its field; the shape id never changes.
    [[nodiscard]] WidgetCustomization copyWith(std::optional<bool> hidden = {},
                                               std::optional<qint64> order = {},
                                               std::optional<WidgetSizeOption> size = {},
                                               std::optional<bool> sticky = {}) const;

    [[nodiscard]] const QString& shapeId() const { return m_f.shapeId; }
    [[nodiscard]] WidgetSizeOption size() const { return m_f.size; }
    [[nodiscard]] qint64 order() const { return m_f.order; }
    [[nodiscard]] bool hidden() const { return m_f.hidden; }
    [[nodiscard]] bool sticky() const { return m_f.sticky; }

    friend bool operator==(const WidgetCustomization& a, const WidgetCustomization& b);

private:
    Fields m_f;
};

// The saved arrangement of the dashboard over the seed layout the service chose.
class DashboardConfig final {
public:
    struct Fields {
        QString seedLayoutId = {};
        QList<WidgetCustomization> customizations = {};
        bool canEdit = false;
    };

    explicit DashboardConfig(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "seedLayoutId" (required text), "customizations" (a list of objects, absent empty),
    // "canEdit" (true only for the JSON value true). Throws JsonReadError.
    [[nodiscard]] static DashboardConfig fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& seedLayoutId() const { return m_f.seedLayoutId; }
    [[nodiscard]] const QList<WidgetCustomization>& customizations() const
    {
        return m_f.customizations;
    }
    [[nodiscard]] bool canEdit() const { return m_f.canEdit; }

private:
    Fields m_f;
};

// One entry of the catalog of cards the user can add.
class CatalogEntry final {
public:
    struct Fields {
        QString shapeId = {};
        // The module that feeds the card.
        std::optional<QString> moduleId = {};
        QString title = {};
        CatalogGroup group = CatalogGroup::general;
        QStringList matches = {};
        bool hasDataNow = true;
    };

    explicit CatalogEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "shapeId" (required text), "moduleId" and "title" (texts; the title defaults to the shape
    // id), "group" ("operating", "watching" or "available" exactly, else general), "matches"
    // (the text form of each element, absent empty), "hasDataNow" (flag, absent true).
    // "alreadyOnDashboard" must be a flag when present and is not kept. Throws JsonReadError.
    [[nodiscard]] static CatalogEntry fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& shapeId() const { return m_f.shapeId; }
    [[nodiscard]] const std::optional<QString>& moduleId() const { return m_f.moduleId; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] CatalogGroup group() const { return m_f.group; }
    [[nodiscard]] const QStringList& matches() const { return m_f.matches; }
    [[nodiscard]] bool hasDataNow() const { return m_f.hasDataNow; }

private:
    Fields m_f;
};
