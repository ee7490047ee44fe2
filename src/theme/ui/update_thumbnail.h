#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

class HttpReply;
class QUrl;

// The picture of an update card: a 96 × 72 box clipped to radius 4, filled bgSecondary, with the
// picture at `url` covering it once loaded; for a video a 28 disc of black at 0.45 in the centre
// with the play glyph (15, white). A picture that cannot be loaded (also an address that is not
// http or https) shows the image glyph (20, txtSecondary) over the fill. The download belongs to
// the thumbnail and is aborted when it goes. Pictures once loaded are kept, reduced, for the
// thumbnails built later with the same address (a list rebuilding its rows asks for nothing
// again), and the box is painted once per size and look.
//
// The picture look is the one of an update's own page: the full width and 240 high, corners of
// 8, the picture at its full size, no play disc; while it loads the fill shows, and a picture
// that cannot be loaded hides the widget, so it takes no space.
class UpdateThumbnail final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 96;
    static constexpr double kHeight = 72;
    static constexpr double kRadius = 4;
    static constexpr qint64 kMaxBytes = 10 * 1024 * 1024;
    static constexpr double kPictureHeight = 240;
    static constexpr double kPictureRadius = 8;

    enum class Phase { loading, shown, failed };
    enum class Look { card, picture };

    UpdateThumbnail(const QString& url, bool isVideo, QWidget* parent = nullptr,
                    Look look = Look::card);
    ~UpdateThumbnail() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isVideo() const { return m_isVideo; }
    // For pictures and tests: show `image` as if it had been downloaded (a null image fails).
    void setImageForTest(const QImage& image);

    // A GET of `address` through the pictures' own access (no session headers go to a picture
    // host) that stops after `timeout` (0: none), owned by the caller; null, with a line in the
    // log, when the network module cannot be loaded.
    [[nodiscard]] static HttpReply* download(const QUrl& address,
                                             std::chrono::milliseconds timeout = {});

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void finish(HttpReply* reply);
    void paintBox(QPainter& p, const QRectF& box);

    void applyLook();

    QString m_url;
    bool m_isVideo;
    Look m_look;
    Phase m_phase = Phase::loading;
    QImage m_image;
    // The box as last painted, and what it was painted for.
    QPixmap m_painted;
    QByteArray m_paintedFor;
    QPointer<HttpReply> m_reply;
};
