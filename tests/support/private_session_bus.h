#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Helpers for tests that start programs of their own (an X server, a message bus, windows).
namespace TestProcesses {

// The first line a process writes, waiting for it at most `ms`.
inline QByteArray firstLine(QProcess& process, int ms)
{
    QByteArray seen;
    if (!process.waitForStarted(ms)) {
        return seen;
    }
    QElapsedTimer clock;
    clock.start();
    while (!seen.contains('\n') && clock.elapsed() < ms && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardOutput();
    }
    return seen.left(seen.indexOf('\n')).trimmed();
}

// Ends a process the test started, by its own pid: asked first, then killed.
inline void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace TestProcesses

// A session bus of the test's own, listening in a folder the test owns: no service is started
// on demand, so every process of the test is one that the test started and ends. Ended with the
// object.
class PrivateSessionBus final {
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    ~PrivateSessionBus() { stop(); }

    [[nodiscard]] static bool isAvailable() { return !daemon().isEmpty(); }

    // Starts the bus in `folder`; its address, or an empty text when it did not start. The
    // services described in `serviceFolder`, when one is given, are the ones it can start on
    // demand (it lists them as activatable).
    QString start(const QString& folder, const QString& serviceFolder = {})
    {
        QFile config(folder + QStringLiteral("/bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) {
            return {};
        }
        config.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC\n"
                           " \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:dir=%1</listen>\n"
                           "%2"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n")
                .arg(folder,
                     serviceFolder.isEmpty()
                         ? QString()
                         : QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceFolder))
                .toUtf8());
        config.close();
        m_daemon.start(daemon(), {QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                  QStringLiteral("--print-address=1"),
                                  QStringLiteral("--config-file=") + config.fileName()});
        m_address = QString::fromLatin1(TestProcesses::firstLine(m_daemon, 15000));
        return m_address;
    }

    [[nodiscard]] const QString& address() const { return m_address; }
    void stop() { TestProcesses::end(m_daemon); }

private:
    [[nodiscard]] static QString daemon()
    {
        return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    }

    QProcess m_daemon;
    QString m_address;
};
