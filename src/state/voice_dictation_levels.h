#pragma once

#include <QList>
#include <QObject>

class TranscriptionService;

// The input levels of the run's dictation as a waveform follows them: the newest levels of the
// dictation service (0 to 1, oldest first), and a signal on every change. Each waveform holds
// its own; they all read the one dictation of the run. UI thread only.
class VoiceDictationLevels final : public QObject {
    Q_OBJECT
public:
    // Follows `source`; default: the dictation service of the run.
    explicit VoiceDictationLevels(QObject* parent = nullptr);
    VoiceDictationLevels(TranscriptionService& source, QObject* parent);

    [[nodiscard]] const QList<double>& levels() const;

Q_SIGNALS:
    void levelsChanged(const QList<double>& levels);

private:
    TranscriptionService& m_source;
};
