#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Whether a proposed home card is a new one or a refresh of one the user already has, in
// declaration order.
enum class WidgetProposalDisposition { create, update };

// The text in lower case equal to "update" gives update; anything else, absent included, create.
[[nodiscard]] WidgetProposalDisposition
widgetProposalDispositionFromWire(const std::optional<QString>& text);
// "WidgetProposalDisposition.create", "WidgetProposalDisposition.update".
[[nodiscard]] QString enumText(WidgetProposalDisposition disposition);

// The size of a proposed home card, in declaration order.
enum class WidgetSize { small, medium, large };

// The text in lower case (untrimmed) equal to "small", "medium" or "large"; anything else, absent
// included, gives none.
[[nodiscard]] std::optional<WidgetSize> widgetSizeFromWire(const std::optional<QString>& text);
// The value name: "small", "medium", "large".
[[nodiscard]] QString wireString(WidgetSize size);
// "WidgetSize.small", ...
[[nodiscard]] QString enumText(WidgetSize size);

// The spec of a proposed home card, carried by "widget-proposal-v1". Immutable.
class WidgetSpec final {
public:
    static constexpr char kDefaultShapeId[] = "generic.subject-pulse";

    struct Fields {
        QString shapeId = QLatin1String(kDefaultShapeId);
        QString subjectId = {};
        QString synthesisFocus = {};
        QString actionPolicy = {};
        std::optional<WidgetSize> size = {};
        std::optional<qint64> order = {};
        // The card that the proposal replaces.
        std::optional<QString> updatesWidgetId = {};
    };

    WidgetSpec() = default;
    explicit WidgetSpec(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "shapeId" as text, the default shape when absent or blank after trimming; "subjectId",
    // "synthesisFocus" and "actionPolicy" as the text form of any value ("" when absent);
    // "size" by widgetSizeFromWire of a text; "order" as the whole part of a number (none for
    // anything else); "updatesWidgetId" as text or none. A non-text "shapeId", "size" or
    // "updatesWidgetId" is a type error.
    [[nodiscard]] static WidgetSpec fromJson(const nlohmann::ordered_json& json);
    // "shapeId", "subjectId", "synthesisFocus", "actionPolicy", then "size", "order" and
    // "updatesWidgetId" only when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // Each argument given replaces its field.
    [[nodiscard]] WidgetSpec copyWith(std::optional<QString> synthesisFocus = {},
                                      std::optional<QString> actionPolicy = {},
                                      std::optional<WidgetSize> size = {}) const;

    [[nodiscard]] const QString& shapeId() const { return m_f.shapeId; }
    [[nodiscard]] const QString& subjectId() const { return m_f.subjectId; }
    [[nodiscard]] const QString& synthesisFocus() const { return m_f.synthesisFocus; }
    [[nodiscard]] const QString& actionPolicy() const { return m_f.actionPolicy; }
    [[nodiscard]] std::optional<WidgetSize> size() const { return m_f.size; }
    [[nodiscard]] std::optional<qint64> order() const { return m_f.order; }
    [[nodiscard]] const std::optional<QString>& updatesWidgetId() const
    {
        return m_f.updatesWidgetId;
    }

private:
    Fields m_f;
};
