#pragma once

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <string>
#include <vector>

// The application object of the in-process benchmarks. It times what the UI thread does: every
// event delivered from the event loop (not from inside another event) is one dispatch, and
// dispatches less than a quarter of a millisecond apart are one busy stretch, the time the
// loop could not take anything new. It also counts the timer events of each timer, and hands
// every event of the UI thread to an observer before delivery.
class BenchApplication final : public QApplication {
public:
    struct Timer {
        // The receiving object's class and name, and those of its parents.
        QString receiver;
        int fires = 0;
    };

    BenchApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    [[nodiscard]] static BenchApplication* instance();

    // Busy stretches, in milliseconds, from start until stop.
    void startStretches();
    void stopStretches();
    [[nodiscard]] const std::vector<double>& stretchesMs() const { return m_stretches; }

    // Timer events by timer, from start until stop.
    void startTimerCount();
    void stopTimerCount();
    [[nodiscard]] QList<Timer> timers() const;

    // Called with every event of the UI thread before it is delivered; `nested` is true for an
    // event sent from inside the delivery of another.
    std::function<void(QObject* receiver, QEvent* event, bool nested)> observer;
    // Called after the delivery of an event that the loop dispatched.
    std::function<void(QObject* receiver, QEvent* event)> afterDispatch;

private:
    static QString describe(const QObject* object);

    int m_depth = 0;
    bool m_timingStretches = false;
    bool m_stretchOpen = false;
    qint64 m_stretchStart = 0;
    qint64 m_lastEnd = 0;
    std::vector<double> m_stretches;
    bool m_countingTimers = false;
    QHash<QPair<const QObject*, int>, Timer> m_timers;
};

// Monotonic time in nanoseconds.
[[nodiscard]] qint64 benchNowNs();
// CPU time of the whole process (every thread), in nanoseconds.
[[nodiscard]] qint64 benchProcessCpuNs();
// CPU time of the calling thread, in nanoseconds.
[[nodiscard]] qint64 benchThreadCpuNs();
// The value at fraction q (0..1) of the sorted values; 0 when empty.
[[nodiscard]] double benchQuantile(std::vector<double> values, double q);
// Runs the event loop until `done` holds (checked every 10 ms) or the time-out; returns `done()`.
[[nodiscard]] bool benchWaitUntil(const std::function<bool()>& done, int timeoutMs);
// Runs the event loop until `done` holds or the time-out; returns `done()`. `done` is asked each
// time the loop has handled what was ready and is about to sleep, so the wait ends within one
// batch of events of the moment it holds, never on a poll's tick: for the time a page takes to
// get its data. `done` should be a plain look, without effects of its own.
[[nodiscard]] bool benchWaitUntilPrompt(const std::function<bool()>& done, int timeoutMs);
// Runs the event loop for this long.
void benchRunFor(int milliseconds);
// Delivers posted events and runs the loop a few times, so deferred layout and loads settle.
void benchSettle();
// Renders `widget` into `canvas`, as one frame of the page.
void benchPaint(QWidget* widget, QImage& canvas);
// One machine-readable result line: "RESULT <key>=<value>" on standard output.
void benchResult(const char* key, double value);

// One figure measured as a series of samples (milliseconds); an empty series is a failure.
struct BenchSeries {
    const char* key;
    std::function<std::vector<double>()> run;
};
// Runs each series whose key holds `only` (every one when it is empty) and prints
// "RESULT <prefix><key>_ms=<median>" and "RESULT <prefix><key>_longest_ms=<longest>"; a series
// that fails is named on standard error. Returns how many failed.
int benchRunSeries(const char* program, const char* prefix, const std::vector<BenchSeries>& series,
                   const std::string& only);
