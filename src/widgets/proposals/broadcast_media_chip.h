#pragma once

#include "models/broadcast_single_item_media.h"
#include "theme/app_icons.h"

#include <QPointer>
#include <QWidget>

class RemoteImageView;

// One medium of a single-post broadcast preview: a 56 px square with corners of 6. An image or
// a video with an address shows its picture (the thumbnail, else the medium itself) cropped to
// fill the square, a video with a play mark on it; anything else, and a picture that cannot be
// loaded, shows the placeholder: the card fill with a 20 px icon for the medium's type.
class BroadcastMediaChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSize = 56;
    static constexpr double kRadius = 6;
    static constexpr double kPlaceholderIcon = 20;

    explicit BroadcastMediaChip(const BroadcastSingleItemMedia& media, QWidget* parent = nullptr);

    // The placeholder's icon for a medium type (any letter case): video, audio for "audio" and
    // "voice", a document for "document", "doc" and "pdf", else an image.
    [[nodiscard]] static AppIcon placeholderIcon(const QString& type);
    // The address of the picture shown, or empty when the medium shows the placeholder.
    [[nodiscard]] static QString pictureUrl(const BroadcastSingleItemMedia& media);

    [[nodiscard]] bool showsPicture() const;
    [[nodiscard]] bool showsPlayMark() const;
    [[nodiscard]] AppIcon shownPlaceholderIcon() const { return m_icon; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppIcon m_icon;
    bool m_video = false;
    QPointer<RemoteImageView> m_picture;
    QPointer<QWidget> m_playMark;
};
