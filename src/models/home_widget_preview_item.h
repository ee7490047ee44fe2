#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// Tones and trailing kinds of the preview rows. A name that does not match exactly (case
// included), and a missing one, read as the first value.
enum class PreviewTone { neutral, warning, critical, success, info };
enum class PreviewTrailingKind { badge, time, count, status, delta };

namespace PreviewNames {
[[nodiscard]] PreviewTone toneFromName(const std::optional<QString>& name);
[[nodiscard]] PreviewTrailingKind trailingKindFromName(const std::optional<QString>& name);
[[nodiscard]] QString name(PreviewTone tone);
[[nodiscard]] QString name(PreviewTrailingKind kind);
// "PreviewTone.warning", "PreviewTrailingKind.count".
[[nodiscard]] QString textForm(PreviewTone tone);
[[nodiscard]] QString textForm(PreviewTrailingKind kind);
} // namespace PreviewNames

// The element at a row's trailing end. "kind" and "tone" must be texts when present; "value"
// is kept exactly as received.
struct PreviewItemTrailing {
    PreviewTrailingKind kind = PreviewTrailingKind::badge;
    // Null when the row sent none.
    std::shared_ptr<const nlohmann::ordered_json> value = {};
    PreviewTone tone = PreviewTone::neutral;

    // Throws JsonReadError for a "kind" or "tone" that is not text.
    [[nodiscard]] static PreviewItemTrailing fromJson(const nlohmann::ordered_json& json);
    // "kind", "value" (null when absent), "tone".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// A coloured marker of a row.
struct WidgetItemMarker {
    PreviewTone tone = PreviewTone::neutral;

    [[nodiscard]] static WidgetItemMarker fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// One row of a rows block.
struct WidgetDetailRow {
    std::optional<QString> icon = {};
    std::optional<WidgetItemMarker> marker = {};
    QString title = {};
    std::optional<QString> subtitle = {};

    [[nodiscard]] static WidgetDetailRow fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// A block of a row's expanded detail: text, meter or rows, told apart by "kind".
class WidgetDetailBlock {
public:
    virtual ~WidgetDetailBlock() = default;
    [[nodiscard]] virtual nlohmann::ordered_json toJson() const = 0;

    // Nothing for a kind it does not know or a block without what its kind needs; throws
    // JsonReadError for a "kind" that is not text and for the strict keys of each kind.
    [[nodiscard]] static std::shared_ptr<const WidgetDetailBlock>
    fromJson(const nlohmann::ordered_json& json);

protected:
    WidgetDetailBlock() = default;
};

class TextDetailBlock final : public WidgetDetailBlock {
public:
    TextDetailBlock(std::optional<QString> label, QString value);
    [[nodiscard]] const std::optional<QString>& label() const { return m_label; }
    [[nodiscard]] const QString& value() const { return m_value; }
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    std::optional<QString> m_label;
    QString m_value;
};

class MeterDetailBlock final : public WidgetDetailBlock {
public:
    MeterDetailBlock(QString label, double value, PreviewTone tone);
    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] PreviewTone tone() const { return m_tone; }
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    QString m_label;
    double m_value;
    PreviewTone m_tone;
};

class RowsDetailBlock final : public WidgetDetailBlock {
public:
    explicit RowsDetailBlock(QList<WidgetDetailRow> items);
    [[nodiscard]] const QList<WidgetDetailRow>& items() const { return m_items; }
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    QList<WidgetDetailRow> m_items;
};

// The detail a row shows when expanded.
struct WidgetItemExpansion {
    QList<std::shared_ptr<const WidgetDetailBlock>> blocks = {};

    [[nodiscard]] bool isEmpty() const { return blocks.isEmpty(); }
    // "blocks" that is not a list gives no blocks; blocks that read as nothing are dropped.
    [[nodiscard]] static WidgetItemExpansion fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

// One preview row of a dashboard card: an element of the metadata's "previewItems" (and of
// "trackingHealth" and "pendingMemoryCaptures"). Immutable.
class HomeWidgetPreviewItem final {
public:
    struct Fields {
        QString id = {};
        QString title = {};
        std::optional<QString> subtitle = {};
        std::optional<PreviewItemTrailing> trailing = {};
        std::optional<WidgetItemMarker> marker = {};
        std::optional<QString> icon = {};
        std::optional<QString> accent = {};
        std::optional<QString> route = {};
        std::optional<WidgetItemExpansion> expansion = {};
        // Free-form facts of the module and the tile; not interpreted here.
        std::shared_ptr<const nlohmann::ordered_json> meta = {};
    };

    explicit HomeWidgetPreviewItem(Fields fields);

    // "id" and "title" must be texts; "subtitle", "icon", "accent" and "route" texts, "trailing"
    // an object and "meta" an object when present and not null; anything else throws
    // JsonReadError. "marker" and "expansion" are used only when they are objects.
    [[nodiscard]] static HomeWidgetPreviewItem fromJson(const nlohmann::ordered_json& json);
    // "id", "title", then the optional keys that are present, in the record's order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const Fields& fields() const { return m_f; }
    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& subtitle() const { return m_f.subtitle; }
    [[nodiscard]] const std::optional<PreviewItemTrailing>& trailing() const
    {
        return m_f.trailing;
    }
    [[nodiscard]] const std::optional<WidgetItemMarker>& marker() const { return m_f.marker; }
    [[nodiscard]] const std::optional<QString>& icon() const { return m_f.icon; }
    [[nodiscard]] const std::optional<QString>& accent() const { return m_f.accent; }
    [[nodiscard]] const std::optional<QString>& route() const { return m_f.route; }
    [[nodiscard]] const std::optional<WidgetItemExpansion>& expansion() const
    {
        return m_f.expansion;
    }
    [[nodiscard]] const std::shared_ptr<const nlohmann::ordered_json>& meta() const
    {
        return m_f.meta;
    }

private:
    Fields m_f;
};
