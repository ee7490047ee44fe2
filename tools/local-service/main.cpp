// Serves <fixtures>/local-service/routes.json on the local ports of the four hosts, so a build
// for the local environment can be tried by hand. The route format is described in
// tests/fixtures/local-service/README.md.

#include "local-service/fixture_dates.h"
#include "local-service/local_service_routes.h"
#include "local-service/local_store.h"
#include "support/fake_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

void printLine(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

#ifdef Q_OS_UNIX
int gSignalFds[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gSignalFds[0], &byte, 1);
}

// Signal handlers may only write to a socket; the event loop reads it and quits.
void quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFds) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(gSignalFds[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
#else
void onSignal(int)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

void quitOnSignals(QCoreApplication&)
{
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("local-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the local fixtures on the API, auth, AI and social-media ports."));
    parser.addHelpOption();
    const QCommandLineOption fixturesOption(
        QStringLiteral("fixtures"), QStringLiteral("The fixtures folder."), QStringLiteral("dir"));
    parser.addOption(fixturesOption);
    const QCommandLineOption mediaOption(
        QStringLiteral("media"),
        QStringLiteral("The folder of generated sample media (the routes' media files)."),
        QStringLiteral("dir"));
    parser.addOption(mediaOption);
    parser.process(app);
    if (!parser.isSet(fixturesOption)) {
        std::fputs("local-service: --fixtures <dir> is required\n", stderr);
        return 2;
    }
    const QDir fixtures(parser.value(fixturesOption));

    // The fixtures' dates move to today; what the app writes is kept until the program ends.
    const int dateShift = FixtureDates::shiftTo(QDate::currentDate());
    LocalServiceRoutes::Services services;
    std::unique_ptr<LocalStore> store;
    try {
        services = LocalServiceRoutes::load(fixtures, parser.value(mediaOption), dateShift);
        store = std::make_unique<LocalStore>(fixtures, dateShift);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "local-service: %s\n", error.what());
        return 1;
    }
    store->install(*services.at("api"));

    for (const auto& host : LocalServiceRoutes::kHosts) {
        FakeService& service = *services.at(host.key);
        if (!service.listen(host.port)) {
            std::fprintf(stderr, "local-service: cannot listen on 127.0.0.1:%u\n", host.port);
            return 1;
        }
        const QString key = QString::fromLatin1(host.key);
        // Method and path only: queries and bodies may carry codes and tokens.
        QObject::connect(&service, &FakeService::requestReceived, &service,
                         [key](const FakeService::RecordedRequest& request) {
                             printLine(
                                 QStringLiteral("%1 %2 %3")
                                     .arg(key, QString::fromLatin1(request.method), request.path));
                         });
        printLine(QStringLiteral("%1 on %2").arg(key, service.baseUrl()));
    }

    quitOnSignals(app);
    const int code = QCoreApplication::exec();
    services.clear();
    store.reset();
    printLine(QStringLiteral("local-service stopped"));
    return code;
}
