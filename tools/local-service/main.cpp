// Serves <fixtures>/local-service/routes.json on the local ports of the four hosts, so a build
// for the local environment can be tried by hand. The route format is described in
// tests/fixtures/local-service/README.md.

#include "support/fake_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

using json = nlohmann::ordered_json;

struct Host {
    const char* key;
    quint16 port;
};

// The same ports as the local environment of the app.
constexpr Host kHosts[] = {{"api", 9999}, {"auth", 9998}, {"ai", 9996}, {"sm", 9997}};

void printLine(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Reads a file named in the routes; the name must stay inside the fixtures folder.
QByteArray readFixture(const QDir& fixtures, const QString& name)
{
    const QString root = fixtures.canonicalPath();
    const QString canonical = QFileInfo(fixtures.filePath(name)).canonicalFilePath();
    if (QDir::isAbsolutePath(name) || canonical.isEmpty() ||
        !canonical.startsWith(root + QLatin1Char('/'))) {
        throw std::runtime_error("body file outside the fixtures folder or missing: " +
                                 name.toStdString());
    }
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + canonical.toStdString());
    }
    return file.readAll();
}

FakeService::Reply replyFrom(const json& route, const QDir& fixtures)
{
    const int status = route.value("status", 200);
    FakeService::Reply reply;
    if (route.contains("chunks")) {
        QList<FakeService::Chunk> chunks;
        for (const auto& chunk : route.at("chunks")) {
            chunks.append(
                FakeService::Chunk{QByteArray::fromStdString(chunk.at("text").get<std::string>()),
                                   std::chrono::milliseconds(chunk.value("delayMs", 0))});
        }
        reply = FakeService::Reply::stream(chunks, status);
    } else if (route.contains("bodyFile")) {
        const QString name = QString::fromStdString(route.at("bodyFile").get<std::string>());
        const QByteArray contentType = name.endsWith(QLatin1String(".json"))
                                           ? QByteArray("application/json")
                                           : QByteArray("text/plain; charset=utf-8");
        reply = FakeService::Reply::bytes(readFixture(fixtures, name), status, contentType);
    } else if (route.contains("body")) {
        reply = FakeService::Reply::json(route.at("body"), status);
    } else {
        reply = FakeService::Reply::empty(status);
    }
    if (route.contains("headers")) {
        for (const auto& [name, value] : route.at("headers").items()) {
            reply.withHeader(QByteArray::fromStdString(name),
                             QByteArray::fromStdString(value.get<std::string>()));
        }
    }
    reply.withDelay(std::chrono::milliseconds(route.value("delayMs", 0)));
    return reply;
}

void addRoutes(FakeService& service, const json& routes, const QDir& fixtures)
{
    for (const auto& route : routes) {
        const QByteArray method =
            QByteArray::fromStdString(route.value("method", std::string("GET"))).toUpper();
        const QString path = QString::fromStdString(route.at("path").get<std::string>());
        service.on(method, path, replyFrom(route, fixtures));
    }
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
    parser.process(app);
    if (!parser.isSet(fixturesOption)) {
        std::fputs("local-service: --fixtures <dir> is required\n", stderr);
        return 2;
    }
    const QDir fixtures(parser.value(fixturesOption));
    const QString routesPath = fixtures.filePath(QStringLiteral("local-service/routes.json"));

    std::map<std::string, std::unique_ptr<FakeService>> services;
    try {
        QFile file(routesPath);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read " + routesPath.toStdString());
        }
        const QByteArray data = file.readAll();
        const json routes = json::parse(data.constBegin(), data.constEnd());
        for (const auto& [key, hostRoutes] : routes.items()) {
            if (std::none_of(std::begin(kHosts), std::end(kHosts),
                             [&](const Host& host) { return key == host.key; })) {
                throw std::runtime_error("unknown host in routes: " + key);
            }
        }
        for (const Host& host : kHosts) {
            auto service = std::make_unique<FakeService>();
            if (routes.contains(host.key)) {
                addRoutes(*service, routes.at(host.key), fixtures);
            }
            services.emplace(host.key, std::move(service));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "local-service: %s\n", error.what());
        return 1;
    }

    for (const Host& host : kHosts) {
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
    printLine(QStringLiteral("local-service stopped"));
    return code;
}
