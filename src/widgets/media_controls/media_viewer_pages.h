#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class IndeterminateSpinner;
class QPushButton;

// One picture of the media viewer, fitted inside the page and centred. The wheel zooms (1 to 4
// times), a double click toggles 2 times, a drag pans a zoomed picture (an unzoomed page leaves
// the drag to the viewer). A white spinner while it loads, a broken-image mark when it fails.
class MediaPicture final : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };

    // A `poster` is fitted only, with a play mark on it, and fails into a 240 high box.
    MediaPicture(QString url, bool poster, QWidget* parent = nullptr);

    [[nodiscard]] bool isPoster() const { return m_poster; }
    // The alpha of the white broken-image mark (138, 54 %, unless set).
    void setBrokenAlpha(int alpha)
    {
        m_brokenAlpha = alpha;
        update();
    }

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] QRectF pictureRect() const;
    // Shows a picture without fetching (tests).
    void setImage(const QImage& image);

Q_SIGNALS:
    void settled(bool loaded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void load(QString url);
    void settle(bool loaded);
    void setZoom(double zoom);

    bool m_poster;
    int m_brokenAlpha = 0x8A;
    State m_state = State::loading;
    QImage m_image;
    double m_zoom = 1;
    QPointF m_pan;
    std::optional<QPointF> m_dragFrom;
    IndeterminateSpinner* m_spinner = nullptr;
};

// The image page of the viewer.
class MediaImagePage final : public QWidget {
    Q_OBJECT
public:
    MediaImagePage(const QString& url, QWidget* parent = nullptr);
    [[nodiscard]] MediaPicture* picture() const { return m_picture; }

private:
    MediaPicture* m_picture;
};

// The video page of the viewer: the poster (the thumbnail, else the video URL) fitted with a
// play mark on it, a 240 high box with the broken-image mark when it fails, and 16 below it
// "Open video", which hands the URL to the system.
class MediaVideoPage final : public QWidget {
    Q_OBJECT
public:
    MediaVideoPage(const QString& posterUrl, QString videoUrl, QWidget* parent = nullptr);

    [[nodiscard]] MediaPicture* poster() const { return m_poster; }
    [[nodiscard]] QPushButton* openButton() const { return m_open; }

private:
    MediaPicture* m_poster;
    QPushButton* m_open;
};
