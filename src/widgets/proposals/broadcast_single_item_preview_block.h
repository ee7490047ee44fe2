#pragma once

#include "models/broadcast_single_item_preview.h"

#include <QString>
#include <QWidget>

// The one post of a single-post broadcast batch as it will go out: the channel (its icon and
// name, and " · To " with the recipient when there is one), the post's text (at most six lines)
// and a strip of its media; in a box with 12 px of padding, corners of 6 and the secondary fill.
class BroadcastSingleItemPreviewBlock final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPadding = 12;
    static constexpr double kRadius = 6;
    static constexpr int kMaxTextLines = 6;

    explicit BroadcastSingleItemPreviewBlock(const BroadcastSingleItemPreview& preview,
                                             QWidget* parent = nullptr);

    // The channel line: the platform's label, with " · To " and the target label when that is
    // not empty.
    [[nodiscard]] QString channelLine() const { return m_channelLine; }
    // "X (Twitter)" for "twitter" and "x", "Voice call" for "voice", "This channel" for an empty
    // name, the well-known names spelt as their owners do, any other name with a capital first.
    [[nodiscard]] static QString platformLabel(const QString& platform);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_channelLine;
};
