#include "state/voice_dictation_controller.h"

#include "services/streams/transcription_service.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"

VoiceDictationController::VoiceDictationController(TextController* field, QObject* parent)
    : VoiceDictationController(field, TranscriptionService::instance(), parent)
{
}

VoiceDictationController::VoiceDictationController(TextController* field,
                                                   TranscriptionService& service, QObject* parent)
    : QObject(parent)
    , m_field(field)
    , m_service(service)
{
    connect(&m_service, &TranscriptionService::changed, this, [this] {
        apply();
        Q_EMIT changed();
    });
}

VoiceDictationController::~VoiceDictationController() = default;

bool VoiceDictationController::isActiveState(TranscriptionState state)
{
    return TranscriptionService::isActiveState(state);
}

QString VoiceDictationController::joined(const QString& base, const QString& live)
{
    if (live.isEmpty()) {
        return base;
    }
    const bool bare = base.isEmpty() || base.endsWith(QLatin1Char(' ')) ||
                      base.endsWith(QLatin1Char('\n')) || base.endsWith(QLatin1Char('\t'));
    return base + (bare ? QString() : QStringLiteral(" ")) + live;
}

void VoiceDictationController::toggle()
{
    AsyncErrors::detach(toggleAsync());
}

QCoro::Task<void> VoiceDictationController::toggleAsync()
{
    if (isActive()) {
        auto stopping = m_service.stop();
        co_await std::move(stopping);
        co_return;
    }
    m_baseText = m_field ? m_field->text() : QString();
    auto starting = m_service.start(this);
    co_await std::move(starting);
}

void VoiceDictationController::apply()
{
    // Another field's dictation leaves this one alone.
    if (!m_field || m_service.owner() != this) {
        return;
    }
    const QString text = joined(m_baseText, m_service.liveTranscript());
    if (text != m_field->text()) {
        m_field->setText(text);
    }
}

bool VoiceDictationController::isActive() const
{
    return isActiveState(state());
}

TranscriptionState VoiceDictationController::state() const
{
    return m_service.state();
}

std::optional<QString> VoiceDictationController::error() const
{
    return m_service.failureMessage();
}
