#pragma once

#include "models/json_object.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class RemoteImageView;

// A quoted post: the reply context (when there is one), the author pill, the post text in
// italics beside a 3-pixel accent bar, and its images (120 × 120, cropped, radius 8, wrapped
// 8 apart; one that fails to load takes no space).
class TweetQuoteWidget final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kImageSide = 120;

    TweetQuoteWidget(const QString& postText, std::optional<QString> authorHandle,
                     const QList<JsonObject>& media, std::optional<JsonObject> replyContext,
                     QWidget* parent = nullptr);

    [[nodiscard]] const QStringList& imageUrls() const { return m_imageUrls; }
    [[nodiscard]] const QList<RemoteImageView*>& images() const { return m_images; }

private:
    QStringList m_imageUrls;
    QList<RemoteImageView*> m_images;
};
