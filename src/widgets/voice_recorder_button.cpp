#include "widgets/voice_recorder_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "widgets/media_module.h"
#include "widgets/pulsing_dot.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

VoiceRecorderButton::VoiceRecorderButton(Recorded onRecorded, Cancelled onCancelled,
                                         std::unique_ptr<VoiceNoteRecording> recording,
                                         QWidget* parent)
    : QWidget(parent)
    , m_recording(recording ? std::move(recording) : std::make_unique<VoiceNoteRecording>())
{
    // The platform's recorder comes with the media module, loaded on the first recording.
    m_recording->setRecorderFactory({.make = [] { return MediaModule::createVoiceNoteRecorder(); },
                                     .why = [] { return MediaModule::errorText(); }});
    m_recording->setHandlers(std::move(onRecorded), std::move(onCancelled));
    connect(m_recording.get(), &VoiceNoteRecording::changed, this, [this] { rebuild(); });
    connect(m_recording.get(), &VoiceNoteRecording::elapsedChanged, this,
            [this] { m_time->setText(elapsedText()); });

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
    m_time->setMinimumWidth(
        QFontMetrics(AppTheme::labelLarge.font()).horizontalAdvance(QStringLiteral("0:00:00")));
    rebuild();
}

VoiceRecorderButton::~VoiceRecorderButton() = default;

void VoiceRecorderButton::setClockForTesting(std::function<qint64()> nowMs)
{
    m_recording->setClockForTesting(std::move(nowMs));
}

QCoro::Task<void> VoiceRecorderButton::start()
{
    return m_recording->start();
}

QCoro::Task<void> VoiceRecorderButton::stop()
{
    return m_recording->stop();
}

QCoro::Task<void> VoiceRecorderButton::cancel()
{
    return m_recording->cancel();
}

void VoiceRecorderButton::rebuild()
{
    const bool busy = isBusy();
    m_views->setCurrentWidget(isRecording() ? m_strip : m_views->widget(0));
    m_record->setOnPressed(busy ? std::function<void()>()
                                : [this] { AsyncErrors::detach(start()); });
    m_stop->setOnPressed(busy ? std::function<void()>() : [this] { AsyncErrors::detach(stop()); });
    m_cancel->setOnPressed(busy ? std::function<void()>()
                                : [this] { AsyncErrors::detach(cancel()); });
    m_time->setText(elapsedText());
    m_errorLabel->setText(error().value_or(QString()));
    m_errorLabel->setVisible(error().has_value());
}
