#pragma once

#include "models/broadcast_single_item_media.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The one post of a single-post broadcast batch. Immutable; read only.
class BroadcastSingleItemPreview final {
public:
    struct Fields {
        QString platform = {};
        // The post.
        QString text = {};
        // Who or where the post goes.
        std::optional<QString> targetLabel = {};
        QList<BroadcastSingleItemMedia> media = {};
    };

    explicit BroadcastSingleItemPreview(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "platform" or "text". Media entries without a type are left out. A non-text
    // value that is read, inside the media too, is a type error.
    [[nodiscard]] static std::optional<BroadcastSingleItemPreview>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& platform() const { return m_f.platform; }
    [[nodiscard]] const QString& text() const { return m_f.text; }
    [[nodiscard]] const std::optional<QString>& targetLabel() const { return m_f.targetLabel; }
    [[nodiscard]] const QList<BroadcastSingleItemMedia>& media() const { return m_f.media; }

private:
    Fields m_f;
};
