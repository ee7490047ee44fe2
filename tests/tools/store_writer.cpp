// A writer of the two local stores for the crash-consistency test: it writes box entries and
// preferences in a fixed order and, when asked, kills itself with SIGKILL just before the n-th
// call that changes a file (write, pwrite, fsync, fdatasync, ftruncate, rename, link,
// unlink), so that
// a crash can be placed at any step of either store's write path, down to the system call.
//
// Usage: keld-store-writer FOLDER RUN KILL_AT
//   FOLDER   holds the box "crash" and the file preferences.json;
//   RUN      makes this run's sequence numbers (RUN * 1000 + step) larger than every earlier run's;
//   KILL_AT  the 1-based call to die at; 0 runs to the end.
// Prints "box KEY SEQ" and "prefs SEQ" on stdout once a change is confirmed, and at the end
// "calls N" (the number of calls counted); exits 0 when it was not killed.

#include "services/stores/key_value_box.h"
#include "services/stores/preferences_store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> g_calls{0};
long g_killAt = 0;
bool g_counting = false;

// Counts one call; dies before it when it is the chosen one. Standard output and error are not
// counted: they carry the confirmations.
void step(int fd)
{
    if (!g_counting || fd == STDOUT_FILENO || fd == STDERR_FILENO) {
        return;
    }
    const long n = ++g_calls;
    if (g_killAt > 0 && n == g_killAt) {
        ::kill(::getpid(), SIGKILL);
    }
}

template <typename Fn> Fn real(const char* name)
{
    static_assert(sizeof(Fn) == sizeof(void*));
    void* symbol = ::dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::abort();
    }
    Fn fn;
    std::memcpy(&fn, &symbol, sizeof fn);
    return fn;
}

QByteArray checksum(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
}

// "SEQ:FILLER:SHA1" where the hash covers "SEQ:FILLER": a torn value never checks out.
QByteArray valueFor(long long seq, int size)
{
    QByteArray text = QByteArray::number(seq) + ':' + QByteArray(size, char('a' + int(seq % 26)));
    return text + ':' + checksum(text);
}

} // namespace

// The calls, interposed: this program's definitions come before the C library's for Qt and
// SQLite too.
extern "C" {

ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto fn = real<ssize_t (*)(int, const void*, size_t)>("write");
    step(fd);
    return fn(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static const auto fn = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    step(fd);
    return fn(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    static const auto fn = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    step(fd);
    return fn(fd, buffer, count, offset);
}

int fsync(int fd)
{
    static const auto fn = real<int (*)(int)>("fsync");
    step(fd);
    return fn(fd);
}

int fdatasync(int fd)
{
    static const auto fn = real<int (*)(int)>("fdatasync");
    step(fd);
    return fn(fd);
}

int ftruncate(int fd, off_t length)
{
    static const auto fn = real<int (*)(int, off_t)>("ftruncate");
    step(fd);
    return fn(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto fn = real<int (*)(int, off64_t)>("ftruncate64");
    step(fd);
    return fn(fd, length);
}

int rename(const char* from, const char* to)
{
    static const auto fn = real<int (*)(const char*, const char*)>("rename");
    step(-1);
    return fn(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto fn = real<int (*)(int, const char*, int, const char*)>("renameat");
    step(-1);
    return fn(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    static const auto fn =
        real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    step(-1);
    return fn(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto fn = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    step(-1);
    return fn(fromDir, from, toDir, to, flags);
}

int unlink(const char* path)
{
    static const auto fn = real<int (*)(const char*)>("unlink");
    step(-1);
    return fn(path);
}

} // extern "C"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: keld-store-writer FOLDER RUN KILL_AT\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const long long run = std::atoll(argv[2]);
    g_killAt = std::atol(argv[3]);
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    KeyValueBox box;
    if (!box.open(folder, QStringLiteral("crash"))) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(box.lastError()));
        return 3;
    }
    PreferencesStore& prefs = PreferencesStore::instance();
    prefs.reloadFrom(QDir(folder).filePath(QStringLiteral("preferences.json")));

    g_counting = true;
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) {
        const long long seq = run * 1000 + i;
        // Keys are rewritten in turn, values of changing size (some over a page).
        const QString key = QStringLiteral("key-%1").arg(i % 5);
        if (box.put(key, valueFor(seq, 100 + int((seq * 397) % 5000)))) {
            std::printf("box %s %lld\n", qPrintable(key), seq);
        }
        if (i % 3 == 0 && box.remove(QStringLiteral("key-gone"))) {
            box.put(QStringLiteral("key-gone"), valueFor(seq, 10));
        }
        const QByteArray payload = valueFor(seq, 200 + int((seq * 131) % 3000));
        if (prefs.setString(QStringLiteral("payload"), QString::fromLatin1(payload)) &&
            prefs.setInt(QStringLiteral("seq"), seq)) {
            std::printf("prefs %lld\n", seq);
        }
    }
    g_counting = false;
    std::printf("calls %ld\n", g_calls.load());
    return 0;
}
