// The e-mail template list over 5,000 templates served by the fake service: opening the page (the
// load, the rows in view built, laid out and painted) beside a plain list view given the same
// names after the same load, one search keystroke (the list filtered again, the rows in view
// built and painted) beside the plain list view filtered by the same keystroke, and scrolling
// 96 pixels a step with each step painted.
//
// Prints "RESULT templates.open_ms=…", "RESULT templates.open_floor_ms=…",
// "RESULT templates.open_ratio=…", the same three for "keystroke", and
// "RESULT templates.scroll_p99_ms=…" with its p50.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_templates &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_templates

#include "bench_application.h"
#include "bench_service.h"

#include "pages/templates/template_list_pages.h"
#include "services/rest/messaging/message_template_service.h"
#include "state/templates/template_list_controller.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/setup_list_page.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kTemplates = 5000;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kOpens = 8;
constexpr int kScrollSteps = 400;

const char* const kWords[] = {"welcome",  "invoice", "reminder", "renewal", "receipt",
                              "feedback", "launch",  "survey",   "thanks",  "booking"};

Json benchTemplatesReply()
{
    Json items = Json::array();
    for (int i = 0; i < kTemplates; ++i) {
        const std::string word = kWords[i % 10];
        items.push_back({{"id", "e-" + std::to_string(i)},
                         {"templateName", word + "-" + std::to_string(i)},
                         {"status", i % 4 == 0 ? "DRAFT" : "APPROVED"},
                         {"language", i % 3 == 0 ? "hi" : "en"},
                         {"createdAt", "2026-12-01T10:00:00Z"},
                         {"content",
                          {{"subject", "Your " + word + " for order {{1}} is ready to view online"},
                           {"body", "Hi {{1}}, here is your " + word + "."}}}});
    }
    return Json{{"status", "success"}, {"data", {{"items", items}}}};
}

// The keystrokes of one search: typing "renewal-1", then deleting it again.
QStringList benchTemplatesQueries()
{
    const QString typed = QStringLiteral("renewal-1");
    QStringList queries;
    for (int i = 1; i <= typed.size(); ++i) {
        queries.append(typed.left(i));
    }
    for (int i = typed.size() - 1; i >= 0; --i) {
        queries.append(typed.left(i));
    }
    return queries;
}

// As the event loop leaves things between two frames: what was posted is delivered, and the
// widgets given up (rows scrolled or filtered away, a replaced bar) are deleted.
void benchTemplatesSettle()
{
    benchSettle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<EmailTemplatesPage> benchTemplatesPage()
{
    TemplateListPage::Environment environment;
    environment.controller = std::make_unique<TemplateListController>(
        TemplateListController::Inputs{.channel = TemplateChannel::email});
    auto page = std::make_unique<EmailTemplatesPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    return page;
}

bool benchTemplatesLoaded(const TemplateListPage& page)
{
    return page.controller().phase() == TemplateListController::Phase::content &&
           page.controller().templates().size() == kTemplates;
}

double benchTemplatesOpen(QImage& canvas)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kOpens; ++i) {
        timer.start();
        auto page = benchTemplatesPage();
        if (!benchWaitUntil([&page] { return benchTemplatesLoaded(*page); }, 20000)) {
            return -1;
        }
        benchTemplatesSettle();
        benchPaint(page.get(), canvas);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return benchQuantile(times, 0.5);
}

// The floor of opening: the same load, then a plain list view given the names and painted.
double benchTemplatesOpenFloor(QImage& canvas)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kOpens; ++i) {
        timer.start();
        std::optional<QList<MessageTemplate>> loaded;
        AsyncErrors::detach([&loaded]() -> QCoro::Task<void> {
            const MessageTemplateService service;
            auto listing = service.listTemplates(QStringLiteral("EMAIL"), QStringLiteral("ses"));
            loaded = co_await std::move(listing);
        }());
        if (!benchWaitUntil([&loaded] { return loaded.has_value(); }, 20000)) {
            return -1;
        }
        QStringListModel model;
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        QStringList names;
        names.reserve(loaded->size());
        for (const MessageTemplate& t : *loaded) {
            names.append(t.templateName());
        }
        model.setStringList(names);
        view.show();
        benchTemplatesSettle();
        benchPaint(&view, canvas);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return benchQuantile(times, 0.5);
}

double benchTemplatesKeystrokes(TemplateListPage& page, QImage& canvas)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int round = 0; round < 5; ++round) {
        for (const QString& query : benchTemplatesQueries()) {
            timer.start();
            page.searchController()->setText(query);
            benchTemplatesSettle();
            benchPaint(&page, canvas);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return benchQuantile(times, 0.5);
}

// The floor of a keystroke: the names filtered by the same query into a plain list view.
double benchTemplatesKeystrokeFloor(const QList<MessageTemplate>& templates, QImage& canvas)
{
    QStringListModel model;
    QListView view;
    view.setModel(&model);
    view.resize(kWidth, kHeight);
    view.show();
    benchTemplatesSettle();
    std::vector<double> times;
    QElapsedTimer timer;
    for (int round = 0; round < 5; ++round) {
        for (const QString& query : benchTemplatesQueries()) {
            timer.start();
            QStringList names;
            for (const MessageTemplate& t : templates) {
                if (t.templateName().toLower().contains(query)) {
                    names.append(t.templateName());
                }
            }
            model.setStringList(names);
            benchTemplatesSettle();
            benchPaint(&view, canvas);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return benchQuantile(times, 0.5);
}

std::vector<double> benchTemplatesScroll(TemplateListPage& page, QImage& canvas)
{
    LazyListView* list = page.listPage() ? page.listPage()->list() : nullptr;
    if (!list) {
        return {};
    }
    QScrollBar* bar = list->verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer frame;
    for (int step = 0; step < kScrollSteps; ++step) {
        frame.start();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 96);
        benchTemplatesSettle();
        benchPaint(&page, canvas);
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    return frames;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_templates: the fake service did not start\n", stderr);
        return 1;
    }
    const Json reply = benchTemplatesReply();
    service.script([&reply](FakeService& fake) {
        fake.on("GET", QStringLiteral("/messaging/templates"), FakeService::Reply::json(reply));
    });
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const double open = benchTemplatesOpen(canvas);
    const double openFloor = benchTemplatesOpenFloor(canvas);
    if (open < 0 || openFloor <= 0) {
        std::fputs("bench_templates: the list did not load\n", stderr);
        return 1;
    }
    benchResult("templates.open_ms", open);
    benchResult("templates.open_floor_ms", openFloor);
    benchResult("templates.open_ratio", open / openFloor);

    auto page = benchTemplatesPage();
    if (!benchWaitUntil([&page] { return benchTemplatesLoaded(*page); }, 20000)) {
        std::fputs("bench_templates: the list did not load\n", stderr);
        return 1;
    }
    benchTemplatesSettle();
    const double keystroke = benchTemplatesKeystrokes(*page, canvas);
    const double keystrokeFloor =
        benchTemplatesKeystrokeFloor(page->controller().templates(), canvas);
    benchResult("templates.keystroke_ms", keystroke);
    benchResult("templates.keystroke_floor_ms", keystrokeFloor);
    benchResult("templates.keystroke_ratio", keystroke / keystrokeFloor);

    page->searchController()->setText(QString());
    benchTemplatesSettle();
    // The page's frame repainted unchanged: what a scroll step cannot go under.
    std::vector<double> paints;
    QElapsedTimer paintTimer;
    for (int i = 0; i < 30; ++i) {
        paintTimer.start();
        benchPaint(page.get(), canvas);
        paints.push_back(double(paintTimer.nsecsElapsed()) / 1e6);
    }
    benchResult("templates.page_paint_ms", benchQuantile(paints, 0.5));
    const std::vector<double> frames = benchTemplatesScroll(*page, canvas);
    if (frames.empty()) {
        std::fputs("bench_templates: the list did not scroll\n", stderr);
        return 1;
    }
    benchResult("templates.scroll_p99_ms", benchQuantile(frames, 0.99));
    benchResult("templates.scroll_p50_ms", benchQuantile(frames, 0.5));
    return 0;
}
