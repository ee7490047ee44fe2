#include "widgets/artifact_panel/formats/media_edit_views.h"

#include "services/net/translate_error.h"
#include "services/stores/file_logger.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_audio_artifact.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/video_editor_page_args.h"
#include "state/artifact_panel/video_tools_setup.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/media/media_preview_player.h"
#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "utils/uri_components.h"
#include "widgets/chat/link_cards/link_card_actions.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// --- arithmetic ---------------------------------------------------------------------------------

QString MediaEditMath::clock(qint64 ms)
{
    const qint64 seconds = std::llround(double(ms) / 1000.0);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString MediaEditMath::playerTime(qint64 ms)
{
    const qint64 total = std::max<qint64>(ms, 0) / 1000;
    const qint64 hours = total / 3600;
    const qint64 minutes = (total / 60) % 60;
    const qint64 seconds = total % 60;
    if (hours > 0) {
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(seconds, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

qint64 MediaEditMath::clampTrimStart(qint64 wantedMs, qint64 endMs, qint64 minimumMs)
{
    return std::clamp<qint64>(wantedMs, 0, std::max<qint64>(endMs - minimumMs, 0));
}

qint64 MediaEditMath::clampTrimEnd(qint64 wantedMs, qint64 startMs, qint64 durationMs,
                                   qint64 minimumMs)
{
    const qint64 low = std::min(durationMs, startMs + minimumMs);
    return std::clamp<qint64>(wantedMs, low, std::max(low, durationMs));
}

QRectF MediaEditMath::moveCrop(const QRectF& fractions, int corner, double dx, double dy,
                               double width, double height)
{
    double left = fractions.left() * width;
    double top = fractions.top() * height;
    double right = fractions.right() * width;
    double bottom = fractions.bottom() * height;
    if (corner < 0) {
        dx = std::clamp(dx, -left, width - right);
        dy = std::clamp(dy, -top, height - bottom);
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    } else {
        const double minW = 0.05 * width;
        const double minH = 0.05 * height;
        if (corner == 0 || corner == 2) {
            left = std::clamp(left + dx, 0.0, std::max(0.0, right - minW));
        } else {
            right = std::clamp(right + dx, std::min(width, left + minW), width);
        }
        if (corner == 0 || corner == 1) {
            top = std::clamp(top + dy, 0.0, std::max(0.0, bottom - minH));
        } else {
            bottom = std::clamp(bottom + dy, std::min(height, top + minH), height);
        }
    }
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QRectF(QPointF(unit(left / width), unit(top / height)),
                  QPointF(unit(right / width), unit(bottom / height)));
}

QString MediaEditMath::audioFootnote(bool fades, bool normalize, bool reverse)
{
    QStringList items;
    if (fades) {
        items << QStringLiteral("fades");
    }
    if (normalize) {
        items << QStringLiteral("evening out the volume");
    }
    if (reverse) {
        items << QStringLiteral("reverse");
    }
    if (items.isEmpty()) {
        return QStringLiteral("Saves as .m4a.");
    }
    QString joined = items.last();
    if (items.size() > 1) {
        joined = items.mid(0, items.size() - 1).join(QStringLiteral(", ")) +
                 QStringLiteral(" and ") + items.last();
    }
    return QStringLiteral("You'll hear ") + joined +
           QStringLiteral(" once you save. Saves as .m4a.");
}

namespace {

QColor mevAccent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

using MevColour = StyledTextLabel::ColorSource;

// The colours of the media views, read when they paint (so a theme switch shows at once).
QColor mevPrimary(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}
QColor mevSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
QColor mevTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}
QColor mevErrorOf(const QWidget* w)
{
    return AppTheme::tokens(w).statusDanger;
}
// Text over the black video stage.
QColor mevOnBlack(const QWidget* w)
{
    return AppTheme::withOpacity(AppTheme::tokens(w).onMedia, 0.75);
}

StyledTextLabel* mevLabel(const QString& text, const TextStyle& style, MevColour colour,
                          QWidget* parent)
{
    auto* label = new StyledTextLabel(text, style, std::move(colour), parent);
    label->setWordWrap(true);
    return label;
}

// Gives `widget` a background of `colour` now and again on every theme change.
void mevFill(QWidget* widget, MevColour colour)
{
    widget->setAutoFillBackground(true);
    const auto apply = [widget, colour] {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour(widget));
        widget->setPalette(palette);
    };
    apply();
    QObject::connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, widget, apply);
}

QColor mevCanvas(const QWidget* w)
{
    return AppTheme::documentCanvas(w);
}
QColor mevCard(const QWidget* w)
{
    return AppTheme::bgCard(w);
}

TextActionButton* mevTextButton(const QString& text, std::function<void()> action, QWidget* parent)
{
    auto* button = new TextActionButton(
        text, TextStyles::labelEmphasis, [](const QWidget* w) { return AppTheme::txtPrimary(w); },
        std::move(action), parent);
    button->setAccessibleName(text);
    return button;
}

class MevDivider final : public QWidget {
public:
    explicit MevDivider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::dividerClr(this));
    }
};

QWidget* mevDivider(QWidget* parent)
{
    return new MevDivider(parent);
}

// A horizontal slider of the media views: accent track, round thumb, arrow keys step by a
// twentieth of the range, Home and End jump to the ends. The shown value is clamped into the
// range (a stored value beyond it puts the thumb at the end).
class MevSlider final : public QWidget {
public:
    MevSlider(double value, double minimum, double maximum, std::function<void(double)> onChange,
              QWidget* parent)
        : QWidget(parent)
        , m_value(value)
        , m_min(minimum)
        , m_max(maximum)
        , m_onChange(std::move(onChange))
    {
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(24);
        setMinimumWidth(80);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double span = std::max(m_max - m_min, 1e-9);
        const double f = std::clamp((m_value - m_min) / span, 0.0, 1.0);
        const QRectF track(8, height() / 2.0 - 2, width() - 16, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::withOpacity(AppTheme::txtSecondary(this), 0.15));
        p.drawRoundedRect(track, 2, 2);
        p.setBrush(isEnabled() ? mevAccent(this) : AppTheme::txtTertiary(this));
        p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * f, track.height()), 2,
                          2);
        const QPointF thumb(track.left() + track.width() * f, height() / 2.0);
        if (hasFocus()) {
            p.setBrush(AppTheme::withOpacity(mevAccent(this), 0.25));
            p.drawEllipse(thumb, 10, 10);
        }
        p.setBrush(isEnabled() ? mevAccent(this) : AppTheme::txtTertiary(this));
        p.drawEllipse(thumb, 7, 7);
    }

public:
    // Follows a value from outside (a player's position, its duration once known) without
    // reporting it back; a value shown while the user drags the thumb is left for the drag.
    void follow(double value, double maximum)
    {
        if (m_dragging) {
            return;
        }
        m_max = std::max(maximum, m_min);
        m_value = std::clamp(value, m_min, m_max);
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_dragging = true;
        setFromX(event->position().x());
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton) {
            setFromX(event->position().x());
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const double step = (m_max - m_min) / 20.0;
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            change(std::clamp(m_value, m_min, m_max) - step);
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            change(std::clamp(m_value, m_min, m_max) + step);
            break;
        case Qt::Key_Home:
            change(m_min);
            break;
        case Qt::Key_End:
            change(m_max);
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    }

private:
    void setFromX(double x)
    {
        const double f = std::clamp((x - 8) / std::max(1.0, width() - 16.0), 0.0, 1.0);
        change(m_min + f * (m_max - m_min));
    }
    void change(double value)
    {
        if (!isEnabled()) {
            return;
        }
        m_value = std::clamp(value, m_min, m_max);
        update();
        if (m_onChange) {
            // The callback may rebuild the view that holds this slider.
            auto onChange = m_onChange;
            onChange(m_value);
        }
    }

    double m_value;
    double m_min;
    double m_max;
    std::function<void(double)> m_onChange;
    bool m_dragging = false;
};

// One labelled slider row: label, slider, value text, optional remove button.
QWidget* mevSliderRow(const QString& label, double value, double minimum, double maximum,
                      std::function<void(double)> onChange, const QString& valueText,
                      std::function<void()> onRemove, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    auto* name = mevLabel(label, TextStyles::labelSmall, mevSecondary, row);
    name->setWordWrap(false);
    name->setFixedWidth(84);
    layout->addWidget(name);
    auto* slider = new MevSlider(value, minimum, maximum, std::move(onChange), row);
    slider->setAccessibleName(label);
    slider->setAccessibleDescription(valueText);
    layout->addWidget(slider, 1);
    auto* shown = mevLabel(valueText, TextStyles::labelSmall, mevPrimary, row);
    shown->setWordWrap(false);
    shown->setFixedWidth(52);
    shown->setAlignment(Qt::AlignRight);
    layout->addWidget(shown);
    if (onRemove) {
        auto* remove = new PanelIconButton(QStringLiteral("Remove"), AppIcons::trash2,
                                           std::move(onRemove), std::nullopt, 16, row);
        remove->setAccessibleName(QStringLiteral("Remove ") + label);
        layout->addWidget(remove);
    }
    return row;
}

QString mevPercent(double volume)
{
    return QString::number(std::llround(volume * 100)) + u'%';
}

// A row of icon tool buttons drawn as text glyphs where the icon font has none.
PanelIconButton* mevTool(const QString& tooltip, AppIcon icon, std::function<void()> action,
                         bool active, QWidget* parent)
{
    std::optional<QColor> colour;
    if (active) {
        colour = mevAccent(parent);
    }
    auto* button = new PanelIconButton(tooltip, icon, std::move(action), colour, 18, parent);
    button->setAccessibleName(tooltip);
    return button;
}

// The timeline of the kept range: track, kept part, playhead and two grips. Click or drag
// anywhere seeks (inside the kept range); the grips move the edges (never closer than the
// minimum). Keyboard: Left/Right move the start grip, Shift+Left/Right the end grip, by a
// hundredth of the length.
class MevTrimBar final : public QWidget {
public:
    using Setter = std::function<void(std::optional<qint64>, std::optional<qint64>)>;

    MevTrimBar(qint64 durationMs, qint64 startMs, qint64 endMs, qint64 minimumMs,
               QList<double> peaks, Setter setTrim, MediaPreviewPlayer* player, int barHeight,
               QWidget* parent)
        : QWidget(parent)
        , m_duration(durationMs)
        , m_start(startMs)
        , m_end(endMs)
        , m_minimum(minimumMs)
        , m_peaks(std::move(peaks))
        , m_setTrim(std::move(setTrim))
        , m_player(player)
    {
        setFixedHeight(barHeight);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        if (m_player) {
            connect(m_player, &MediaPreviewPlayer::stateChanged, this,
                    qOverload<>(&QWidget::update));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_duration < 1) {
            return;
        }
        const double w = width();
        const double s = std::clamp(double(m_start) / m_duration, 0.0, 1.0);
        const double e = std::clamp(double(m_end) / m_duration, 0.0, 1.0);
        const double mid = height() / 2.0;
        const QColor base = AppTheme::txtTertiary(this);
        p.setPen(Qt::NoPen);
        if (!m_peaks.isEmpty()) {
            const double slot = w / m_peaks.size();
            for (qsizetype i = 0; i < m_peaks.size(); ++i) {
                const double half = std::clamp(m_peaks[i] * mid, 1.0, mid);
                const double at = double(i) / m_peaks.size();
                p.setBrush(at >= s && at <= e ? mevAccent(this) : base);
                p.drawRect(QRectF(slot * i, mid - half, slot * 0.8, half * 2));
            }
            p.setBrush(AppTheme::withOpacity(AppTheme::txtPrimary(this), 0.06));
            if (s > 0) {
                p.drawRect(QRectF(0, 0, s * w, height()));
            }
            if (e < 1) {
                p.drawRect(QRectF(e * w, 0, w - e * w, height()));
            }
        } else {
            p.setBrush(AppTheme::withOpacity(base, 0.25));
            p.drawRoundedRect(QRectF(0, mid - 4, w, 8), 4, 4);
            p.setBrush(AppTheme::withOpacity(mevAccent(this), 0.45));
            p.drawRoundedRect(QRectF(s * w, mid - 4, (e - s) * w, 8), 4, 4);
        }
        if (m_player && m_player->isReady()) {
            const double at = std::clamp(double(m_player->positionMs()) / m_duration, 0.0, 1.0);
            p.setBrush(mevAccent(this));
            p.drawRect(QRectF(at * w - 1, mid - 10, 2, 20));
        }
        p.setBrush(mevAccent(this));
        for (const double f : {s, e}) {
            p.drawRoundedRect(QRectF(f * w - 2.5, mid - 13, 5, 26), 3, 3);
        }
        if (hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(mevAccent(this), 1.5));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const double x = event->position().x();
        const double w = std::max(1, width());
        const double sx = double(m_start) / std::max<qint64>(m_duration, 1) * w;
        const double ex = double(m_end) / std::max<qint64>(m_duration, 1) * w;
        m_grip = std::abs(x - sx) <= 7 ? 0 : std::abs(x - ex) <= 7 ? 1 : -1;
        m_lastX = x;
        if (m_grip < 0) {
            seekTo(x);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const double x = event->position().x();
        if (m_grip < 0) {
            seekTo(x);
            return;
        }
        moveGrip(m_grip, x - m_lastX);
        m_lastX = x;
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_grip = -1; }
    void keyPressEvent(QKeyEvent* event) override
    {
        const double px = std::max(1.0, width() / 100.0);
        const int grip = event->modifiers() & Qt::ShiftModifier ? 1 : 0;
        if (event->key() == Qt::Key_Left) {
            moveGrip(grip, -px);
        } else if (event->key() == Qt::Key_Right) {
            moveGrip(grip, px);
        } else {
            QWidget::keyPressEvent(event);
        }
    }

private:
    qint64 msAt(double x) const
    {
        const double w = std::max(1, width());
        return std::llround(std::clamp(x / w, 0.0, 1.0) * m_duration);
    }
    void seekTo(double x)
    {
        if (m_player) {
            m_player->seek(std::clamp(msAt(x), m_start, m_end));
        }
    }
    void moveGrip(int grip, double dx)
    {
        if (m_duration < 1) {
            return;
        }
        const double w = std::max(1, width());
        if (grip == 0) {
            const double x = double(m_start) / m_duration * w + dx;
            m_start = MediaEditMath::clampTrimStart(msAt(x), m_end, m_minimum);
            update();
            auto setTrim = m_setTrim;
            setTrim(m_start, std::nullopt);
        } else {
            const double x = double(m_end) / m_duration * w + dx;
            m_end = MediaEditMath::clampTrimEnd(msAt(x), m_start, m_duration, m_minimum);
            update();
            auto setTrim = m_setTrim;
            setTrim(std::nullopt, m_end);
        }
    }

    qint64 m_duration;
    qint64 m_start;
    qint64 m_end;
    qint64 m_minimum;
    QList<double> m_peaks;
    Setter m_setTrim;
    QPointer<MediaPreviewPlayer> m_player;
    int m_grip = -1;
    double m_lastX = 0;
};

// The round play/pause of the media views (the icon font has no pause glyph: two bars).
class MevPlayButton final : public QWidget {
public:
    MevPlayButton(MediaPreviewPlayer* player, int diameter, bool filled,
                  std::function<void()> onPlay, QWidget* parent)
        : QWidget(parent)
        , m_player(player)
        , m_filled(filled)
        , m_onPlay(std::move(onPlay))
    {
        setFixedSize(diameter, diameter);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        refreshName();
        if (m_player) {
            connect(m_player, &MediaPreviewPlayer::stateChanged, this, [this] {
                refreshName();
                update();
            });
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor glyph = mevAccent(this);
        if (m_filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(mevAccent(this));
            p.drawEllipse(box);
            glyph = AppTheme::tokens(this).onMedia;
        }
        if (hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(m_filled ? glyph : mevAccent(this), 1.5));
            p.drawEllipse(box.adjusted(2, 2, -2, -2));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(glyph);
        const double r = box.width() * 0.22;
        const QPointF c = box.center();
        if (m_player && m_player->isPlaying()) {
            p.drawRoundedRect(QRectF(c.x() - r, c.y() - r, r * 0.7, r * 2), 1, 1);
            p.drawRoundedRect(QRectF(c.x() + r * 0.3, c.y() - r, r * 0.7, r * 2), 1, 1);
        } else {
            QPainterPath triangle;
            triangle.moveTo(c.x() - r * 0.7, c.y() - r);
            triangle.lineTo(c.x() + r, c.y());
            triangle.lineTo(c.x() - r * 0.7, c.y() + r);
            triangle.closeSubpath();
            p.drawPath(triangle);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint())) {
            toggle();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            toggle();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    void refreshName()
    {
        const bool playing = m_player && m_player->isPlaying();
        const QString name = playing ? QStringLiteral("Pause") : QStringLiteral("Play");
        setAccessibleName(name);
        setToolTip(name);
    }
    void toggle()
    {
        if (!m_player) {
            return;
        }
        if (m_player->isPlaying()) {
            m_player->pause();
            return;
        }
        if (m_onPlay) {
            m_onPlay();
        }
        m_player->play();
    }

    QPointer<MediaPreviewPlayer> m_player;
    bool m_filled;
    std::function<void()> m_onPlay;
};

// The preview picture, turned and mirrored as the edit says, with the crop overlay in crop mode.
class MevStage final : public QWidget {
public:
    MevStage(std::shared_ptr<EditableVideoArtifact> video, QWidget* parent)
        : QWidget(parent)
        , m_video(std::move(video))
    {
        setMinimumHeight(160);
        if (m_video->isCropping()) {
            const VideoEditParams& params = m_video->params();
            m_overlay = new CropOverlay(
                QRectF(QPointF(params.cropLeft, params.cropTop),
                       QPointF(params.cropRight, params.cropBottom)),
                [video = m_video](QRectF r) {
                    video->setCrop(r.left(), r.top(), r.right(), r.bottom());
                },
                this);
            m_overlay->setAccessibleName(QStringLiteral("Crop"));
        }
        if (m_video->player() && m_video->isPlayerReady()) {
            if (auto* surface = qobject_cast<QWidget*>(m_video->player()->videoSurface())) {
                m_surface = surface;
                surface->setParent(this);
                surface->show();
                if (m_overlay) {
                    m_overlay->raise();
                }
            }
        }
    }

    [[nodiscard]] QRectF pictureBox() const
    {
        const VideoSourceInfo& info = m_video->sourceInfo();
        double aspect = info.height > 0 ? double(info.width) / info.height : 16.0 / 9.0;
        if (m_video->params().quarterTurns % 2) {
            aspect = 1.0 / aspect;
        }
        const QRectF area = QRectF(rect()).adjusted(12, 12, -12, -12);
        double w = area.width();
        double h = w / aspect;
        if (h > area.height()) {
            h = area.height();
            w = h * aspect;
        }
        return QRectF(area.center().x() - w / 2, area.center().y() - h / 2, w, h);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect box = pictureBox().toRect();
        if (m_surface) {
            m_surface->setGeometry(box);
        }
        if (m_overlay) {
            m_overlay->setGeometry(box);
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), AppTheme::documentCanvas(this));
        if (m_video->playerFailed()) {
            p.setPen(AppTheme::txtSecondary(this));
            p.setFont(TextStyles::labelMedium.font());
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Couldn't play this video"));
            return;
        }
        if (m_surface) {
            return;
        }
        // Without a preview surface: a frame of the displayed shape, turned and mirrored as a
        // sketch (an arrow for "up", a mark for the left edge), so the edit still reads.
        const QRectF box = pictureBox();
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::tokens(this).mediaShade);
        p.drawRoundedRect(box, 4, 4);
        const VideoEditParams& params = m_video->params();
        p.save();
        p.translate(box.center());
        p.rotate(90.0 * params.quarterTurns);
        p.scale(params.flipH ? -1 : 1, params.flipV ? -1 : 1);
        const bool odd = params.quarterTurns % 2;
        const double w = odd ? box.height() : box.width();
        const double h = odd ? box.width() : box.height();
        p.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).onMedia, 0.12));
        p.drawRect(QRectF(-w / 2, -h / 2, w * 0.12, h));
        QPainterPath arrow;
        arrow.moveTo(0, -h * 0.25);
        arrow.lineTo(w * 0.08, -h * 0.05);
        arrow.lineTo(-w * 0.08, -h * 0.05);
        arrow.closeSubpath();
        p.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).onMedia, 0.35));
        p.drawPath(arrow);
        p.restore();
        if (!m_video->isPlayerReady() && m_video->player()) {
            p.setPen(AppTheme::tokens(this).onMedia);
            p.setFont(TextStyles::labelSmall.font());
            p.drawText(box, Qt::AlignCenter, QStringLiteral("Loading preview…"));
        }
    }

private:
    std::shared_ptr<EditableVideoArtifact> m_video;
    CropOverlay* m_overlay = nullptr;
    QPointer<QWidget> m_surface;
};

VideoEditorView::MusicPicker& mevPicker()
{
    static VideoEditorView::MusicPicker picker;
    return picker;
}

} // namespace

// --- crop overlay -------------------------------------------------------------------------------

CropOverlay::CropOverlay(QRectF fractions, std::function<void(QRectF)> onChange, QWidget* parent)
    : QWidget(parent)
    , m_fractions(fractions)
    , m_onChange(std::move(onChange))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void CropOverlay::setFractions(const QRectF& fractions)
{
    if (fractions != m_fractions) {
        m_fractions = fractions;
        update();
    }
}

void CropOverlay::paintEvent(QPaintEvent*)
{
    if (width() == 0 || height() == 0) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(m_fractions.left() * width(), m_fractions.top() * height(),
                   m_fractions.width() * width(), m_fractions.height() * height());
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    outside.addRect(r);
    outside.setFillRule(Qt::OddEvenFill);
    p.fillPath(outside, AppTheme::withOpacity(AppTheme::tokens(this).mediaShade, 0.45));
    const QColor white = AppTheme::tokens(this).onMedia;
    p.setPen(QPen(AppTheme::withOpacity(white, 0.35), 0.75));
    for (int i = 1; i <= 2; ++i) {
        const double x = r.left() + r.width() * i / 3.0;
        const double y = r.top() + r.height() * i / 3.0;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.setPen(QPen(hasFocus() ? mevAccent(this) : white, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(QPen(mevAccent(this), 2));
    p.setBrush(white);
    for (const QPointF& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        p.drawEllipse(corner, 6, 6);
    }
}

int CropOverlay::cornerAt(const QPointF& point) const
{
    const QRectF r(m_fractions.left() * width(), m_fractions.top() * height(),
                   m_fractions.width() * width(), m_fractions.height() * height());
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(point.x() - corners[i].x()) <= 11 &&
            std::abs(point.y() - corners[i].y()) <= 11) {
            return i;
        }
    }
    return r.contains(point) ? -1 : -2;
}

void CropOverlay::mousePressEvent(QMouseEvent* event)
{
    m_dragCorner = cornerAt(event->position());
    m_last = event->position();
}

void CropOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        const int at = cornerAt(event->position());
        setCursor(at >= 0 ? Qt::OpenHandCursor : at == -1 ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    if (m_dragCorner == -2) {
        return;
    }
    const QPointF delta = event->position() - m_last;
    m_last = event->position();
    moveBy(m_dragCorner, delta.x(), delta.y());
}

void CropOverlay::mouseReleaseEvent(QMouseEvent*)
{
    m_dragCorner = -2;
}

void CropOverlay::keyPressEvent(QKeyEvent* event)
{
    const double step = std::max(1.0, width() / 50.0);
    const int corner = event->modifiers() & Qt::ShiftModifier ? 3 : -1;
    switch (event->key()) {
    case Qt::Key_Left:
        moveBy(corner, -step, 0);
        break;
    case Qt::Key_Right:
        moveBy(corner, step, 0);
        break;
    case Qt::Key_Up:
        moveBy(corner, 0, -step);
        break;
    case Qt::Key_Down:
        moveBy(corner, 0, step);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CropOverlay::moveBy(int corner, double dx, double dy)
{
    if (width() == 0 || height() == 0) {
        return;
    }
    m_fractions = MediaEditMath::moveCrop(m_fractions, corner, dx, dy, width(), height());
    update();
    if (m_onChange) {
        auto onChange = m_onChange;
        onChange(m_fractions);
    }
}

// --- video editor -------------------------------------------------------------------------------

void VideoEditorView::setMusicPickerForTesting(MusicPicker picker)
{
    mevPicker() = std::move(picker);
}

VideoEditorView::VideoEditorView(std::shared_ptr<EditableVideoArtifact> video,
                                 ArtifactPanelController* controller, QWidget* parent)
    : QWidget(parent)
    , m_video(std::move(video))
    , m_controller(controller)
{
    setObjectName(QStringLiteral("VideoEditorView"));
    mevFill(this, mevCanvas);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stage = new QWidget(this);
    column->addWidget(m_stage, 1);
    auto* scroll = new QScrollArea(this);
    ThemedScrollBar::install(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tray = new QWidget(scroll);
    m_tray->setObjectName(QStringLiteral("VideoEditorTray"));
    mevFill(m_tray, mevCard);
    m_trayLayout = new QVBoxLayout(m_tray);
    m_trayLayout->setContentsMargins(16, 12, 16, 12);
    scroll->setWidget(m_tray);
    column->addWidget(scroll, 1);
    connect(m_video.get(), &Artifact::changed, this, &VideoEditorView::rebuild,
            Qt::QueuedConnection);
    rebuild();
}

VideoEditorView::~VideoEditorView() = default;

void VideoEditorView::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* stage = new MevStage(m_video, this);
    stage->setObjectName(QStringLiteral("VideoEditorStage"));
    column->replaceWidget(m_stage, stage);
    m_stage->deleteLater();
    m_stage = stage;

    if (m_trayContent) {
        m_trayLayout->removeWidget(m_trayContent);
        m_trayContent->deleteLater();
    }
    m_trayContent = new QWidget(m_tray);
    m_trayLayout->addWidget(m_trayContent);
    auto* tray = new QVBoxLayout(m_trayContent);
    tray->setContentsMargins(0, 0, 0, 0);
    tray->setSpacing(8);
    EditableVideoArtifact* v = m_video.get();
    const VideoEditParams& params = v->params();
    const VideoSourceInfo& info = v->sourceInfo();
    const bool busy = v->phase() == VideoRenderPhase::rendering;
    const auto video = m_video;

    if (v->isCropping()) {
        auto* row = new QHBoxLayout;
        row->addWidget(mevLabel(QStringLiteral("Drag to choose what to keep"),
                                TextStyles::labelMedium, mevPrimary, m_trayContent),
                       1);
        row->addWidget(mevTextButton(
            QStringLiteral("Clear"),
            [video] {
                video->update(video->params().withoutCrop());
                video->setCropping(false);
            },
            m_trayContent));
        auto* done = new PrimaryButton(
            QStringLiteral("Done"), [video] { video->setCropping(false); }, m_trayContent);
        done->setAccessibleName(QStringLiteral("Done cropping"));
        row->addWidget(done);
        tray->addLayout(row);
        tray->addStretch(1);
        return;
    }

    const qint64 end = params.effectiveEndMs(info.durationMs);
    if (info.durationMs >= 1) {
        auto* bar = new MevTrimBar(
            info.durationMs, params.trimStartMs, end, MediaEditMath::kVideoMinTrimMs, {},
            [video](std::optional<qint64> s, std::optional<qint64> e) { video->setTrim(s, e); },
            v->player(), 40, m_trayContent);
        bar->setObjectName(QStringLiteral("VideoTrimBar"));
        bar->setAccessibleName(QStringLiteral("Trim"));
        tray->addWidget(bar);
    }
    auto* transport = new QHBoxLayout;
    const qint64 start = params.trimStartMs;
    transport->addWidget(new MevPlayButton(
        v->player(), 32, false,
        [video, start, end] {
            if (auto* player = video->player()) {
                const qint64 at = player->positionMs();
                if (at < start || at >= end) {
                    player->seek(start);
                }
            }
        },
        m_trayContent));
    auto* clock = mevLabel(MediaEditMath::clock(start) + QStringLiteral(" – ") +
                               MediaEditMath::clock(end) + QStringLiteral("   (") +
                               MediaEditMath::clock(params.outputDurationMs(info.durationMs)) +
                               QStringLiteral(" final)"),
                           TextStyles::labelSmall, mevSecondary, m_trayContent);
    clock->setObjectName(QStringLiteral("VideoTrimClock"));
    clock->setWordWrap(false);
    transport->addWidget(clock);
    transport->addStretch(1);
    if (!params.isIdentity(info.durationMs)) {
        auto* reset = mevTextButton(
            QStringLiteral("Reset"),
            busy ? std::function<void()>() : [video] { video->resetAll(); }, m_trayContent);
        reset->setObjectName(QStringLiteral("VideoReset"));
        transport->addWidget(reset);
    }
    QPointer<VideoEditorView> self(this);
    auto* done = mevTextButton(QStringLiteral("Done"),
                               busy ? std::function<void()>() : [self] {
                                   if (self) {
                                       self->close();
                                   }
                               },
                               m_trayContent);
    done->setObjectName(QStringLiteral("VideoDone"));
    transport->addWidget(done);
    tray->addLayout(transport);
    tray->addWidget(mevDivider(m_trayContent));

    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    tools->addWidget(mevTool(
        QStringLiteral("Crop"), AppIcons::maximize, [video] { video->setCropping(true); },
        params.hasCrop(), m_trayContent));
    tools->addWidget(mevTool(
        QStringLiteral("Rotate left"), AppIcons::arrowLeft, [video] { video->rotate(false); },
        false, m_trayContent));
    tools->addWidget(mevTool(
        QStringLiteral("Rotate right"), AppIcons::refreshCw, [video] { video->rotate(true); },
        false, m_trayContent));
    tools->addWidget(mevTool(
        QStringLiteral("Flip horizontally"), AppIcons::expand, [video] { video->toggleFlipH(); },
        params.flipH, m_trayContent));
    tools->addWidget(mevTool(
        QStringLiteral("Flip vertically"), AppIcons::shrink, [video] { video->toggleFlipV(); },
        params.flipV, m_trayContent));
    tools->addStretch(1);
    tray->addLayout(tools);
    tray->addWidget(mevSliderRow(
        QStringLiteral("Speed"), params.speed, 0.5, 2.0, [video](double s) { video->setSpeed(s); },
        QString::number(params.speed, 'f', 2) + QStringLiteral("×"), {}, m_trayContent));
    tray->addWidget(mevSliderRow(
        QStringLiteral("Size"), params.scale, 0.1, 1.0,
        [video](double s) {
            VideoEditParams next = video->params();
            next.scale = s;
            video->update(next);
        },
        QString::number(std::llround(params.scale * 100)) + u'%', {}, m_trayContent));
    tray->addWidget(mevDivider(m_trayContent));
    auto* audioHead = new QHBoxLayout;
    audioHead->addWidget(
        mevLabel(QStringLiteral("Audio"), TextStyles::labelStrong, mevPrimary, m_trayContent));
    audioHead->addStretch(1);
    audioHead->addWidget(mevTextButton(QStringLiteral("Add music"),
                                       busy ? std::function<void()>() : [self] {
                                           if (self) {
                                               self->addMusic();
                                           }
                                       },
                                       m_trayContent));
    tray->addLayout(audioHead);
    if (info.hasAudio) {
        tray->addWidget(mevSliderRow(
            QStringLiteral("Original"), params.originalVolume, 0, 2,
            [video](double x) { video->setOriginalVolume(x); }, mevPercent(params.originalVolume),
            {}, m_trayContent));
    } else {
        tray->addWidget(mevLabel(QStringLiteral("This video has no sound of its own."),
                                 TextStyles::labelSmall, mevTertiary, m_trayContent));
    }
    for (const VideoAudioTrack& track : params.musicTracks) {
        const QString id = track.id;
        tray->addWidget(mevSliderRow(
            track.name, track.volume, 0, 2, [video, id](double x) { video->setMusicVolume(id, x); },
            mevPercent(track.volume), [video, id] { video->removeMusicTrack(id); }, m_trayContent));
    }

    // The build row.
    auto* build = new QHBoxLayout;
    switch (v->phase()) {
    case VideoRenderPhase::idle: {
        build->addWidget(mevLabel(QStringLiteral("The preview shows the trim, rotation and speed. "
                                                 "Cropping, size and music are applied when you "
                                                 "build the video."),
                                  TextStyles::labelSmall, mevTertiary, m_trayContent),
                         1);
        auto* button = new PrimaryButton(
            QStringLiteral("Build video"), [video] { AsyncErrors::detach(video->exportVideo()); },
            m_trayContent);
        button->setObjectName(QStringLiteral("VideoBuild"));
        button->setAccessibleName(QStringLiteral("Build video"));
        button->setEnabled(v->isDirty());
        build->addWidget(button);
        break;
    }
    case VideoRenderPhase::rendering: {
        auto* text = new QVBoxLayout;
        auto* label = mevLabel(QStringLiteral("Putting your video together… %1%")
                                   .arg(std::llround(v->progress() * 100)),
                               TextStyles::labelSmall, mevSecondary, m_trayContent);
        label->setObjectName(QStringLiteral("VideoBuildProgress"));
        text->addWidget(label);
        auto* bar = new QWidget(m_trayContent);
        bar->setFixedHeight(3);
        const double fraction = v->progress();
        bar->setAccessibleName(QStringLiteral("Build progress"));
        struct Painter : QObject {
            double f;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Paint) {
                    auto* w = static_cast<QWidget*>(o);
                    QPainter p(w);
                    p.fillRect(w->rect(), AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.15));
                    p.fillRect(QRectF(0, 0, w->width() * f, w->height()), mevAccent(w));
                    return true;
                }
                return false;
            }
        };
        auto* painter = new Painter;
        painter->f = fraction;
        painter->setParent(bar);
        bar->installEventFilter(painter);
        text->addWidget(bar);
        build->addLayout(text, 1);
        auto* cancel = mevTextButton(
            QStringLiteral("Cancel"), [video] { video->cancelExport(); }, m_trayContent);
        cancel->setObjectName(QStringLiteral("VideoBuildCancel"));
        build->addWidget(cancel);
        break;
    }
    case VideoRenderPhase::error: {
        auto* label = mevLabel(v->errorMessage().value_or(QStringLiteral("That didn't work.")),
                               TextStyles::labelSmall, mevErrorOf, m_trayContent);
        label->setObjectName(QStringLiteral("VideoBuildError"));
        build->addWidget(label, 1);
        build->addWidget(new PrimaryButton(
            QStringLiteral("Try again"), [video] { AsyncErrors::detach(video->exportVideo()); },
            m_trayContent));
        break;
    }
    case VideoRenderPhase::done: {
        const QString text =
            m_controller && m_controller->openRecord() &&
                    m_controller->openRecord()->backendArtifactId
                ? QStringLiteral("Ready. Save it to keep it as a new version.")
                : QStringLiteral("Ready. Use \"Save as new document\" to keep it.");
        build->addWidget(mevLabel(text, TextStyles::labelSmall, mevSecondary, m_trayContent), 1);
        if (m_controller && m_controller->openRecord() &&
            m_controller->openRecord()->backendArtifactId) {
            QPointer<ArtifactPanelController> controller = m_controller;
            const QString documentId = *m_controller->openRecord()->backendArtifactId;
            const std::optional<QString> conversation =
                m_controller->openRecord()->openedFromConversationId
                    ? m_controller->openRecord()->openedFromConversationId
                    : m_controller->activeConversationId();
            const QString title = m_controller->openRecord()->title;
            auto* save = new PrimaryButton(
                QStringLiteral("Save as new version"),
                [controller, video, documentId, conversation, title, self] {
                    if (!controller) {
                        return;
                    }
                    AsyncErrors::detach([](QPointer<ArtifactPanelController> c,
                                           std::shared_ptr<EditableVideoArtifact> v,
                                           std::optional<QString> conv, QString id, QString t,
                                           QPointer<VideoEditorView> view) -> QCoro::Task<void> {
                        auto saving =
                            settle([&] { return c->saveVideoAsDerivedVersion(v, conv, id, t); });
                        const std::exception_ptr failure = (co_await std::move(saving)).failure;
                        if (!view) {
                            co_return;
                        }
                        if (failure) {
                            showError(view, QStringLiteral("Could not save the video"),
                                      friendlyErrorMessage(failure));
                        } else {
                            showSuccess(view, QStringLiteral("Saved"),
                                        QStringLiteral("The edited video was saved as a new "
                                                       "version."));
                        }
                    }(controller, video, conversation, documentId, title, self));
                },
                m_trayContent);
            save->setObjectName(QStringLiteral("VideoSaveDerived"));
            save->setAccessibleName(QStringLiteral("Save as new version"));
            build->addWidget(save);
        }
        break;
    }
    }
    tray->addLayout(build);
    tray->addStretch(1);
}

void VideoEditorView::addMusic()
{
    QString path;
    if (mevPicker()) {
        path = mevPicker()(this);
    } else {
        path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Add music"), QString(),
            QStringLiteral("Audio (*.mp3 *.m4a *.aac *.wav *.ogg *.flac)"));
    }
    if (path.isEmpty()) {
        return;
    }
    AsyncErrors::detach(m_video->addMusicTrack(QFileInfo(path).fileName(), path));
}

void VideoEditorView::close()
{
    if (!m_controller) {
        return;
    }
    if (m_video->isDirty()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Unsaved changes"),
                        QStringLiteral("Your changes to this video haven't been saved. Save a "
                                       "copy before leaving?"),
                        QMessageBox::Discard | QMessageBox::Save | QMessageBox::Cancel, this);
        const int answer = box.exec();
        if (answer == QMessageBox::Cancel) {
            return;
        }
        if (answer == QMessageBox::Save) {
            QPointer<ArtifactPanelController> controller = m_controller;
            QPointer<VideoEditorView> view(this);
            AsyncErrors::detach([](QPointer<ArtifactPanelController> c,
                                   QPointer<VideoEditorView> v) -> QCoro::Task<void> {
                auto saving = settle([&] { return c->saveAsNewDocument(); });
                const Settled<QString> saved = co_await std::move(saving);
                if (saved.failure) {
                    if (v) {
                        showError(v, QStringLiteral("Could not save a copy"),
                                  friendlyErrorMessage(saved.failure));
                    }
                    co_return;
                }
                if (v) {
                    showSuccess(v, QStringLiteral("Saved as new document"),
                                *saved.value + QStringLiteral(" was added to your library."));
                }
                if (c) {
                    c->exitVideoEditMode();
                }
            }(controller, view));
            return;
        }
    }
    m_controller->exitVideoEditMode();
}

// --- audio editor -------------------------------------------------------------------------------

AudioEditorView::AudioEditorView(std::shared_ptr<EditableAudioArtifact> audio, QWidget* parent)
    : QWidget(parent)
    , m_audio(std::move(audio))
{
    setObjectName(QStringLiteral("AudioEditorView"));
    mevFill(this, mevCanvas);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    ThemedScrollBar::install(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* canvas = new QWidget(scroll);
    auto* centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(24, 24, 24, 24);
    auto* card = new QWidget(canvas);
    card->setMaximumWidth(560);
    card->setObjectName(QStringLiteral("AudioEditorCard"));
    mevFill(card, mevCard);
    m_cardLayout = new QVBoxLayout(card);
    m_cardLayout->setContentsMargins(20, 20, 20, 20);
    centre->addWidget(card, 1, Qt::AlignTop);
    scroll->setWidget(canvas);
    outer->addWidget(scroll);
    connect(m_audio.get(), &Artifact::changed, this, &AudioEditorView::rebuild,
            Qt::QueuedConnection);
    rebuild();
}

AudioEditorView::~AudioEditorView() = default;

void AudioEditorView::rebuild()
{
    if (m_cardContent) {
        m_cardLayout->removeWidget(m_cardContent);
        m_cardContent->deleteLater();
    }
    m_cardContent = new QWidget(this);
    m_cardLayout->addWidget(m_cardContent);
    auto* column = new QVBoxLayout(m_cardContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    EditableAudioArtifact* a = m_audio.get();
    const auto audio = m_audio;
    const AudioEditParams& params = a->params();
    const qint64 d = a->sourceInfo().durationMs;
    const bool busy = a->phase() == AudioRenderPhase::rendering;
    const qint64 end = params.effectiveEndMs(d);
    if (d >= 1) {
        auto* wave = new MevTrimBar(
            d, params.trimStartMs, end, MediaEditMath::kAudioMinTrimMs, a->peaks(),
            [audio](std::optional<qint64> s, std::optional<qint64> e) { audio->setTrim(s, e); },
            a->player(), 96, m_cardContent);
        wave->setObjectName(QStringLiteral("AudioWaveform"));
        wave->setAccessibleName(QStringLiteral("Trim"));
        column->addWidget(wave);
    } else {
        auto* gap = new QWidget(m_cardContent);
        gap->setFixedHeight(96);
        column->addWidget(gap);
    }
    auto* transport = new QHBoxLayout;
    transport->addWidget(new MevPlayButton(a->player(), 40, true, {}, m_cardContent));
    const qint64 trimmed = params.trimmedDurationMs(d);
    auto* length = mevLabel(MediaEditMath::playerTime(params.trimStartMs) + QStringLiteral(" – ") +
                                MediaEditMath::playerTime(end) + QStringLiteral("  ·  ") +
                                MediaEditMath::playerTime(trimmed),
                            TextStyles::labelSmall, mevSecondary, m_cardContent);
    length->setObjectName(QStringLiteral("AudioTrimClock"));
    length->setWordWrap(false);
    length->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    transport->addWidget(length);
    transport->addStretch(1);
    auto* reset = mevTextButton(
        busy ? QStringLiteral("Building…") : QStringLiteral("Reset"),
        busy || params.isIdentity(d) ? std::function<void()>() : [audio] { audio->resetAll(); },
        m_cardContent);
    reset->setObjectName(QStringLiteral("AudioReset"));
    transport->addWidget(reset);
    column->addLayout(transport);
    column->addWidget(mevDivider(m_cardContent));

    const QString sign = params.gainDb >= 0 ? QStringLiteral("+") : QString();
    column->addWidget(mevSliderRow(
        QStringLiteral("Volume"), params.gainDb, -20, 20,
        [audio](double db) { audio->setGainDb(db); },
        sign + QString::number(params.gainDb, 'f', 1) + QStringLiteral(" dB"), {}, m_cardContent));
    // Each fade may take up to 40 % of the kept range.
    const double fadeMax = trimmed > 0 ? std::floor(trimmed * 0.4) : 1.0;
    column->addWidget(mevSliderRow(
        QStringLiteral("Fade in"), std::clamp<double>(params.fadeInMs, 0, fadeMax), 0, fadeMax,
        [audio](double ms) { audio->setFadeIn(std::llround(ms)); },
        QString::number(params.fadeInMs / 1000.0, 'f', 1) + u's', {}, m_cardContent));
    column->addWidget(mevSliderRow(
        QStringLiteral("Fade out"), std::clamp<double>(params.fadeOutMs, 0, fadeMax), 0, fadeMax,
        [audio](double ms) { audio->setFadeOut(std::llround(ms)); },
        QString::number(params.fadeOutMs / 1000.0, 'f', 1) + u's', {}, m_cardContent));
    auto* toggles = new QHBoxLayout;
    const auto toggle = [this](const QString& text, bool selected, std::function<void()> action,
                               const QString& tooltip) {
        const bool enabled = bool(action);
        auto* button = new TextActionButton(
            text, TextStyles::labelEmphasis,
            [selected, enabled](const QWidget* w) {
                return selected  ? mevAccent(w)
                       : enabled ? AppTheme::txtSecondary(w)
                                 : AppTheme::txtTertiary(w);
            },
            std::move(action), m_cardContent);
        button->setAccessibleName(text);
        button->setCheckable(true);
        button->setChecked(selected);
        if (!tooltip.isEmpty()) {
            button->setToolTip(tooltip);
        }
        const auto hover = [button, selected] {
            button->setHoverColor(selected ? AppTheme::withOpacity(mevAccent(button), 0.18)
                                           : AppTheme::bgSecondary(button));
        };
        hover();
        connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, button, hover);
        return button;
    };
    toggles->addWidget(toggle(QStringLiteral("Even out volume"), params.normalize,
                              [audio] { audio->toggleNormalize(); }, {}));
    const bool reverseLocked = params.reverseTooLongFor(d) && !params.reverse;
    toggles->addWidget(toggle(
        QStringLiteral("Reverse"), params.reverse,
        reverseLocked ? std::function<void()>() : [audio] { audio->toggleReverse(); },
        reverseLocked ? QStringLiteral("This clip is too long to reverse") : QString()));
    toggles->addStretch(1);
    column->addLayout(toggles);
    auto* note = mevLabel(MediaEditMath::audioFootnote(params.fadeInMs > 0 || params.fadeOutMs > 0,
                                                       params.normalize, params.reverse),
                          TextStyles::labelSmall, mevTertiary, m_cardContent);
    note->setObjectName(QStringLiteral("AudioFootnote"));
    column->addWidget(note);
    if (a->errorMessage()) {
        auto* error =
            mevLabel(*a->errorMessage(), TextStyles::labelSmall, mevErrorOf, m_cardContent);
        error->setObjectName(QStringLiteral("AudioBuildError"));
        column->addWidget(error);
    }
}

// --- read-only players
// ----------------------------------------------------------------------------

struct VideoArtifactView::Player {
    std::unique_ptr<MediaPreviewPlayer> player;
};

struct AudioArtifactView::Player {
    std::unique_ptr<MediaPreviewPlayer> player;
    // The parts of the card that follow playback.
    QPointer<MevSlider> scrub;
    QPointer<StyledTextLabel> position;
    QPointer<StyledTextLabel> duration;

    void follow() const
    {
        if (!player) {
            return;
        }
        const qint64 durationMs = std::max<qint64>(player->durationMs(), 0);
        const qint64 positionMs = std::clamp<qint64>(player->positionMs(), 0, durationMs);
        if (scrub) {
            scrub->follow(double(positionMs), double(std::max<qint64>(durationMs, 1)));
            scrub->setEnabled(durationMs > 0);
        }
        if (position) {
            position->setText(MediaEditMath::playerTime(positionMs));
        }
        if (duration) {
            duration->setText(MediaEditMath::playerTime(durationMs));
        }
    }
};

namespace {

// The one-time download of the encoder tools: its progress, its size once known, its failure
// with "Try again", and "Cancel". Closes accepted once the tools are installed.
class MevToolsSetupDialog final : public QDialog {
public:
    explicit MevToolsSetupDialog(QWidget* parent)
        : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Setting up video editing"));
        setAccessibleName(QStringLiteral("Setting up video editing"));
        setMaximumWidth(360);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(12);
        column->addWidget(mevLabel(QStringLiteral("Setting up video editing"),
                                   TextStyles::labelStrong, mevPrimary, this));
        m_body = mevLabel({}, TextStyles::labelSmall, mevSecondary, this);
        m_body->setObjectName(QStringLiteral("VideoToolsBody"));
        column->addWidget(m_body);
        m_bar = new VideoToolsProgressBar(this);
        column->addWidget(m_bar);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(mevTextButton(
            QStringLiteral("Cancel"), [this] { cancel(); }, this));
        m_retry = new PrimaryButton(
            QStringLiteral("Try again"), [this] { start(); }, this);
        buttons->addWidget(m_retry);
        column->addLayout(buttons);
        connect(&m_setup, &VideoToolsSetup::changed, this, [this] { refresh(); });
        connect(&m_setup, &VideoToolsSetup::finished, this, [this](bool installed) {
            if (m_closed) {
                return;
            }
            m_closed = true;
            if (installed) {
                accept();
            } else {
                reject();
            }
        });
        start();
    }

private:
    void refresh()
    {
        const std::optional<QString>& error = m_setup.error();
        if (error) {
            m_body->setText(*error);
        } else if (const std::optional<qint64>& bytes = m_setup.sizeBytes()) {
            m_body->setText(QStringLiteral("I need to download video tools first. It's ") +
                            QStringLiteral("about %1 MB").arg(std::llround(*bytes / 1048576.0)) +
                            QStringLiteral(", one time."));
        } else {
            m_body->setText(
                QStringLiteral("I need to download video tools first. It's a one-time download."));
        }
        m_bar->setFraction(m_setup.progress());
        m_bar->setVisible(!error);
        m_retry->setVisible(error.has_value());
    }
    void start()
    {
        m_closed = false;
        m_setup.start();
    }
    void cancel()
    {
        if (m_closed) {
            return;
        }
        m_closed = true;
        m_setup.cancel();
        reject();
    }

    VideoToolsSetup m_setup;
    StyledTextLabel* m_body = nullptr;
    VideoToolsProgressBar* m_bar = nullptr;
    PrimaryButton* m_retry = nullptr;
    bool m_closed = false;
};

} // namespace

QCoro::Task<void> MediaEditActions::editVideo(QPointer<ArtifactPanelController> controller,
                                              QPointer<QWidget> context)
{
    const bool tools = co_await VideoToolsSetup::toolsPresent();
    if (!controller || !context) {
        co_return;
    }
    if (!tools) {
        MevToolsSetupDialog dialog(context->window());
        if (dialog.exec() != QDialog::Accepted || !controller) {
            co_return;
        }
    }
    co_await openStudio(controller);
}

QCoro::Task<void> MediaEditActions::openStudio(QPointer<ArtifactPanelController> controller)
{
    if (!controller) {
        co_return;
    }
    co_await controller->enterVideoEditMode();
    // The edit opens full-screen over the panel's own editable video.
    if (!controller || !controller->openRecord()) {
        co_return;
    }
    const OpenArtifact& open = *controller->openRecord();
    auto video = std::dynamic_pointer_cast<EditableVideoArtifact>(open.artifact);
    if (!video) {
        co_return;
    }
    const QString fileId = open.backendArtifactId.value_or(open.id);
    VideoEditorPageArgs args{video, open.title, open.backendArtifactId,
                             open.openedFromConversationId};
    FileLogger::logAndPrint(lcArtifacts(),
                            QStringLiteral("[VIDEO_EDIT] push studio fileId=") + fileId);
    NavigationSink::instance().pushWithExtra(QStringLiteral("/documents/video/") +
                                                 UriComponents::encodePathComponent(fileId) +
                                                 QStringLiteral("/editor"),
                                             args);
}

VideoToolsProgressBar::VideoToolsProgressBar(QWidget* parent)
    : QWidget(parent)
    , m_sweep(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("VideoToolsProgress"));
    setAccessibleName(QStringLiteral("Download progress"));
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setEasingCurve(QEasingCurve::InOutCubic);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
    // The desktop's wish for less motion can change while the bar is shown.
    connect(&ReducedMotion::instance(), &ReducedMotion::changed, this, [this] { syncSweep(); });
}

void VideoToolsProgressBar::setFraction(std::optional<double> fraction)
{
    if (fraction) {
        fraction = std::clamp(*fraction, 0.0, 1.0);
    }
    if (fraction == m_fraction) {
        return;
    }
    m_fraction = fraction;
    syncSweep();
    update();
}

bool VideoToolsProgressBar::isSweeping() const
{
    return m_sweep->state() == QAbstractAnimation::Running;
}

std::pair<double, double> VideoToolsProgressBar::shownSpan() const
{
    if (m_fraction) {
        return {0.0, *m_fraction};
    }
    // A stretch of a third of the width, entering at the left and leaving at the right.
    constexpr double kStretch = 1.0 / 3.0;
    const double left = -kStretch + m_phase * (1.0 + kStretch);
    return {std::max(0.0, left), std::min(1.0, left + kStretch)};
}

void VideoToolsProgressBar::syncSweep()
{
    const int ms = Motion::duration(kSweepMs);
    const bool run = !m_fraction && ms > 0 && isVisible();
    if (run && !isSweeping()) {
        m_sweep->setDuration(ms);
        m_sweep->start();
    } else if (!run && isSweeping()) {
        m_sweep->stop();
    }
    if (!run) {
        m_phase = 0.5;
    }
    update();
}

void VideoToolsProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncSweep();
}

void VideoToolsProgressBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    syncSweep();
}

void VideoToolsProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double radius = height() / 2.0;
    p.setBrush(AppTheme::withOpacity(AppTheme::txtSecondary(this), 0.15));
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    const auto [left, right] = shownSpan();
    if (right > left) {
        p.setBrush(mevAccent(this));
        p.drawRoundedRect(QRectF(width() * left, 0, width() * (right - left), height()), radius,
                          radius);
    }
}

namespace {

QWidget* mevEditButton(const QString& text, bool busy, std::function<void()> action,
                       QWidget* parent)
{
    if (busy) {
        auto* indicator = new PanelBusyIndicator(parent);
        indicator->setAccessibleName(QStringLiteral("Opening…"));
        return indicator;
    }
    auto* button = new PanelTextActionButton(AppIcons::pencil, text, std::move(action), parent);
    button->setAccessibleName(text);
    return button;
}

} // namespace

VideoArtifactView::VideoArtifactView(std::shared_ptr<VideoArtifact> video,
                                     ArtifactPanelController* controller, QWidget* parent)
    : QWidget(parent)
    , m_video(std::move(video))
    , m_controller(controller)
    , m_player(std::make_unique<Player>())
{
    setObjectName(QStringLiteral("VideoArtifactView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::tokens(this).mediaShade);
    setPalette(palette);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_player->player = MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::video, m_video->url());
    if (m_player->player) {
        connect(m_player->player.get(), &MediaPreviewPlayer::ready, this, [this] {
            m_player->player->play();
            rebuild();
        });
        connect(m_player->player.get(), &MediaPreviewPlayer::failed, this,
                [this] { m_video->fail(); });
        connect(m_player->player.get(), &MediaPreviewPlayer::stateChanged, this, [this] {
            if (m_time && m_player->player) {
                m_time->setText(MediaEditMath::playerTime(m_player->player->positionMs()) +
                                QStringLiteral(" / ") +
                                MediaEditMath::playerTime(m_player->player->durationMs()));
            }
        });
    }
    connect(m_video.get(), &Artifact::changed, this, &VideoArtifactView::rebuild,
            Qt::QueuedConnection);
    rebuild();
}

VideoArtifactView::~VideoArtifactView() = default;

void VideoArtifactView::rebuild()
{
    if (m_content) {
        m_layout->removeWidget(m_content);
        if (m_player->player) {
            if (auto* surface = qobject_cast<QWidget*>(m_player->player->videoSurface())) {
                surface->setParent(this);
                surface->hide();
            }
        }
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    const QColor light = mevOnBlack(this);
    MediaPreviewPlayer* player = m_player->player.get();
    if (m_video->hasFailed() || !player) {
        column->addStretch(1);
        auto* text = mevLabel(QStringLiteral("Couldn't play video"), TextStyles::labelMedium,
                              mevOnBlack, m_content);
        text->setObjectName(QStringLiteral("VideoPlayError"));
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    } else if (!player->isReady()) {
        column->addStretch(1);
        auto* text = mevLabel(QStringLiteral("Loading video…"), TextStyles::labelMedium, mevOnBlack,
                              m_content);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    } else if (auto* surface = qobject_cast<QWidget*>(player->videoSurface())) {
        surface->setParent(m_content);
        surface->show();
        column->addWidget(surface, 1);
    }
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    if (player && player->isReady()) {
        row->addWidget(new MevPlayButton(player, 32, true, {}, m_content));
        auto* time =
            mevLabel(MediaEditMath::playerTime(player->positionMs()) + QStringLiteral(" / ") +
                         MediaEditMath::playerTime(player->durationMs()),
                     TextStyles::labelSmall, mevOnBlack, m_content);
        time->setWordWrap(false);
        time->setObjectName(QStringLiteral("VideoPlayerTime"));
        row->addWidget(time);
        m_time = time;
    }
    row->addStretch(1);
    const QString url = m_video->url();
    auto* external = new PanelIconButton(
        QStringLiteral("Open externally"), AppIcons::externalLink,
        [url] { LinkCardActions::launch(url, QStringLiteral("[ArtifactPanel]")); }, light, 18,
        m_content);
    external->setAccessibleName(QStringLiteral("Open externally"));
    row->addWidget(external);
    column->addLayout(row);
}

AudioArtifactView::AudioArtifactView(std::shared_ptr<AudioArtifact> audio,
                                     ArtifactPanelController* controller, QWidget* parent)
    : QWidget(parent)
    , m_audio(std::move(audio))
    , m_controller(controller)
    , m_player(std::make_unique<Player>())
{
    setObjectName(QStringLiteral("AudioArtifactView"));
    mevFill(this, mevCanvas);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(24, 24, 24, 24);
    m_player->player = MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::audio, m_audio->url());
    if (m_player->player) {
        connect(m_player->player.get(), &MediaPreviewPlayer::ready, this, [this] {
            m_player->player->play();
            rebuild();
        });
        connect(m_player->player.get(), &MediaPreviewPlayer::failed, this,
                [this] { m_audio->fail(); });
        connect(m_player->player.get(), &MediaPreviewPlayer::stateChanged, this,
                [this] { m_player->follow(); });
    }
    connect(m_audio.get(), &Artifact::changed, this, &AudioArtifactView::rebuild,
            Qt::QueuedConnection);
    if (m_controller) {
        connect(m_controller, &ArtifactPanelController::changed, this, &AudioArtifactView::rebuild,
                Qt::QueuedConnection);
    }
    rebuild();
}

AudioArtifactView::~AudioArtifactView() = default;

void AudioArtifactView::rebuild()
{
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    m_layout->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    MediaPreviewPlayer* player = m_player->player.get();
    if (m_audio->hasFailed()) {
        auto* text = mevLabel(QStringLiteral("Couldn't play audio"), TextStyles::bodySmall,
                              mevSecondary, m_content);
        text->setObjectName(QStringLiteral("AudioPlayError"));
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addStretch(1);
        return;
    }
    auto* card = new QWidget(m_content);
    card->setMaximumWidth(480);
    mevFill(card, mevCard);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(24, 24, 24, 24);
    inner->setSpacing(12);
    inner->addWidget(new MevPlayButton(player, 64, true, {}, card), 0, Qt::AlignHCenter);
    const qint64 duration = player ? std::max<qint64>(player->durationMs(), 0) : 0;
    const qint64 position = player ? std::clamp<qint64>(player->positionMs(), 0, duration) : 0;
    QPointer<MediaPreviewPlayer> seekTo(player);
    auto* scrub = new MevSlider(
        double(position), 0, double(std::max<qint64>(duration, 1)),
        [seekTo](double ms) {
            if (seekTo) {
                seekTo->seek(qint64(ms));
            }
        },
        card);
    scrub->setAccessibleName(QStringLiteral("Position"));
    scrub->setEnabled(duration > 0);
    inner->addWidget(scrub);
    auto* times = new QHBoxLayout;
    auto* positionText =
        mevLabel(MediaEditMath::playerTime(position), TextStyles::labelSmall, mevSecondary, card);
    positionText->setObjectName(QStringLiteral("AudioPosition"));
    times->addWidget(positionText);
    times->addStretch(1);
    auto* durationText =
        mevLabel(MediaEditMath::playerTime(duration), TextStyles::labelSmall, mevSecondary, card);
    durationText->setObjectName(QStringLiteral("AudioDuration"));
    times->addWidget(durationText);
    inner->addLayout(times);
    m_player->scrub = scrub;
    m_player->position = positionText;
    m_player->duration = durationText;
    QPointer<ArtifactPanelController> controller = m_controller;
    if (controller) {
        inner->addWidget(mevEditButton(
                             QStringLiteral("Edit"), controller->isOpeningAudioEditor(),
                             [controller] {
                                 if (controller) {
                                     AsyncErrors::detach(controller->enterAudioEditMode());
                                 }
                             },
                             card),
                         0, Qt::AlignRight);
    }
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
