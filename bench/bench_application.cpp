#include "bench_application.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr qint64 kStretchGapNs = 250'000;

qint64 clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

qint64 benchNowNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

qint64 benchProcessCpuNs()
{
    return clockNs(CLOCK_PROCESS_CPUTIME_ID);
}

qint64 benchThreadCpuNs()
{
    return clockNs(CLOCK_THREAD_CPUTIME_ID);
}

double benchQuantile(std::vector<double> values, double q)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = size_t(std::clamp(q, 0.0, 1.0) * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

bool benchWaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer check;
    check.setInterval(10);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || elapsed.elapsed() >= timeoutMs) {
            loop.quit();
        }
    });
    check.start();
    loop.exec();
    return done();
}

bool benchWaitUntilPrompt(const std::function<bool()>& done, int timeoutMs)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, [&] {
                         if (done()) {
                             loop.quit();
                         }
                     });
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

void benchRunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void benchResult(const char* key, double value)
{
    std::printf("RESULT %s=%.15g\n", key, value);
    std::fflush(stdout);
}

BenchApplication::BenchApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

BenchApplication* BenchApplication::instance()
{
    return static_cast<BenchApplication*>(QCoreApplication::instance());
}

bool BenchApplication::notify(QObject* receiver, QEvent* event)
{
    if (QThread::currentThread() != thread()) {
        return QApplication::notify(receiver, event);
    }
    const bool nested = m_depth > 0;
    if (observer) {
        observer(receiver, event, nested);
    }
    if (m_countingTimers && event->type() == QEvent::Timer) {
        const int id = static_cast<QTimerEvent*>(event)->timerId();
        Timer& timer = m_timers[qMakePair(static_cast<const QObject*>(receiver), id)];
        if (timer.fires == 0) {
            timer.receiver = describe(receiver);
        }
        ++timer.fires;
    }
    if (nested) {
        return QApplication::notify(receiver, event);
    }
    const qint64 start = benchNowNs();
    if (m_timingStretches) {
        if (!m_stretchOpen || start - m_lastEnd > kStretchGapNs) {
            if (m_stretchOpen) {
                m_stretches.push_back(double(m_lastEnd - m_stretchStart) / 1e6);
            }
            m_stretchStart = start;
            m_stretchOpen = true;
        }
    }
    ++m_depth;
    bool handled = false;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (...) {
        // As the app's own application object does: the event counts as handled.
        handled = true;
    }
    --m_depth;
    m_lastEnd = benchNowNs();
    if (afterDispatch) {
        afterDispatch(receiver, event);
    }
    return handled;
}

void BenchApplication::startStretches()
{
    m_stretches.clear();
    m_stretchOpen = false;
    m_timingStretches = true;
}

void BenchApplication::stopStretches()
{
    if (m_stretchOpen) {
        m_stretches.push_back(double(m_lastEnd - m_stretchStart) / 1e6);
    }
    m_stretchOpen = false;
    m_timingStretches = false;
}

void BenchApplication::startTimerCount()
{
    m_timers.clear();
    m_countingTimers = true;
}

void BenchApplication::stopTimerCount()
{
    m_countingTimers = false;
}

QList<BenchApplication::Timer> BenchApplication::timers() const
{
    QList<Timer> list = m_timers.values();
    std::sort(list.begin(), list.end(),
              [](const Timer& a, const Timer& b) { return a.fires > b.fires; });
    return list;
}

QString BenchApplication::describe(const QObject* object)
{
    QStringList parts;
    for (int depth = 0; object && depth < 6; ++depth, object = object->parent()) {
        QString part = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty()) {
            part += QLatin1Char('#') + object->objectName();
        }
        parts.append(part);
    }
    return parts.join(QStringLiteral(" < "));
}

void benchSettle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // What was deleted later goes now, as the program's event loop deletes it on its next
        // turn. No event loop runs here, so without this it was never deleted: a page's dropped
        // rows piled up under it (10,000 widgets after 200 frames) and every later frame walked
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void benchPaint(QWidget* widget, QImage& canvas)
{
    QPainter painter(&canvas);
    widget->render(&painter);
}

int benchRunSeries(const char* program, const char* prefix, const std::vector<BenchSeries>& series,
                   const std::string& only)
{
    int failures = 0;
    for (const BenchSeries& one : series) {
        if (!only.empty() && std::string(one.key).find(only) == std::string::npos) {
            continue;
        }
        const std::vector<double> values = one.run();
        if (values.empty()) {
            std::fprintf(stderr, "%s: %s did not complete\n", program, one.key);
            ++failures;
            continue;
        }
        const std::string key = std::string(prefix) + one.key;
        benchResult((key + "_ms").c_str(), benchQuantile(values, 0.5));
        benchResult((key + "_longest_ms").c_str(), benchQuantile(values, 1.0));
    }
    return failures;
}
