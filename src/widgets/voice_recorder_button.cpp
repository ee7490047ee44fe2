#include "widgets/voice_recorder_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/log_categories.h"
#include "utils/voice_note_files.h"
#include "widgets/media_module.h"
#include "widgets/pulsing_dot.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace {

QString describe(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

VoiceRecorderButton::VoiceRecorderButton(Recorded onRecorded, Cancelled onCancelled,
                                         std::unique_ptr<VoiceNoteRecorder> recorder,
                                         QWidget* parent)
    : QWidget(parent)
    , m_onRecorded(std::move(onRecorded))
    , m_onCancelled(std::move(onCancelled))
    , m_recorder(std::move(recorder))
{
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });

    m_views = new QStackedLayout(this);
    m_views->setContentsMargins(0, 0, 0, 0);

    auto* idle = new QWidget;
    auto* idleColumn = new QVBoxLayout(idle);
    idleColumn->setContentsMargins(0, 0, 0, 0);
    idleColumn->setSpacing(8);
    m_record = new PrimaryButton(QStringLiteral("Record voice note"));
    m_record->setAppIcon(AppIcons::mic);
    m_record->setHeight(44);
    m_record->setRadius(CornerRadii::all(8));
    m_record->setAccessibleName(QStringLiteral("Record voice note"));
    idleColumn->addWidget(m_record, 0, Qt::AlignLeft);
    m_errorLabel = new StyledTextLabel(QString(), AppTheme::bodySmall,
                                       [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_errorLabel->setAccessibleName(QStringLiteral("Recording error"));
    idleColumn->addWidget(m_errorLabel);
    idleColumn->addStretch(1);
    m_views->addWidget(idle);

    auto* card = new ElegantCard;
    card->setRadius(6);
    card->setElevation(ElegantElevation::standard);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_dot = new PulsingDot;
    m_dot->setAccessibleName(QStringLiteral("Recording"));
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    m_time = new StyledTextLabel(QStringLiteral("00:00"), AppTheme::labelLarge,
                                 [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_time->setWordWrap(false);
    m_time->setAccessibleName(QStringLiteral("Recording time"));
    row->addWidget(m_time, 0, Qt::AlignVCenter);
    row->addSpacing(20);
    m_stop = new PrimaryButton(QStringLiteral("Stop"));
    m_stop->setAppIcon(AppIcons::square);
    m_stop->setHeight(44);
    m_stop->setAccessibleName(QStringLiteral("Stop recording"));
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    m_cancel = new TextActionButton(QStringLiteral("Cancel"), AppTheme::labelMedium, {});
    m_cancel->setAccessibleName(QStringLiteral("Cancel recording"));
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    card->setChild(strip);
    m_strip = new QWidget;
    auto* stripColumn = new QVBoxLayout(m_strip);
    stripColumn->setContentsMargins(0, 0, 0, 0);
    stripColumn->addWidget(card);
    stripColumn->addStretch(1);
    m_views->addWidget(m_strip);

    // Room for "0:00:00", so the buttons do not shift as the time runs (Qt 6.4 cannot ask the
    // face for tabular figures).
    m_time->setMinimumWidth(QFontMetrics(AppTheme::labelLarge.font()).horizontalAdvance(
        QStringLiteral("0:00:00")));
    rebuild();
}

VoiceRecorderButton::~VoiceRecorderButton()
{
    m_ticker.stop();
    if (!m_recording) {
        return;
    }
    // Stop, then delete the unfinished note; nobody is told.
    std::shared_ptr<VoiceNoteRecorder> recorder = m_recorder;
    const QString path = m_currentPath.value_or(QString());
    AsyncErrors::detach([](std::shared_ptr<VoiceNoteRecorder> recorder,
                           QString path) -> QCoro::Task<void> {
        try {
            co_await recorder->stop();
        } catch (const std::exception& error) {
            qCWarning(lcUi) << "Voice note: stopping a discarded recording failed:"
                            << describe(error);
        }
        VoiceNoteFiles::deleteQuietly(path);
        recorder->release();
    }(std::move(recorder), path));
}

void VoiceRecorderButton::setClockForTesting(std::function<qint64()> nowMs)
{
    m_clock = std::move(nowMs);
}

qint64 VoiceRecorderButton::nowMs() const
{
    return m_clock ? m_clock() : Clock::nowMillis();
}

QString VoiceRecorderButton::elapsedText() const
{
    return VoiceNoteFiles::formatDuration(m_elapsedMs);
}

QCoro::Task<void> VoiceRecorderButton::start()
{
    if (m_busy || m_recording) {
        co_return;
    }
    m_busy = true;
    m_error.reset();
    rebuild();
    QPointer<VoiceRecorderButton> self(this);
    if (!m_recorder) {
        // The platform's recorder comes with the media module, loaded on the first recording.
        m_recorder = MediaModule::createVoiceNoteRecorder();
    }
    std::shared_ptr<VoiceNoteRecorder> recorder = m_recorder;
    QString path;
    try {
        if (!recorder) {
            throw std::runtime_error(MediaModule::errorText().toStdString());
        }
        const bool allowed = co_await recorder->hasPermission();
        if (!self) {
            co_return;
        }
        if (!allowed) {
            m_busy = false;
            m_error = kPermissionError;
            rebuild();
            co_return;
        }
        path = VoiceNoteFiles::newNotePath(nowMs());
        if (path.isEmpty()) {
            throw std::runtime_error("no folder for voice notes");
        }
        co_await recorder->start(path, VoiceNoteFormat{});
        if (!self) {
            // Discarded while the recorder started: nothing may be left behind.
            try {
                co_await recorder->stop();
            } catch (const std::exception& error) {
                qCWarning(lcUi) << "Voice note: stopping after discard failed:" << describe(error);
            }
            VoiceNoteFiles::deleteQuietly(path);
            recorder->release();
            co_return;
        }
        m_recording = true;
        m_busy = false;
        m_currentPath = path;
        m_startedAt = nowMs();
        m_elapsedMs = 0;
        rebuild();
        m_ticker.start();
    } catch (const std::exception& error) {
        qCWarning(lcUi) << "Voice note: recording did not start:" << describe(error);
        VoiceNoteFiles::deleteQuietly(path);
        if (self) {
            m_busy = false;
            m_recording = false;
            m_error = kStartError;
            rebuild();
        }
    }
}

QCoro::Task<void> VoiceRecorderButton::stop()
{
    if (!m_recording || m_busy) {
        co_return;
    }
    m_busy = true;
    rebuild();
    m_ticker.stop();
    const qint64 duration = m_startedAt ? nowMs() - *m_startedAt : 0;
    QPointer<VoiceRecorderButton> self(this);
    std::shared_ptr<VoiceNoteRecorder> recorder = m_recorder;
    const std::optional<QString> kept = m_currentPath;
    Recorded onRecorded = m_onRecorded;
    try {
        const std::optional<QString> reported = co_await recorder->stop();
        const QString path = kept.value_or(reported.value_or(QString()));
        if (!path.isEmpty() && QFileInfo::exists(path) && onRecorded) {
            onRecorded(path, duration);
        }
    } catch (const std::exception& error) {
        // The recorder failed: the note is lost, the button must not stay stuck.
        qCWarning(lcUi) << "Voice note: the recorder failed on stop:" << describe(error);
        if (kept) {
            VoiceNoteFiles::deleteQuietly(*kept);
        }
    }
    if (self) {
        resetState();
    }
}

QCoro::Task<void> VoiceRecorderButton::cancel()
{
    if (!m_recording || m_busy) {
        co_return;
    }
    m_busy = true;
    rebuild();
    m_ticker.stop();
    QPointer<VoiceRecorderButton> self(this);
    std::shared_ptr<VoiceNoteRecorder> recorder = m_recorder;
    const std::optional<QString> path = m_currentPath;
    try {
        co_await recorder->stop();
    } catch (const std::exception& error) {
        qCInfo(lcUi) << "Voice note: stop on cancel failed:" << describe(error);
    }
    if (path) {
        VoiceNoteFiles::deleteQuietly(*path);
    }
    if (self) {
        resetState();
        if (m_onCancelled) {
            Cancelled onCancelled = m_onCancelled;
            onCancelled();
        }
    }
}

void VoiceRecorderButton::resetState()
{
    m_ticker.stop();
    m_recording = false;
    m_busy = false;
    m_startedAt.reset();
    m_currentPath.reset();
    m_elapsedMs = 0;
    rebuild();
}

void VoiceRecorderButton::tick()
{
    if (!m_startedAt) {
        return;
    }
    m_elapsedMs = nowMs() - *m_startedAt;
    m_time->setText(elapsedText());
}

void VoiceRecorderButton::rebuild()
{
    m_views->setCurrentWidget(m_recording ? m_strip : m_views->widget(0));
    m_record->setOnPressed(m_busy ? std::function<void()>()
                                  : [this] { AsyncErrors::detach(start()); });
    m_stop->setOnPressed(m_busy ? std::function<void()>()
                                : [this] { AsyncErrors::detach(stop()); });
    m_cancel->setOnPressed(m_busy ? std::function<void()>()
                                  : [this] { AsyncErrors::detach(cancel()); });
    m_time->setText(elapsedText());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
}
