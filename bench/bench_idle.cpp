// What the app costs while nobody uses it: CPU time of the whole process over a quiet stretch
// with the window shown, and every timer that fires faster than once a second. Two scenes:
//   signin  the app's own start (the start-up order, the main window, the sign-in page);
//   chat    a conversation of 40 messages open on the chat page, signed in against the fake
//           service, no reply streaming.
// Usage: bench_idle signin|chat [seconds]   (default 60). Prints "RESULT key=value" lines and
// the timers faster than 1 Hz on standard error.

#include "bench_application.h"
#include "bench_service.h"

#include "app/app_startup.h"
#include "config/brand_config.h"
#include "state/chat/chat_controller.h"
#include "services/platform/web_authenticator.h"
#include "theme/app_fonts.h"
#include "utils/async_errors.h"
#include "utils/timestamp.h"
#include "app/embedded_web_authenticator.h"
#include "widgets/chat/chat_widget.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kSettleMs = 5000;

Json conversation(int count)
{
    Json messages = Json::array();
    const Timestamp now = Timestamp::now();
    for (int i = 0; i < count; ++i) {
        const bool user = i % 2 == 0;
        Json metadata{{"role", user ? "user" : "assistant"}};
        messages.push_back(
            {{"id", "m" + std::to_string(i)},
             {"conversationId", "c-1"},
             {"content", user ? "What changed at the Harbour site this week?"
                              : "## This week\n\nThe lunch menu carried most of the **growth**, "
                                "with weekday covers up again.\n\n- Move the tasting menu\n- "
                                "Brief the team on the rota\n"},
             {"type", "TEXT"},
             {"direction", user ? "OUTBOUND" : "INBOUND"},
             {"status", "ACTIVE"},
             {"metadata", metadata},
             {"createdAt", now.toUtc().toIso8601().toStdString()}});
    }
    return Json{{"id", "c-1"}, {"userId", "u-1"}, {"title", "Plans"}, {"messages", messages}};
}

void measure(const char* scene, BenchApplication& app, int seconds)
{
    benchRunFor(kSettleMs);
    app.startTimerCount();
    const qint64 cpu = benchProcessCpuNs();
    const qint64 start = benchNowNs();
    benchRunFor(seconds * 1000);
    const double wallS = double(benchNowNs() - start) / 1e9;
    const double cpuMs = double(benchProcessCpuNs() - cpu) / 1e6;
    app.stopTimerCount();

    int fast = 0;
    int events = 0;
    for (const BenchApplication::Timer& timer : app.timers()) {
        events += timer.fires;
        const double hz = double(timer.fires) / wallS;
        if (hz > 1.0) {
            ++fast;
            std::fprintf(stderr, "%s: timer at %.1f Hz on %s\n", scene, hz,
                         qPrintable(timer.receiver));
        }
    }
    const std::string prefix = scene;
    benchResult((prefix + "_idle_seconds").c_str(), wallS);
    benchResult((prefix + "_idle_cpu_ms").c_str(), cpuMs);
    benchResult((prefix + "_idle_cpu_percent").c_str(), cpuMs / (wallS * 1000.0) * 100.0);
    benchResult((prefix + "_timers_over_1hz").c_str(), fast);
    benchResult((prefix + "_timer_events_per_s").c_str(), double(events) / wallS);
}

} // namespace

int main(int argc, char** argv)
{
    const bool chat = argc > 1 && std::strcmp(argv[1], "chat") == 0;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;

    if (chat) {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        BenchApplication app(argc, argv);
        AppFonts::ensureLoaded();
        BenchService service;
        service.script([](FakeService& fake) {
            fake.on("GET", QStringLiteral("/conversations/c-1"),
                    FakeService::Reply::json(conversation(40)));
        });
        ChatWidget::Options options;
        options.conversationId = QStringLiteral("c-1");
        ChatWidget page(std::move(options));
        page.resize(1100, 900);
        page.show();
        if (!benchWaitUntil([&page] { return page.chat()->messages().size() == 40; }, 10000)) {
            std::fputs("bench_idle: the conversation did not load\n", stderr);
            return 1;
        }
        measure("chat", app, seconds);
        return 0;
    }

    // As the program's own entry starts.
    BrandConfig::initialize();
    EmbeddedWebAuthenticator::registerCallbackScheme(BrandConfig::callbackUrlScheme());
    BenchApplication app(argc, argv);
    WebAuthenticator::setInstance(std::make_unique<EmbeddedWebAuthenticator>());
    AppStartup startup;
    AsyncErrors::detach(startup.run());
    if (!benchWaitUntil([] { return AppStartup::deferredStartRuns() > 0; }, 30000)) {
        std::fputs("bench_idle: the app did not reach its first frame\n", stderr);
        return 1;
    }
    measure("signin", app, seconds);
    return 0;
}
