#include "widgets/social/video_player_dialog.h"

#include "state/media/media_preview_player.h"
#include "state/social/social_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "utils/log_categories.h"
#include "widgets/social/social_parts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kVideoKeyStepMs = 5000;

QColor videoWhite(const QWidget* context, double alpha)
{
    return AppTheme::withOpacity(AppTheme::tokens(context).onMedia, alpha);
}

// The mark colour over the video at `alpha`, read when the label paints.
StyledTextLabel::ColorSource videoWhiteAt(double alpha)
{
    return [alpha](const QWidget* w) { return videoWhite(w, alpha); };
}

QPushButton* videoIconButton(const AppIcon& icon, int iconSize, int side, const QString& name,
                             QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, videoWhite(button, 1.0), iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setFixedSize(side, side);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setStyleSheet(u"QPushButton { border: none; background: transparent; }"
                          u"QPushButton:focus { border: 1px solid rgba(255,255,255,0.6);"
                          u" border-radius: 4px; }"_s);
    return button;
}

QString videoClock(qint64 ms)
{
    return SocialRules::formatDuration(std::max<qint64>(ms, 0) / 1000);
}

} // namespace

// --- Seek bar ----------------------------------------------------------------------------------

VideoSeekBar::VideoSeekBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"videoSeekBar"_s);
    setAccessibleName(u"Seek"_s);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(20);
}

void VideoSeekBar::setTimes(qint64 positionMs, qint64 bufferedMs, qint64 durationMs)
{
    m_duration = std::max<qint64>(durationMs, 0);
    m_position = std::clamp<qint64>(positionMs, 0, m_duration);
    m_buffered = std::clamp<qint64>(bufferedMs, m_position, m_duration);
    update();
}

QRectF VideoSeekBar::track() const
{
    return QRectF(6, height() / 2.0 - 2, std::max(0, width() - 12), 4);
}

qint64 VideoSeekBar::timeAt(double x) const
{
    const QRectF bar = track();
    if (m_duration <= 0 || bar.width() <= 0) {
        return 0;
    }
    const double share = std::clamp((x - bar.left()) / bar.width(), 0.0, 1.0);
    return qint64(share * double(m_duration) + 0.5);
}

void VideoSeekBar::request(qint64 ms)
{
    if (m_duration <= 0) {
        return;
    }
    m_position = std::clamp<qint64>(ms, 0, m_duration);
    update();
    Q_EMIT seekRequested(m_position);
}

void VideoSeekBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = track();
    const auto part = [&](qint64 upTo, const QColor& colour) {
        if (m_duration <= 0 || upTo <= 0) {
            return;
        }
        QRectF filled = bar;
        filled.setWidth(bar.width() * double(upTo) / double(m_duration));
        QPainterPath path;
        path.addRoundedRect(filled, 2, 2);
        painter.fillPath(path, colour);
    };
    QPainterPath whole;
    whole.addRoundedRect(bar, 2, 2);
    painter.fillPath(whole, videoWhite(this, 0.12));
    part(m_buffered, videoWhite(this, 0.24));
    part(m_position, AppTheme::tokens(this).accent);
    if (m_duration > 0) {
        const double x = bar.left() + bar.width() * double(m_position) / double(m_duration);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::tokens(this).accent);
        painter.drawEllipse(QPointF(x, bar.center().y()), 6, 6);
    }
    if (hasFocus()) {
        painter.setPen(QPen(videoWhite(this, 0.6), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

void VideoSeekBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        request(timeAt(event->position().x()));
    }
}

void VideoSeekBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        request(timeAt(event->position().x()));
    }
}

void VideoSeekBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        request(m_position - kVideoKeyStepMs);
        return;
    case Qt::Key_Right:
        request(m_position + kVideoKeyStepMs);
        return;
    case Qt::Key_Home:
        request(0);
        return;
    case Qt::Key_End:
        request(m_duration);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// --- Player ------------------------------------------------------------------------------------

VideoPlayerDialog::VideoPlayerDialog(QString url, QWidget* parent)
    : QWidget(parent)
    , m_url(std::move(url))
{
    setObjectName(u"videoPlayerDialog"_s);
    setAccessibleName(u"Video player"_s);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* close = videoIconButton(AppIcons::close, 28, 44, u"videoPlayerClose"_s, this);
    close->setAccessibleName(u"Close"_s);
    close->setToolTip(u"Close"_s);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    top->addWidget(close);
    column->addLayout(top);

    m_centre = new QStackedWidget(this);
    m_centre->setObjectName(u"videoPlayerCentre"_s);
    auto* opening = new QWidget;
    auto* openingLayout = new QVBoxLayout(opening);
    auto* spinner = new IndeterminateSpinner(32, 3);
    spinner->setObjectName(u"videoPlayerSpinner"_s);
    spinner->setColor(videoWhite(this, 1.0));
    openingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_centre->addWidget(opening);
    auto* failed = new QWidget;
    failed->setObjectName(u"videoPlayerFailed"_s);
    auto* failedLayout = new QVBoxLayout(failed);
    failedLayout->setSpacing(12);
    failedLayout->addStretch(1);
    failedLayout->addWidget(new LineIconView(AppIcons::videoOff, 48, videoWhiteAt(0.38)), 0,
                            Qt::AlignHCenter);
    auto* failedText = SocialParts::text(
        u"Could not play video"_s, TextStyles::bodySmall.withWeight(400), videoWhiteAt(0.54), true);
    failedText->setObjectName(u"videoPlayerFailedText"_s);
    failedLayout->addWidget(failedText, 0, Qt::AlignHCenter);
    failedLayout->addStretch(1);
    m_centre->addWidget(failed);
    column->addWidget(m_centre, 1);

    m_controls = new QWidget(this);
    m_controls->setObjectName(u"videoPlayerControls"_s);
    auto* controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(4);
    m_seek = new VideoSeekBar(m_controls);
    connect(m_seek, &VideoSeekBar::seekRequested, this, [this](qint64 ms) {
        if (m_player) {
            m_seekTarget = ms;
            m_player->seek(ms);
            sync();
        }
    });
    controls->addWidget(m_seek);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch(1);
    const TextStyle timeStyle = TextStyles::caption;
    m_position = SocialParts::text(u"00:00"_s, timeStyle, videoWhiteAt(0.7), true);
    m_position->setObjectName(u"videoPlayerPosition"_s);
    row->addWidget(m_position, 0, Qt::AlignVCenter);
    m_playPause = videoIconButton(AppIcons::pause, 32, 40, u"videoPlayerPlayPause"_s, m_controls);
    connect(m_playPause, &QPushButton::clicked, this, &VideoPlayerDialog::togglePlayback);
    row->addWidget(m_playPause, 0, Qt::AlignVCenter);
    m_duration = SocialParts::text(u"00:00"_s, timeStyle, videoWhiteAt(0.7), true);
    m_duration->setObjectName(u"videoPlayerDuration"_s);
    row->addWidget(m_duration, 0, Qt::AlignVCenter);
    row->addStretch(1);
    controls->addLayout(row);
    column->addWidget(m_controls);
    m_controls->hide();

    if (SocialRules::isWebAddress(m_url)) {
        m_player = MediaPreviewPlayer::create(MediaPreviewPlayer::Kind::video, m_url);
    }
    if (!m_player) {
        onFailed(SocialRules::isWebAddress(m_url) ? u"no video player"_s : u"not a web address"_s);
        return;
    }
    m_surface = qobject_cast<QWidget*>(m_player->videoSurface());
    if (m_surface) {
        m_surface->setObjectName(u"videoPlayerPicture"_s);
        m_centre->addWidget(m_surface);
    }
    connect(m_player.get(), &MediaPreviewPlayer::ready, this, &VideoPlayerDialog::onReady);
    connect(m_player.get(), &MediaPreviewPlayer::failed, this, &VideoPlayerDialog::onFailed);
    connect(m_player.get(), &MediaPreviewPlayer::stateChanged, this, &VideoPlayerDialog::sync);
    if (m_player->isReady()) {
        onReady();
    }
}

VideoPlayerDialog::~VideoPlayerDialog()
{
    // The picture belongs to the player: take it out of the page before the player goes.
    if (m_surface) {
        m_surface->setParent(nullptr);
    }
    m_player.reset();
}

VideoPlayerDialog* VideoPlayerDialog::open(QWidget* context, const QString& url)
{
    if (!SocialRules::isWebAddress(url)) {
        return nullptr;
    }
    QWidget* window = context ? context->window() : nullptr;
    auto* dialog = new VideoPlayerDialog(url, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (window) {
        dialog->setGeometry(window->rect());
        window->installEventFilter(dialog);
        dialog->raise();
        dialog->show();
    } else {
        dialog->showFullScreen();
    }
    dialog->setFocus();
    return dialog;
}

QString VideoPlayerDialog::positionText() const
{
    return m_position->text();
}

QString VideoPlayerDialog::durationText() const
{
    return m_duration->text();
}

void VideoPlayerDialog::togglePlayback()
{
    if (!m_player || m_phase != Phase::playing) {
        return;
    }
    if (m_player->isPlaying()) {
        m_player->pause();
    } else {
        m_player->play();
    }
    m_seekTarget.reset();
    sync();
}

void VideoPlayerDialog::onReady()
{
    if (m_phase != Phase::opening || !m_player) {
        return;
    }
    m_phase = Phase::playing;
    if (m_surface) {
        m_centre->setCurrentWidget(m_surface);
    }
    m_controls->show();
    m_player->play();
    sync();
}

void VideoPlayerDialog::onFailed(const QString& error)
{
    qCWarning(lcUi).noquote() << "[PostCard] video init failed for" << m_url + u':' << error;
    if (m_phase == Phase::failed) {
        return;
    }
    m_phase = Phase::failed;
    m_controls->hide();
    m_centre->setCurrentIndex(1);
}

void VideoPlayerDialog::sync()
{
    if (!m_player || m_phase != Phase::playing) {
        return;
    }
    const qint64 duration = m_player->durationMs();
    qint64 position = m_player->positionMs();
    if (m_seekTarget) {
        // Within a second of the place asked for, the player's own position is the truth again.
        if (std::abs(position - *m_seekTarget) < 1000) {
            m_seekTarget.reset();
        } else {
            position = *m_seekTarget;
        }
    }
    m_seek->setTimes(position, m_player->bufferedMs(), duration);
    m_position->setText(videoClock(position));
    m_duration->setText(videoClock(duration));
    const bool playing = m_player->isPlaying();
    m_playPause->setIcon(
        AppIcons::icon(playing ? AppIcons::pause : AppIcons::play, videoWhite(this, 1.0), 32));
    m_playPause->setAccessibleName(playing ? u"Pause"_s : u"Play"_s);
    m_playPause->setToolTip(m_playPause->accessibleName());
}

void VideoPlayerDialog::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppTheme::tokens(this).mediaShade);
}

void VideoPlayerDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Space:
        togglePlayback();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void VideoPlayerDialog::closeEvent(QCloseEvent* event)
{
    // Closing releases the player at once, whether or not the page is deleted with it.
    if (m_player) {
        m_player->pause();
    }
    if (m_surface) {
        m_surface->hide();
        m_surface->setParent(nullptr);
    }
    m_player.reset();
    QWidget::closeEvent(event);
}

bool VideoPlayerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}
