#pragma once

#include "models/social_update.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

// The content feed: pages of collected posts, videos and articles, and single items. Pages are
// held in DataCache for 300 seconds. Never raises: failures are logged ("[ContentService] ...")
// and give none.
class ContentService final {
public:
    ContentService() = delete;

    static constexpr int kPageSize = 30;
    static constexpr qint64 kPageTtlSeconds = 300;

    // GET "/content/" + the content type, or "/content/all" with "types" when non-blank types
    // are given (sorted), with "page", "limit" 30 and "date" when a day is given.
    [[nodiscard]] static QCoro::Task<std::optional<QList<SocialUpdate>>>
    fetchContent(QString contentType, int page, std::optional<QStringList> types = std::nullopt,
                 std::optional<QString> day = std::nullopt, bool forceRefresh = false);
    // GET "/content/item/" + id: the item of a "data" object, else none.
    [[nodiscard]] static QCoro::Task<std::optional<SocialUpdate>> fetchUpdateById(QString id);

    // Whether the service said another page follows, as of the latest feed reply.
    [[nodiscard]] static std::optional<bool> lastHasNextPage();

    // The cache key of a feed page ("content_article+video_1_30").
    [[nodiscard]] static QString cacheKey(const QString& contentType, int page,
                                          const QStringList& keptTypes,
                                          const std::optional<QString>& day);
    // The platform of a feed item: its own non-empty "platform", else the platform of its
    // "contentType", else of the requested type, else "updates".
    [[nodiscard]] static QString platformOf(const nlohmann::ordered_json& item,
                                            const QString& contentType);
};
