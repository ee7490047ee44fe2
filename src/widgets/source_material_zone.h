#pragma once

#include "models/json_object.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The source material of a content card, by the item's platform: a quoted post ("tweet" with a
// post text), an article headline ("news" with a headline), a video ("youtube" with a title), or
// else the summary's first meaningful line (nothing without one). Links open through `onOpen`,
// and only http(s) and mailto addresses reach it; others are refused and logged.
class SourceMaterialZone final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString platform;
        std::optional<QString> postText;
        std::optional<QString> authorHandle;
        QList<JsonObject> mediaItems;
        std::optional<JsonObject> replyContext;
        std::optional<QString> headline;
        std::optional<QString> videoTitle;
        std::optional<QString> thumbnailUrl;
        std::optional<QString> sourceUrl;
        std::optional<QString> fallbackLine;
    };

    enum class Block { none, tweet, news, youtube, fallback };

    SourceMaterialZone(Inputs inputs, std::function<void(const QString&)> onOpen,
                       QWidget* parent = nullptr);

    [[nodiscard]] Block block() const { return m_block; }
    [[nodiscard]] QWidget* blockWidget() const { return m_widget; }
    // Which block `inputs` gets.
    [[nodiscard]] static Block blockFor(const Inputs& inputs);

private:
    Block m_block = Block::none;
    QWidget* m_widget = nullptr;
};
