#pragma once

#include <QList>
#include <QObject>

// The dictation service, as far as the input bars' waveform reads it: the root-mean-square
// level (0 to 1) of each audio chunk sent while dictation records, the newest 32 kept, oldest
// first. One instance for the run; UI thread only.
class TranscriptionService final : public QObject {
    Q_OBJECT
public:
    static constexpr int kKeptLevels = 32;

    [[nodiscard]] static TranscriptionService& instance();

    [[nodiscard]] const QList<double>& inputLevels() const { return m_levels; }
    // Adds the level of one chunk (a new list each time) and notifies.
    void addInputLevel(double level);
    // Forgets the levels (dictation ended) and notifies when there were any.
    void clearInputLevels();

Q_SIGNALS:
    void inputLevelsChanged(const QList<double>& levels);

private:
    TranscriptionService() = default;

    QList<double> m_levels;
};
