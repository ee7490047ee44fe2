#pragma once

#include "models/media_asset.h"

#include <QList>
#include <QWidget>

class QLabel;

// The full-screen viewer of remote media: shows the asset at the start index on a dark ground
// with a close button (Escape closes too). Pictures load through RemoteImageLoader; a video
// shows its address only, it is never played here.
class MediaViewer final : public QWidget {
    Q_OBJECT
public:
    MediaViewer(QList<MediaAsset> assets, int startIndex, QWidget* parent = nullptr);

    // Opens a viewer over the window of `context`; it deletes itself when closed.
    static MediaViewer* open(QWidget* context, const QList<MediaAsset>& assets, int startIndex);

    [[nodiscard]] int currentIndex() const { return m_index; }
    [[nodiscard]] const QList<MediaAsset>& assets() const { return m_assets; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show(int index);

    QList<MediaAsset> m_assets;
    int m_index = 0;
    QLabel* m_picture = nullptr;
};
