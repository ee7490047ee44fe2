#pragma once

#include "services/streams/transcription_state.h"
#include "utils/text_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

// Binds one text field to the run's dictation: toggle() starts dictating into the field (after
// the text it held) or stops a running dictation. Every controller reads the one dictation of
// the run, so a bar rebuilt mid-dictation shows the same state. Notifies on every change.
//
// Until the live transcription channel exists, starting ends in the error state with a message
// saying dictation is not available; the channel reports its transitions through
// reportState(). UI thread only.
class VoiceDictationController final : public QObject {
    Q_OBJECT
public:
    explicit VoiceDictationController(TextController* field, QObject* parent = nullptr);
    ~VoiceDictationController() override;

    void toggle();
    // Connecting, recording, stopping or transcribing.
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] TranscriptionState state() const;
    // The last failure's message.
    [[nodiscard]] std::optional<QString> error() const;

    // The dictation of the run moved to `state` (with its failure message in the error state).
    static void reportState(TranscriptionState state,
                            std::optional<QString> failureMessage = std::nullopt);
    [[nodiscard]] static bool isActiveState(TranscriptionState state);

Q_SIGNALS:
    void changed();

private:
    QPointer<TextController> m_field;
    QString m_baseText;
};
