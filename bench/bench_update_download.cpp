// The self-updater's download: a 256 MiB installer fetched, written and verified against its
// digest, beside a plain download of the same bytes to a file, digested as they arrive; and how
// far the process's memory rises while it runs, for 64 and for 256 MiB. The bytes come from a
// child process of our own, so that its buffers are not counted as the client's.
//
// Prints "RESULT update.<name>=<value>" lines for bench/run.

#include "config/env_config.h"
#include "services/platform/app_version.h"
#include "services/platform/update_service.h"
#include "utils/sha256_digest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <qcorotask.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kFloorReadBufferBytes = 2 * kMiB;

// The n-th byte of every body: a pattern that does not repeat within a piece.
QByteArray piecePattern()
{
    QByteArray piece(kMiB, Qt::Uninitialized);
    for (qint64 i = 0; i < piece.size(); ++i) {
        piece[i] = char((i * 131 + i / 7) & 0xff);
    }
    return piece;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// The child: answers "GET /bytes/<n>" with n pattern bytes and "GET /quobel/latest.json" with
// `manifest`, one request a connection, until it is killed.
[[noreturn]] void serve(int listener, const std::string& manifest)
{
    const QByteArray piece = piecePattern();
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        std::string head;
        char c = 0;
        while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) {
            head += c;
        }
        const size_t space = head.find(' ');
        const std::string path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
        if (path.rfind("/bytes/", 0) == 0) {
            const long long size = std::stoll(path.substr(7));
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream"
                                      "\r\nConnection: close\r\nContent-Length: " +
                                      std::to_string(size) + "\r\n\r\n";
            bool ok = writeAll(fd, reply.data(), reply.size());
            for (long long left = size; ok && left > 0; left -= piece.size()) {
                ok = writeAll(fd, piece.constData(),
                              size_t(std::min<long long>(left, piece.size())));
            }
        } else {
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                      "Connection: close\r\nContent-Length: " +
                                      std::to_string(manifest.size()) + "\r\n\r\n" + manifest;
            writeAll(fd, reply.data(), reply.size());
        }
        ::shutdown(fd, SHUT_WR);
        while (::recv(fd, &c, 1, 0) > 0) {
        }
        ::close(fd);
    }
}

QString digestOfPattern(qint64 size)
{
    const QByteArray piece = piecePattern();
    Sha256Digest digest;
    for (qint64 left = size; left > 0; left -= piece.size()) {
        digest.add(QByteArrayView(piece.constData(), std::min<qint64>(left, piece.size())));
    }
    return digest.hex();
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return 0;
}

// Samples the resident size every 5 ms while it lives; `peak()` is the highest rise.
class ResidentWatch final {
public:
    ResidentWatch()
        : m_base(residentKiB())
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start(5);
    }
    [[nodiscard]] double peakMiB()
    {
        sample();
        std::fprintf(stderr, "resident: %lld KiB before, %lld KiB at the most\n", (long long)m_base,
                     (long long)m_peak);
        return double(std::max<qint64>(0, m_peak - m_base)) / 1024.0;
    }

private:
    void sample() { m_peak = std::max(m_peak, residentKiB()); }
    qint64 m_base;
    qint64 m_peak = 0;
    QTimer m_timer;
};

// The floor: the same work done the plainest way: the same bytes fetched, written to a file and
// digested as they arrive, and the digest compared with the manifest's. The digest is the one the
// updater uses: Qt's QCryptographicHash runs generic code, about eight times slower here than the
// processor's SHA instructions, and would make the floor slower than the work it stands for.
// The reply holds at most what the updater's does: without a limit its buffer grows while the
// digest runs, and the floor's time swung between 390 and 870 ms in three runs on two cores.
bool plainDownload(const QUrl& url, const QString& path, const QString& expected)
{
    QNetworkAccessManager network;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    Sha256Digest digest;
    const auto take = [&file, &digest](const QByteArray& piece) {
        file.write(piece);
        digest.add(piece);
    };
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    reply->setReadBufferSize(kFloorReadBufferBytes);
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, &take] { take(reply->readAll()); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        loop.exec();
    }
    take(reply->readAll());
    file.close();
    const bool ok = reply->error() == QNetworkReply::NoError && digest.hex() == expected;
    reply->deleteLater();
    return ok;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const qint64 bigSize = 256 * kMiB;
    const qint64 smallSize = 64 * kMiB;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    const int port = ntohs(address.sin_port);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    // The installer comes from the manifest's own host, as the service requires.
    const auto manifestFor = [&](qint64 size, int ownPort) {
        return "{\"version\": \"9.0.0\", \"platforms\": {\"linux-x64\": {\"url\": "
               "\"http://127.0.0.1:" +
               std::to_string(ownPort) + "/bytes/" + std::to_string(size) + "\", \"sha256\": \"" +
               digestOfPattern(size).toStdString() + "\"}}}";
    };
    // One child per size, each with its own manifest.
    std::vector<pid_t> children;
    std::vector<int> ports;
    for (const qint64 size : {bigSize, smallSize}) {
        const int own = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t atLength = sizeof(at);
        ::bind(own, reinterpret_cast<sockaddr*>(&at), atLength);
        ::listen(own, 8);
        ::getsockname(own, reinterpret_cast<sockaddr*>(&at), &atLength);
        ports.push_back(ntohs(at.sin_port));
        const std::string manifest = manifestFor(size, ports.back());
        const pid_t child = ::fork();
        if (child == 0) {
            serve(own, manifest);
        }
        ::close(own);
        children.push_back(child);
    }
    const pid_t bytesChild = ::fork();
    if (bytesChild == 0) {
        serve(listener, "{}");
    }
    ::close(listener);

    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    AppVersion::resetForTesting([] { return AppVersion::PackageInfo{"1.0.0", "1"}; });
    QCoro::waitFor(AppVersion::initialize());
    UpdateService& service = UpdateService::instance();

    const auto prepare = [&](int manifestPort) {
        service.resetForTesting();
        UpdateService::Platform platform = UpdateService::defaultPlatform();
        platform.key = QStringLiteral("linux-x64");
        platform.downloadFolder = folder.filePath(QStringLiteral("updates"));
        platform.temporaryFolder = folder.path();
        service.setPlatformForTesting(platform);
        EnvConfig::setHostOverridesForTesting(
            {.update = QStringLiteral("http://127.0.0.1:%1").arg(manifestPort)});
        return QCoro::waitFor(service.checkForUpdateUserInitiated()) ==
               UpdateCheckOutcome::available;
    };
    const auto verified = [&](int manifestPort) -> std::optional<double> {
        if (!prepare(manifestPort)) {
            return std::nullopt;
        }
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(service.startDownloadAndPrepare());
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (service.progress().phase != UpdatePhase::readyToInstall) {
            return std::nullopt;
        }
        return ms;
    };
    const QUrl plainUrl(QString::fromStdString(base) + QStringLiteral("/bytes/%1").arg(bigSize));
    const QString plainPath = folder.filePath(QStringLiteral("plain.bin"));
    const QString plainDigest = digestOfPattern(bigSize);

    // The memory first, before the timed rounds have grown the heap.
    std::optional<double> bigRise;
    std::optional<double> smallRise;
    {
        ResidentWatch watch;
        if (verified(ports[1])) {
            smallRise = watch.peakMiB();
        }
    }
    {
        ResidentWatch watch;
        if (verified(ports[0])) {
            bigRise = watch.peakMiB();
        }
    }
    std::vector<double> floors;
    std::vector<double> updates;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        if (!plainDownload(plainUrl, plainPath, plainDigest)) {
            std::fprintf(stderr, "the plain download failed or its digest did not match\n");
            break;
        }
        floors.push_back(double(clock.nsecsElapsed()) / 1e6);
        QFile::remove(plainPath);
        const std::optional<double> ms = verified(ports[0]);
        if (!ms) {
            std::fprintf(stderr, "the update download failed\n");
            break;
        }
        updates.push_back(*ms);
    }
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ::kill(bytesChild, SIGKILL);
    ::waitpid(bytesChild, nullptr, 0);
    if (!floors.empty() && updates.size() == floors.size()) {
        std::printf("RESULT update.plain_download_256_ms=%.1f\n", median(floors));
        std::printf("RESULT update.verified_download_256_ms=%.1f\n", median(updates));
    }
    if (smallRise && bigRise) {
        std::printf("RESULT update.memory_rise_64_mib=%.1f\n", *smallRise);
        std::printf("RESULT update.memory_rise_256_mib=%.1f\n", *bigRise);
    }
    return 0;
}
