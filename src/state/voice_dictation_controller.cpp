#include "state/voice_dictation_controller.h"

#include "services/streams/transcription_service.h"
#include "utils/text_controller.h"

#include <QList>

namespace {

// The one dictation of the run, as the controllers read it.
struct DictationStatus {
    TranscriptionState state = TranscriptionState::idle;
    std::optional<QString> failure;
    QList<VoiceDictationController*> listeners;
};

DictationStatus& status()
{
    static DictationStatus s;
    return s;
}

} // namespace

VoiceDictationController::VoiceDictationController(TextController* field, QObject* parent)
    : QObject(parent)
    , m_field(field)
{
    status().listeners.append(this);
}

VoiceDictationController::~VoiceDictationController()
{
    status().listeners.removeAll(this);
}

bool VoiceDictationController::isActiveState(TranscriptionState state)
{
    return state == TranscriptionState::connecting || state == TranscriptionState::recording ||
           state == TranscriptionState::stopping || state == TranscriptionState::transcribing;
}

void VoiceDictationController::toggle()
{
    if (isActive()) {
        reportState(TranscriptionState::idle);
        return;
    }
    m_baseText = m_field ? m_field->text() : QString();
    // No transcription channel in this build: the start fails at once.
    reportState(TranscriptionState::error, tr("Dictation is not available yet."));
}

bool VoiceDictationController::isActive() const
{
    return isActiveState(state());
}

TranscriptionState VoiceDictationController::state() const
{
    return status().state;
}

std::optional<QString> VoiceDictationController::error() const
{
    return status().failure;
}

void VoiceDictationController::reportState(TranscriptionState state,
                                           std::optional<QString> failureMessage)
{
    DictationStatus& s = status();
    if (state == s.state && (!failureMessage || failureMessage == s.failure)) {
        return;
    }
    s.state = state;
    if (failureMessage) {
        s.failure = std::move(failureMessage);
    }
    if (!isActiveState(state)) {
        TranscriptionService::instance().clearInputLevels();
    }
    // A listener may delete others (a bar rebuilt on the change): notify the survivors only.
    QList<QPointer<VoiceDictationController>> listeners;
    for (VoiceDictationController* c : s.listeners) {
        listeners.append(c);
    }
    for (const auto& c : listeners) {
        if (c) {
            Q_EMIT c->changed();
        }
    }
}
