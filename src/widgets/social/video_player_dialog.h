#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class MediaPreviewPlayer;
class QLabel;
class QPushButton;
class QStackedWidget;
class StyledTextLabel;
class VideoSeekBar;

// A post's video over the window on black: a white spinner while the player opens it, then the
// picture at its own aspect ratio with the seek bar (played, buffered), the position, play or
// pause and the length; "Could not play video" when it cannot be opened. Close (top right) or
// Escape closes it, which releases the player. Only http(s) addresses are played.
class VideoPlayerDialog final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { opening, playing, failed };

    explicit VideoPlayerDialog(QString url, QWidget* parent = nullptr);
    ~VideoPlayerDialog() override;

    // Opens a player over the window of `context`; it deletes itself when closed. Null for an
    // address that is not http(s).
    static VideoPlayerDialog* open(QWidget* context, const QString& url);

    [[nodiscard]] const QString& url() const { return m_url; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    // Null once closed or when no player could be made.
    [[nodiscard]] MediaPreviewPlayer* player() const { return m_player.get(); }
    [[nodiscard]] QString positionText() const;
    [[nodiscard]] QString durationText() const;

    // As the play/pause button does: pauses while playing, else plays.
    void togglePlayback();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onReady();
    void onFailed(const QString& error);
    void sync();

    QString m_url;
    Phase m_phase = Phase::opening;
    std::unique_ptr<MediaPreviewPlayer> m_player;
    QStackedWidget* m_centre = nullptr;
    QWidget* m_controls = nullptr;
    VideoSeekBar* m_seek = nullptr;
    StyledTextLabel* m_position = nullptr;
    StyledTextLabel* m_duration = nullptr;
    QPushButton* m_playPause = nullptr;
    QPointer<QWidget> m_surface;
    // The place last asked for, shown until the player reports being there: a paused player
    // settles a seek late, and the bar and the time must not jump back meanwhile.
    std::optional<qint64> m_seekTarget;
};

// The seek bar of the video player: the played part in the accent colour over the buffered part
// (white at 24 %) over the track (white at 12 %). A press or a drag seeks to its place; Left and
// Right step five seconds, Home and End go to either end.
class VideoSeekBar final : public QWidget {
    Q_OBJECT
public:
    explicit VideoSeekBar(QWidget* parent = nullptr);

    void setTimes(qint64 positionMs, qint64 bufferedMs, qint64 durationMs);
    [[nodiscard]] qint64 positionMs() const { return m_position; }
    [[nodiscard]] qint64 bufferedMs() const { return m_buffered; }
    [[nodiscard]] qint64 durationMs() const { return m_duration; }
    // The time under x (clamped to the bar); 0 while the length is unknown.
    [[nodiscard]] qint64 timeAt(double x) const;
    [[nodiscard]] QSize sizeHint() const override { return {320, 20}; }

Q_SIGNALS:
    void seekRequested(qint64 ms);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] QRectF track() const;
    void request(qint64 ms);

    qint64 m_position = 0;
    qint64 m_buffered = 0;
    qint64 m_duration = 0;
};
