#pragma once

#include "models/media_asset.h"

#include <QImage>
#include <QList>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

#include <functional>

// The box shown where a picture is missing: the warm grey at 12 % with a centred image icon.
class MediaPlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit MediaPlaceholder(double radius, QWidget* parent = nullptr);

    // Draws the placeholder into `rect` in the theme around `context` (also used by the tile
    // under a missing picture).
    static void paintInto(QPainter& painter, const QWidget* context, const QRectF& rect,
                          double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};

// A thumbnail of one asset at a fixed size: the picture (a video's thumbnail when it has one,
// else the asset's URL) cropped to fill, corners of 4, a play overlay on videos, the placeholder
// while the picture loads and when it fails. The whole tile is one button.
class MediaTile final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 4;

    MediaTile(MediaAsset asset, QSize size, std::function<void()> onTap = {},
              QWidget* parent = nullptr);

    // The URL of the picture shown: the thumbnail of a video that has one, otherwise the URL.
    [[nodiscard]] static QString pictureUrlOf(const MediaAsset& asset);

    [[nodiscard]] const MediaAsset& asset() const { return m_asset; }
    [[nodiscard]] bool hasPicture() const { return !m_image.isNull(); }
    [[nodiscard]] bool showsPlaceholder() const { return m_image.isNull(); }
    [[nodiscard]] bool hasPlayOverlay() const { return m_asset.type == MediaAssetType::video; }

Q_SIGNALS:
    // The picture arrived (true) or could not be had (false); an empty URL settles at once.
    void settled(bool loaded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();

    MediaAsset m_asset;
    std::function<void()> m_onTap;
    QImage m_image;
};

// A horizontal strip of 48 by 48 tiles, 8 apart. A tap on a video opens its URL outside; a tap
// on an image opens the viewer over the whole list at that index. An empty list takes no space.
class MediaCarousel final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kTile = 48;
    static constexpr int kGap = 8;

    explicit MediaCarousel(QList<MediaAsset> assets, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] QList<MediaTile*> tiles() const;

private:
    void tapped(int index);

    QList<MediaAsset> m_assets;
};
