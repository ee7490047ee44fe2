// The accounts and connections page over the whole catalogue with 30 connections (provider-level
// connections and products with one to three accounts each) and two health issues: opening it
// and painting its first loaded frame (the three lists served by the fake service on its own
// thread), and switching it between its two views. The floor of the open is the same three
// replies fetched with a plain network access manager and read, plus a list view of the
// catalogue's titles, opened and painted the same way; the floor of a switch is the list view.
// Both waits for replies end when the replies are in, not on a poll's tick.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_accounts_page &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_accounts_page

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "data/connector_catalogue.h"
#include "pages/settings/accounts_connections_page.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "services/stores/preferences_store.h"
#include "theme/app_fonts.h"

#include <QImage>
#include <QLayout>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kConnections = 30;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

struct Lists {
    Json providers = Json::array();
    Json products = Json::array();
    Json issues = Json::object();
};

// The first 30 entries of the catalogue connected: a product as a product connection, anything
// else as its provider's connection.
Lists benchLists()
{
    Lists lists;
    int count = 0;
    QStringList providers;
    for (const ConnectorEntry& entry : ConnectorCatalogue::entries()) {
        if (count == kConnections) {
            break;
        }
        if (entry.isProduct()) {
            Json accounts = Json::array();
            for (int a = 0; a < 1 + count % 3; ++a) {
                accounts.push_back({{"id", "pc-" + std::to_string(count) + "-" + std::to_string(a)},
                                    {"providerAccountId", "acct-" + std::to_string(a)},
                                    {"accountLabel", "Account " + std::to_string(a + 1)}});
            }
            lists.products.push_back({{"product", entry.product->toStdString()},
                                      {"provider", entry.provider->toStdString()},
                                      {"label", entry.title.toStdString()},
                                      {"connected", true},
                                      {"accountCount", int(accounts.size())},
                                      {"connections", accounts}});
            if (!providers.contains(*entry.provider)) {
                providers.append(*entry.provider);
            }
        } else if (entry.platform) {
            providers.append(OAuthConnectionService::providerKey(*entry.platform));
        }
        ++count;
    }
    for (const QString& provider : providers) {
        lists.providers.push_back({{"provider", provider.toStdString()}, {"connected", true}});
    }
    lists.issues["issues"] = Json::array(
        {Json{{"connectionId", "c-1"},
              {"provider", "zoho"},
              {"productKey", "zoho_books"},
              {"action", "reconnect"}},
         Json{{"connectionId", "c-2"}, {"provider", "slack"}, {"action", "reconnect"}}});
    return lists;
}

bool waitLoaded(AccountsConnectionsPage& page)
{
    return benchWaitUntilPrompt([&page] { return !page.isLoading(); }, 10000);
}

// The fake service's address, for the floor's plain requests.
QString& accountsBenchBaseUrl()
{
    static QString url;
    return url;
}

void BM_OpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<AccountsConnectionsPage>(
            PreferencesStore::instance(), std::make_unique<AccountsConnectionsController>());
        page->resize(kWidth, kHeight);
        page->show();
        if (!waitLoaded(*page)) {
            state.SkipWithError("the lists did not load");
            return;
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// One switch of the view: the sections rebuilt in the other grouping, laid out, painted.
void BM_SwitchView(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    AccountsConnectionsPage page(PreferencesStore::instance(),
                                 std::make_unique<AccountsConnectionsController>());
    page.resize(kWidth, kHeight);
    page.show();
    if (!waitLoaded(page)) {
        state.SkipWithError("the lists did not load");
        return;
    }
    benchSettle();
    for (auto _ : state) {
        page.setViewMode(page.viewMode() == QLatin1String("function") ? QStringLiteral("provider")
                                                                      : QStringLiteral("function"));
        page.layout()->activate();
        benchSettle();
        benchPaint(&page, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SwitchView)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor's fetch: the three replies the open waits for, asked for together with a plain
// network access manager and read whole.
void BM_FloorFetch(benchmark::State& state)
{
    QNetworkAccessManager network;
    const auto get = [&network](const QString& path) {
        return network.get(QNetworkRequest(QUrl(accountsBenchBaseUrl() + path)));
    };
    for (auto _ : state) {
        const QList<QNetworkReply*> replies{get(QStringLiteral("/oauth/connections")),
                                            get(QStringLiteral("/oauth/product-connections")),
                                            get(QStringLiteral("/bios/connections/health-issues"))};
        if (!benchReadWhole(replies, benchWaitUntilPrompt)) {
            state.SkipWithError("the replies did not come");
            return;
        }
    }
}
BENCHMARK(BM_FloorFetch)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The floor: a list view of the catalogue's titles.
void BM_FloorListView(benchmark::State& state)
{
    QStringList titles;
    for (const ConnectorEntry& entry : ConnectorCatalogue::entries()) {
        titles.append(entry.title + QStringLiteral(" \u2014 ") + entry.subtitle);
    }
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QStringListModel model(titles);
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_accounts_page: the fake service did not start\n", stderr);
        return 1;
    }
    accountsBenchBaseUrl() = service.baseUrl();
    const Lists lists = benchLists();
    service.script([&lists](FakeService& fake) {
        fake.on("GET", QStringLiteral("/oauth/connections"),
                FakeService::Reply::json({{"data", lists.providers}}));
        fake.on("GET", QStringLiteral("/oauth/product-connections"),
                FakeService::Reply::json({{"data", lists.products}}));
        fake.on("GET", QStringLiteral("/bios/connections/health-issues"),
                FakeService::Reply::json(lists.issues));
    });
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime() /
                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
