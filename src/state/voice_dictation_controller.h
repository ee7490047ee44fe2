#pragma once

#include "services/streams/transcription_state.h"
#include "utils/text_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <optional>

class TranscriptionService;

// Binds one text field to the run's dictation: toggle() starts dictating into the field (after
// the text it held then) or stops a running dictation. Every controller reads the one dictation
// of the run, so a bar rebuilt mid-dictation shows the same state, but only the controller that
// started a dictation writes its text into its field. Notifies on every change of the dictation.
// UI thread only.
class VoiceDictationController final : public QObject {
    Q_OBJECT
public:
    explicit VoiceDictationController(TextController* field, QObject* parent = nullptr);
    // Binds to `service` instead of the run's.
    VoiceDictationController(TextController* field, TranscriptionService& service, QObject* parent);
    ~VoiceDictationController() override;

    // Stops a running dictation, or starts one into this field.
    void toggle();
    [[nodiscard]] QCoro::Task<void> toggleAsync();
    // Connecting, recording, stopping or transcribing.
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] TranscriptionState state() const;
    // The last failure's message.
    [[nodiscard]] std::optional<QString> error() const;

    [[nodiscard]] static bool isActiveState(TranscriptionState state);
    // The field's text: `base`, a space unless `base` is empty or ends in whitespace, then
    // `live`; `base` alone when nothing was heard.
    [[nodiscard]] static QString joined(const QString& base, const QString& live);

Q_SIGNALS:
    void changed();

private:
    void apply();

    QPointer<TextController> m_field;
    TranscriptionService& m_service;
    QString m_baseText;
};
