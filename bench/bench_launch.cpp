// Starts a program and measures it from outside, as a user's desktop would see it:
//   start_ms          from exec until the program prints a line holding the marker;
//   rss_peak_kb       the program's peak resident size, `settle` ms after the marker;
//   tree_pss_kb       the proportional set size of the program and every process below it;
//   tree_processes, webengine_processes   how many, and how many are web engine helpers;
//   idle_cpu_ms       CPU time of the whole tree over the following `idle` seconds (0: skipped).
// Every line the program prints goes, with its time since exec in ms, to the --lines file.
// The program runs in a process group of its own, which is ended at the end.
//
// Usage: bench_launch --marker TEXT [--settle MS] [--idle S] [--timeout S] [--lines FILE]
//                     -- PROGRAM [ARGS...]
// Prints "RESULT key=value" lines; exits non-zero when the marker never came.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double epochMs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

void result(const char* key, double value)
{
    std::printf("RESULT %s=%.15g\n", key, value);
    std::fflush(stdout);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value after "name:" in a /proc status-like file, in kB; -1 when absent.
long field(const std::string& text, const std::string& name)
{
    const std::string key = name + ":";
    size_t at = text.compare(0, key.size(), key) == 0 ? 0 : text.find("\n" + key);
    if (at == std::string::npos) {
        return -1;
    }
    at += at == 0 && text.compare(0, key.size(), key) == 0 ? 0 : 1;
    return std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

struct Stat {
    int ppid = 0;
    long long ticks = 0; // utime + stime + cutime + cstime
};

bool readStat(int pid, Stat& out)
{
    const std::string text = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return false;
    }
    std::istringstream rest(text.substr(close + 2));
    std::vector<std::string> f;
    std::string word;
    while (rest >> word) {
        f.push_back(word);
    }
    // After the name: state(0) ppid(1) ... utime(11) stime(12) cutime(13) cstime(14).
    if (f.size() < 15) {
        return false;
    }
    out.ppid = std::atoi(f[1].c_str());
    out.ticks = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str()) + std::atoll(f[13].c_str()) +
                std::atoll(f[14].c_str());
    return true;
}

// The root and every process below it.
std::vector<int> tree(int root)
{
    std::map<int, std::vector<int>> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const int pid = std::atoi(entry->d_name);
            Stat stat;
            if (pid > 0 && readStat(pid, stat)) {
                children[stat.ppid].push_back(pid);
            }
        }
        closedir(proc);
    }
    std::vector<int> out{root};
    for (size_t i = 0; i < out.size(); ++i) {
        for (const int child : children[out[i]]) {
            out.push_back(child);
        }
    }
    return out;
}

long long treeTicks(int root)
{
    long long ticks = 0;
    for (const int pid : tree(root)) {
        Stat stat;
        if (readStat(pid, stat)) {
            ticks += stat.ticks;
        }
    }
    return ticks;
}

class Output {
public:
    Output(int fd, const std::string& linesPath, double t0)
        : m_fd(fd)
        , m_t0(t0)
    {
        if (!linesPath.empty()) {
            m_lines = std::fopen(linesPath.c_str(), "w");
        }
    }
    ~Output()
    {
        if (m_lines) {
            std::fclose(m_lines);
        }
    }

    // Reads what the program prints until `untilMs` (monotonic) or until a line holds the
    // marker (when not empty); returns the time of that line, or -1.
    double pump(double untilMs, const std::string& marker)
    {
        while (true) {
            const double left = untilMs - nowMs();
            if (left <= 0 || m_fd < 0) {
                if (m_fd < 0 && left > 0) {
                    usleep(useconds_t(left * 1000));
                }
                return -1;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, int(left) + 1) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(m_fd);
                m_fd = -1;
                continue;
            }
            const double at = nowMs() - m_t0;
            m_pending.append(buffer, size_t(n));
            size_t end = 0;
            double found = -1;
            while ((end = m_pending.find('\n')) != std::string::npos) {
                const std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                if (m_lines) {
                    std::fprintf(m_lines, "%9.1f %s\n", at, line.c_str());
                }
                if (found < 0 && !marker.empty() && line.find(marker) != std::string::npos) {
                    found = at;
                }
            }
            if (found >= 0) {
                return found;
            }
        }
    }

private:
    int m_fd;
    double m_t0;
    FILE* m_lines = nullptr;
    std::string m_pending;
};

} // namespace

int main(int argc, char** argv)
{
    std::string marker;
    std::string linesPath;
    double settleMs = 3000;
    double idleS = 0;
    double timeoutS = 60;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "bench_launch: %s needs a value\n", arg.c_str());
            return 2;
        }
        const char* value = argv[++i];
        if (arg == "--marker") {
            marker = value;
        } else if (arg == "--lines") {
            linesPath = value;
        } else if (arg == "--settle") {
            settleMs = std::atof(value);
        } else if (arg == "--idle") {
            idleS = std::atof(value);
        } else if (arg == "--timeout") {
            timeoutS = std::atof(value);
        } else {
            std::fprintf(stderr, "bench_launch: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (i >= argc || marker.empty()) {
        std::fputs("usage: bench_launch --marker TEXT [--settle MS] [--idle S] [--timeout S] "
                   "[--lines FILE] -- PROGRAM [ARGS...]\n",
                   stderr);
        return 2;
    }

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("bench_launch: pipe");
        return 2;
    }
    const double t0 = nowMs();
    const double epoch0 = epochMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_launch: fork");
        return 2;
    }
    if (pid == 0) {
        setpgid(0, 0);
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execvp(argv[i], argv + i);
        std::fprintf(stderr, "bench_launch: cannot run %s: %s\n", argv[i], std::strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid);
    close(pipeFds[1]);
    Output output(pipeFds[0], linesPath, t0);

    int code = 0;
    const double marked = output.pump(t0 + timeoutS * 1000.0, marker);
    if (marked < 0) {
        std::fprintf(stderr, "bench_launch: no line with \"%s\" within %.0f s\n", marker.c_str(),
                     timeoutS);
        code = 1;
    } else {
        result("start_ms", marked);
        result("marker_epoch_ms", epoch0 + marked);
        output.pump(nowMs() + settleMs, {});

        const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
        result("rss_peak_kb", double(field(status, "VmHWM")));
        long pss = 0;
        int processes = 0;
        int webEngine = 0;
        for (const int member : tree(pid)) {
            const std::string rollup =
                readFile("/proc/" + std::to_string(member) + "/smaps_rollup");
            const long value = field(rollup, "Pss");
            if (value < 0) {
                continue;
            }
            pss += value;
            ++processes;
            const std::string name = readFile("/proc/" + std::to_string(member) + "/comm");
            webEngine += name.find("QtWebEngine") != std::string::npos ? 1 : 0;
        }
        result("tree_pss_kb", double(pss));
        result("tree_processes", processes);
        result("webengine_processes", webEngine);

        if (idleS > 0) {
            const long long before = treeTicks(pid);
            const double start = nowMs();
            output.pump(start + idleS * 1000.0, {});
            const long long after = treeTicks(pid);
            const double wallMs = nowMs() - start;
            const double cpuMs = double(after - before) * 1000.0 / double(sysconf(_SC_CLK_TCK));
            result("idle_seconds", wallMs / 1000.0);
            result("idle_cpu_ms", cpuMs);
            result("idle_cpu_percent", cpuMs / wallMs * 100.0);
        }
    }

    // The whole group ends before the next start is measured: helpers that outlive the program
    // (the web engine's processes) would otherwise still be exiting, on the same cores, while
    // the next program starts.
    kill(-pid, SIGTERM);
    int status = 0;
    bool reaped = false;
    for (int waited = 0; waited < 300; ++waited) {
        if (!reaped && waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
        }
        if (reaped && kill(-pid, 0) != 0 && errno == ESRCH) {
            return code;
        }
        output.pump(nowMs() + 10, {});
    }
    kill(-pid, SIGKILL);
    if (!reaped) {
        waitpid(pid, &status, 0);
    }
    return code;
}
