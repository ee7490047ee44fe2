// The account page of a Facebook page with 200 posts, each with pictures (the posts and the
// pictures served by the fake service on its own thread): opening it and painting its first
// loaded frame, beside the floor, a plain list view of the same 200 post texts opened and
// painted. Then one post with 500 comments opened: the frame that lays the comments out again
// (the order switched, every comment row rebuilt and painted), and scrolling through them, 96
// pixels a step, each step painted.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case and, for
// the comment cases, "RESULT <case>_p99_ms=<99th percentile frame>".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_social_pages &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_social_pages

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/social/account_detail_page.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "widgets/social/social_post_list_view.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPosts = 200;
constexpr int kComments = 500;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

std::string& socialBenchBase()
{
    static std::string base;
    return base;
}

std::string socialBenchText(int i)
{
    return "Fresh sourdough out of the oven, batch " + std::to_string(i) +
           ". Come early, we sell out fast and the croissants go first!";
}

Json socialBenchPosts()
{
    Json posts = Json::array();
    for (int i = 0; i < kPosts; ++i) {
        Json urls = Json::array();
        for (int k = 0; k < 1 + i % 5; ++k) {
            urls.push_back(socialBenchBase() + "/img/" + std::to_string(i) + "_" +
                           std::to_string(k) + ".png");
        }
        posts.push_back({{"id", "page_" + std::to_string(i)},
                         {"message", socialBenchText(i)},
                         {"created_time", "2026-12-0" + std::to_string(1 + i % 9) + "T09:00:00Z"},
                         {"imageUrls", urls},
                         {"likeCount", 100 + i},
                         {"commentCount", i == 0 ? kComments : 3},
                         {"shareCount", i % 4}});
    }
    return {{"data", posts}};
}

Json socialBenchComments()
{
    Json comments = Json::array();
    for (int i = 0; i < kComments; ++i) {
        Json comment = {{"id", "c-" + std::to_string(i)},
                        {"message", "Comment number " + std::to_string(i) +
                                        ": the bread was still warm when I got home."},
                        {"from", {{"name", "Reader " + std::to_string(i)}}},
                        {"created_time", "2026-12-10T" + std::to_string(10 + i % 10) + ":" +
                                             std::to_string(10 + i % 50) + ":00Z"},
                        {"like_count", i % 7}};
        if (i % 10 == 0) {
            comment["comments"] = {{"data",
                                    {{{"id", "c-" + std::to_string(i) + "-r"},
                                      {"message", "Thank you!"},
                                      {"from", {{"name", "Northwind"}}}}}}};
        }
        comments.push_back(comment);
    }
    return {{"data", comments}};
}

QByteArray socialBenchPicture()
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 480, 320);
    gradient.setColorAt(0, QColor(200, 150, 90));
    gradient.setColorAt(1, QColor(90, 120, 170));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::unique_ptr<AccountDetailPage> socialBenchOpen()
{
    AccountDetailPage::Environment environment;
    environment.controller = std::make_unique<AccountDetailController>(
        QStringLiteral("facebook"), QStringLiteral("page"), std::nullopt);
    environment.comments = std::make_unique<PostCommentsController>(QStringLiteral("facebook"),
                                                                    QStringLiteral("page"));
    auto page = std::make_unique<AccountDetailPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    AccountDetailPage* shown = page.get();
    if (!benchWaitUntil(
            [shown] {
                return !shown->controller().arePostsLoading() &&
                       !shown->controller().isProfileLoading();
            },
            20000)) {
        return nullptr;
    }
    page->layout()->activate();
    benchSettle();
    return page;
}

std::map<std::string, std::vector<double>>& socialBenchFrames()
{
    static std::map<std::string, std::vector<double>> frames;
    return frames;
}

void BM_SocialAccountOpen(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<AccountDetailPage> page = socialBenchOpen();
        if (!page || page->controller().posts().size() != kPosts) {
            state.SkipWithError("the posts did not load");
            return;
        }
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SocialAccountOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: a list view of the post texts, opened and painted.
void BM_SocialFloorListView(benchmark::State& state)
{
    QStringList texts;
    for (int i = 0; i < kPosts; ++i) {
        texts.append(QString::fromStdString(socialBenchText(i)));
    }
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QStringListModel model(texts);
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SocialFloorListView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The page with its first post open and its 500 comments loaded.
std::unique_ptr<AccountDetailPage> socialBenchExpanded()
{
    std::unique_ptr<AccountDetailPage> page = socialBenchOpen();
    if (!page) {
        return nullptr;
    }
    page->comments().togglePost(QStringLiteral("page_0"));
    AccountDetailPage* shown = page.get();
    if (!benchWaitUntil(
            [shown] {
                return !shown->comments().areCommentsLoading() &&
                       shown->comments().comments().size() == kComments;
            },
            20000)) {
        return nullptr;
    }
    benchSettle();
    return page;
}

void BM_SocialCommentsRelayout(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<AccountDetailPage> page = socialBenchExpanded();
    if (!page) {
        state.SkipWithError("the comments did not load");
        return;
    }
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        page->comments().flipOrder();
        page->postList()->list()->layoutNow();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        socialBenchFrames()["bm_socialcommentsrelayout"].push_back(double(frame.nsecsElapsed()) /
                                                                   1e6);
    }
}
BENCHMARK(BM_SocialCommentsRelayout)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_SocialCommentsScroll(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<AccountDetailPage> page = socialBenchExpanded();
    if (!page) {
        state.SkipWithError("the comments did not load");
        return;
    }
    LazyListView* list = page->postList()->list();
    // Through the post and its comments, wrapping back to the top before the next post comes
    // into view.
    list->layoutNow();
    const int next = page->postList()->rowOfPost(QStringLiteral("page_1"));
    QElapsedTimer frame;
    double offset = 0;
    for (auto _ : state) {
        frame.start();
        offset += 96;
        if (offset + 2 * kHeight > list->rowBox(next).top()) {
            offset = 0;
        }
        list->scrollToOffset(offset);
        list->layoutNow();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        socialBenchFrames()["bm_socialcommentsscroll"].push_back(double(frame.nsecsElapsed()) /
                                                                 1e6);
    }
}
BENCHMARK(BM_SocialCommentsScroll)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_social_pages: the fake service did not start\n", stderr);
        return 1;
    }
    socialBenchBase() = service.baseUrl().toStdString();
    const Json posts = socialBenchPosts();
    const Json comments = socialBenchComments();
    const QByteArray picture = socialBenchPicture();
    service.script([&](FakeService& fake) {
        fake.on("GET", QStringLiteral("/facebook/get-user-posts"), FakeService::Reply::json(posts));
        fake.on("GET", QStringLiteral("/facebook/get-user-profile"),
                FakeService::Reply::json(
                    {{"data", {{"name", "Northwind"}, {"followers_count", 4410}}}}));
        fake.on("GET", QStringLiteral("/facebook/get-comments"),
                FakeService::Reply::json(comments));
        fake.on("GET", QStringLiteral("/img/*"),
                FakeService::Reply::bytes(picture, 200, "image/png"));
    });
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime() /
                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (auto& [name, frames] : socialBenchFrames()) {
        if (frames.empty()) {
            continue;
        }
        std::sort(frames.begin(), frames.end());
        const double p99 = frames.at(std::min(frames.size() - 1, frames.size() * 99 / 100));
        std::printf("RESULT %s_p99_ms=%.3f\n", name.c_str(), p99);
    }
    return 0;
}
