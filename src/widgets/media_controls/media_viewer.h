#pragma once

#include "models/media_asset.h"
#include "theme/media_viewer_styles.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class IndeterminateSpinner;
class QLabel;
class QPushButton;
class QStackedWidget;

// The full-screen pager over remote media on black: a top bar with Close, the position
// ("2 / 5") and, on an image, Share and Save to photos; one page per asset. An image page fits
// the picture in a pan-and-zoom area (wheel or double click zooms, a drag pans); a video page
// shows the poster with a play mark and "Open video", which hands the URL to the system. Left
// and Right (or a horizontal drag on an unzoomed page) change page; Escape closes.
//
// Share copies the picture to the clipboard (the desktop has no share sheet); Save writes it into
// the pictures folder under its own file name, never over an existing file.
//
// The style gives the look (MediaViewerStyles): the viewer above, or the carousel of a post's
// pictures, which lets the window show through, has only a corner close button and the position
// pill, and closes on a tap anywhere that turns no page.
class MediaViewer final : public QWidget {
    Q_OBJECT
public:
    enum class Action { none, share, save };

    // `assets` is never empty; the start index is clamped into range.
    MediaViewer(QList<MediaAsset> assets, int startIndex, QWidget* parent = nullptr,
                const MediaViewerStyle& style = MediaViewerStyles::viewer);

    // Opens a viewer over the window of `context`; it deletes itself when closed. `style` is one
    // of MediaViewerStyles: it is kept by reference.
    static MediaViewer* open(QWidget* context, const QList<MediaAsset>& assets, int startIndex,
                             const MediaViewerStyle& style = MediaViewerStyles::viewer);

    // The last non-empty path segment of `url`, or "image.jpg".
    [[nodiscard]] static QString filenameFor(const QString& url);
    // The MIME type of a file name's extension: png, gif, webp, heic, else image/jpeg.
    [[nodiscard]] static QString mimeTypeFor(const QString& filename);
    // The folder Save writes into (the pictures folder unless set; empty restores it).
    static void setSaveFolderForTesting(const QString& folder);

    [[nodiscard]] int currentIndex() const { return m_index; }
    [[nodiscard]] int count() const { return int(m_assets.size()); }
    [[nodiscard]] const QList<MediaAsset>& assets() const { return m_assets; }
    [[nodiscard]] Action runningAction() const { return m_action; }
    [[nodiscard]] QString titleText() const;
    // The key of each page: "image:" or "video:", the index, ":" and the URL.
    [[nodiscard]] QString pageKey(int index) const;

    // Shows the page at `index` (clamped), as a swipe does.
    void goTo(int index);
    // Ignored while an action runs or on a video.
    void shareCurrent();
    void saveCurrent();

Q_SIGNALS:
    // An action finished (whatever its outcome), while the viewer was still open.
    void actionEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopBar();
    void buildCornerControls();
    void placeCornerControls();
    void refreshTopBar();
    void setAction(Action action);
    QCoro::Task<void> runShare(MediaAsset asset);
    QCoro::Task<void> runSave(MediaAsset asset);

    const MediaViewerStyle* m_style;
    // Takes the keyboard focus back when the viewer closes: what had it before it opened, else
    // the widget that opened it.
    QPointer<QWidget> m_returnFocus;
    QList<MediaAsset> m_assets;
    int m_index = 0;
    Action m_action = Action::none;
    std::optional<QPoint> m_pressAt;

    QWidget* m_topBar = nullptr;
    QLabel* m_title = nullptr;
    // Without the top bar: the corner close button and the position pill.
    QPushButton* m_cornerClose = nullptr;
    QWidget* m_pill = nullptr;
    QPushButton* m_share = nullptr;
    QPushButton* m_save = nullptr;
    IndeterminateSpinner* m_shareSpinner = nullptr;
    IndeterminateSpinner* m_saveSpinner = nullptr;
    QStackedWidget* m_pages = nullptr;
};
