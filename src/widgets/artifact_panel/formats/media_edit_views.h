#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ArtifactPanelController;
class AudioArtifact;
class EditableAudioArtifact;
class EditableVideoArtifact;
class StyledTextLabel;
class QVBoxLayout;
class VideoArtifact;
class QVariantAnimation;

// The arithmetic of the media views: times as text and the trim grips' limits.
namespace MediaEditMath {
// Rounded seconds as mm:ss (minutes padded, not capped): 65,400 ms -> "01:05".
[[nodiscard]] QString clock(qint64 ms);
// Truncated seconds as mm:ss below an hour, else h:mm:ss: 3,725 s -> "1:02:05".
[[nodiscard]] QString playerTime(qint64 ms);
// The kept range never gets shorter than this many milliseconds.
inline constexpr qint64 kVideoMinTrimMs = 200;
inline constexpr qint64 kAudioMinTrimMs = 100;
// A dragged start grip: within 0..end - minimum (never below 0).
[[nodiscard]] qint64 clampTrimStart(qint64 wantedMs, qint64 endMs, qint64 minimumMs);
// A dragged end grip: within start + minimum..duration (the duration when that is closer).
[[nodiscard]] qint64 clampTrimEnd(qint64 wantedMs, qint64 startMs, qint64 durationMs,
                                  qint64 minimumMs);
// A crop corner or body moved by (dx, dy) pixels inside a box, as fractions again. `corner` is
// 0..3 (top-left, top-right, bottom-left, bottom-right) or -1 for the body.
[[nodiscard]] QRectF moveCrop(const QRectF& fractions, int corner, double dx, double dy,
                              double width, double height);
// "You'll hear fades and reverse once you save. Saves as .m4a."
[[nodiscard]] QString audioFootnote(bool fades, bool normalize, bool reverse);
} // namespace MediaEditMath

namespace MediaEditActions {
// "Edit video": makes sure the encoder tools exist (offering their one-time download in a modal
// dialog over `context`'s window), then turns the open video into an editable one. Stops when
// the context goes away meanwhile or the download is cancelled or fails.
QCoro::Task<void> editVideo(QPointer<ArtifactPanelController> controller,
                            QPointer<QWidget> context);
// The step after the tools are there: the conversion (nothing when the panel already holds an
// editable video), then the editor pushed over the current page under the document's id, else
// the open artifact's own. Nothing is pushed when the conversion failed (the controller shows
// its error).
QCoro::Task<void> openStudio(QPointer<ArtifactPanelController> controller);
} // namespace MediaEditActions

// The tools download's bar: 4 high with rounded ends, the track in the secondary text colour at
// 15 % and the fraction done in the accent; while no fraction is known a short stretch sweeps
// across it without end (it stands still in the middle while the desktop asks for less
// motion). The sweep runs only while the bar is shown.
class VideoToolsProgressBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSweepMs = 1400;

    explicit VideoToolsProgressBar(QWidget* parent = nullptr);

    // 0 to 1 (clamped), or none to sweep.
    void setFraction(std::optional<double> fraction);
    [[nodiscard]] std::optional<double> fraction() const { return m_fraction; }
    [[nodiscard]] bool isSweeping() const;
    // The painted stretch as fractions of the width (left, right); for a known fraction (0, f).
    [[nodiscard]] std::pair<double, double> shownSpan() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void syncSweep();

    std::optional<double> m_fraction;
    double m_phase = 0.5;
    QVariantAnimation* m_sweep = nullptr;
};

// The crop rectangle over the picture as it is shown: the shaded outside, thirds, four corner
// handles and a movable body. Reports each change as fractions of the box. Arrow keys move the
// rectangle; Shift+arrows move its bottom-right corner.
class CropOverlay final : public QWidget {
    Q_OBJECT
public:
    CropOverlay(QRectF fractions, std::function<void(QRectF)> onChange, QWidget* parent = nullptr);
    void setFractions(const QRectF& fractions);
    [[nodiscard]] QRectF fractions() const { return m_fractions; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] int cornerAt(const QPointF& point) const;
    void moveBy(int corner, double dx, double dy);

    QRectF m_fractions;
    std::function<void(QRectF)> m_onChange;
    int m_dragCorner = -2;
    QPointF m_last;
};

// The working surface of a video edit in the panel: the preview stage (turned and mirrored as
// the edit says, the crop overlay in crop mode) above the tray of trim, tools, speed, size,
// sound, music and build. Everything it shows comes from the artifact; it rebuilds on each
// change of it.
class VideoEditorView final : public QWidget {
    Q_OBJECT
public:
    VideoEditorView(std::shared_ptr<EditableVideoArtifact> video,
                    ArtifactPanelController* controller, QWidget* parent = nullptr);
    ~VideoEditorView() override;

    // The file picker for music; tests install their own. Gives the picked path or an empty text.
    using MusicPicker = std::function<QString(QWidget*)>;
    static void setMusicPickerForTesting(MusicPicker picker);

private:
    void rebuild();
    void addMusic();
    void close();

    std::shared_ptr<EditableVideoArtifact> m_video;
    QPointer<ArtifactPanelController> m_controller;
    QWidget* m_stage = nullptr;
    QWidget* m_tray = nullptr;
    QVBoxLayout* m_trayLayout = nullptr;
    QWidget* m_trayContent = nullptr;
};

// The panel's editing view of an audio file: the waveform with its trim handles, the preview
// transport, gain and fades, evening out and reversal, the note on what the preview leaves out
// and the last build's error.
class AudioEditorView final : public QWidget {
    Q_OBJECT
public:
    explicit AudioEditorView(std::shared_ptr<EditableAudioArtifact> audio,
                             QWidget* parent = nullptr);
    ~AudioEditorView() override;

private:
    void rebuild();

    std::shared_ptr<EditableAudioArtifact> m_audio;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
    QWidget* m_cardContent = nullptr;
};

// The read-only video and audio of the panel: the stream plays through the media module; the
// edit buttons turn it into an editable copy through the controller.
class VideoArtifactView final : public QWidget {
    Q_OBJECT
public:
    VideoArtifactView(std::shared_ptr<VideoArtifact> video, ArtifactPanelController* controller,
                      QWidget* parent = nullptr);
    ~VideoArtifactView() override;

private:
    void rebuild();

    std::shared_ptr<VideoArtifact> m_video;
    QPointer<ArtifactPanelController> m_controller;
    struct Player;
    std::unique_ptr<Player> m_player;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    // The player's "position / duration", kept current while it plays.
    QPointer<StyledTextLabel> m_time;
};

class AudioArtifactView final : public QWidget {
    Q_OBJECT
public:
    AudioArtifactView(std::shared_ptr<AudioArtifact> audio, ArtifactPanelController* controller,
                      QWidget* parent = nullptr);
    ~AudioArtifactView() override;

private:
    void rebuild();

    std::shared_ptr<AudioArtifact> m_audio;
    QPointer<ArtifactPanelController> m_controller;
    struct Player;
    std::unique_ptr<Player> m_player;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
};
