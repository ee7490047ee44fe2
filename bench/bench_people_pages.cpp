// The people screens: the add-members sheet scrolled through 40 pages of 25 contacts (each page
// fetched from memory as the list reaches 80 % of its length), 96 pixels a step, each step
// painted; and a page change of the contacts table (the page asked for, its 25 rows built, laid
// out and painted) beside its floor, a plain list view given the same 25 names and painted.
//
// Prints "RESULT people.add_members_scroll_p99_ms=…", "RESULT people.page_change_ms=…",
// "RESULT people.page_change_floor_ms=…", their ratio "RESULT people.page_change_ratio=…" and
// the page's frame repainted unchanged, "RESULT people.page_paint_ms=…".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_people_pages &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_people_pages

#include "bench_application.h"

#include "models/contact.h"
#include "models/paginated_response.h"
#include "pages/contacts/add_members_sheet.h"
#include "pages/contacts/contacts_page.h"
#include "state/people/contact_picker_controller.h"
#include "state/people/contacts_controller.h"
#include "theme/app_fonts.h"
#include "utils/async_errors.h"

#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPages = 40;
constexpr int kPageSize = 25;
constexpr int kSheetWidth = 600;
constexpr int kSheetHeight = 800;
constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 900;
constexpr int kPageChanges = 200;

Contact benchContact(int i)
{
    Json json{{"id", "bench-" + std::to_string(i)},
              {"name", "Ward volunteer " + std::to_string(i)},
              {"description", "Door to door, evenings"},
              {"type", i % 3 == 0 ? "PRIVATE" : "PUBLIC"},
              {"email", "volunteer" + std::to_string(i) + "@example.org"},
              {"phone", "+91 98200 " + std::to_string(10000 + i)}};
    if (i % 2 == 0) {
        json["organization"] = "Ward " + std::to_string(i % 40);
        json["title"] = "Booth lead";
    }
    return Contact::fromJson(json);
}

QCoro::Task<PaginatedResponse<Contact>> benchPage(PaginationParams request, std::optional<QString>)
{
    QList<Contact> items;
    const int page = int(request.page);
    if (page >= 1 && page <= kPages) {
        for (int i = 0; i < kPageSize; ++i) {
            items.append(benchContact((page - 1) * kPageSize + i));
        }
    }
    PaginationMeta::Fields meta;
    meta.page = page;
    meta.limit = kPageSize;
    meta.total = kPages * kPageSize;
    meta.totalPages = kPages;
    meta.hasNext = page < kPages;
    co_return PaginatedResponse<Contact>(std::move(items), PaginationMeta(meta));
}

QCoro::Task<PaginatedResponse<ContactList>> benchNoLists(PaginationParams, std::optional<QString>)
{
    co_return PaginatedResponse<ContactList>({}, PaginationMeta());
}

// The sheet scrolled from the top to the end of its 40 pages, every step painted; the frames in
// milliseconds.
std::vector<double> benchScrollSheet()
{
    auto sheet = std::make_unique<AddMembersSheet>(
        std::make_unique<ContactPickerController>(ContactPickerController::Inputs{benchPage}),
        nullptr);
    sheet->resize(kSheetWidth, kSheetHeight);
    sheet->show();
    if (!benchWaitUntil([&sheet] { return !sheet->controller()->isLoadingFirst(); }, 10000)) {
        return {};
    }
    benchSettle();
    QImage canvas(kSheetWidth, kSheetHeight, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = sheet->list()->verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer frame;
    for (int guard = 0; guard < 100000; ++guard) {
        const bool atEnd = bar->value() >= bar->maximum() && !sheet->controller()->hasMore() &&
                           !sheet->controller()->isLoadingMore();
        if (atEnd) {
            break;
        }
        frame.start();
        bar->setValue(bar->value() + 96);
        benchSettle();
        benchPaint(sheet.get(), canvas);
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    if (sheet->controller()->contacts().size() != kPages * kPageSize) {
        return {};
    }
    return frames;
}

// The contacts page moved from page to page; each change timed to its painted frame.
double benchPageChanges()
{
    ContactsController::Inputs inputs;
    inputs.combinedContacts = benchPage;
    inputs.publicContacts = benchPage;
    inputs.myContacts = benchPage;
    inputs.combinedLists = benchNoLists;
    inputs.publicLists = benchNoLists;
    inputs.myLists = benchNoLists;
    ContactsPage::Environment environment;
    environment.controller = std::make_unique<ContactsController>(std::move(inputs));
    environment.push = [](const QString&) {};
    auto page = std::make_unique<ContactsPage>(std::move(environment));
    page->resize(kPageWidth, kPageHeight);
    page->show();
    ContactsController* controller = page->controller();
    if (!benchWaitUntil(
            [controller] { return !controller->isLoading(ContactsController::Tab::people); },
            10000)) {
        return -1;
    }
    benchSettle();
    QImage canvas(kPageWidth, kPageHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    QElapsedTimer timer;
    // The page's frame painted with nothing changed: what a page change cannot go under.
    std::vector<double> paints;
    for (int i = 0; i < 50; ++i) {
        timer.start();
        benchPaint(page.get(), canvas);
        paints.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    benchResult("people.page_paint_ms", benchQuantile(paints, 0.5));
    for (int i = 0; i < kPageChanges; ++i) {
        const int next = i % kPages + 1;
        timer.start();
        AsyncErrors::detach(controller->loadPage(ContactsController::Tab::people, next));
        if (!benchWaitUntil(
                [controller, next] {
                    return !controller->isLoading(ContactsController::Tab::people) &&
                           controller->people().page == next;
                },
                10000)) {
            return -1;
        }
        benchSettle();
        benchPaint(page.get(), canvas);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return benchQuantile(times, 0.5);
}

// The floor: a plain list view handed the 25 names of the next page and painted.
double benchPageChangeFloor()
{
    QStringListModel model;
    QListView view;
    view.setModel(&model);
    view.resize(kPageWidth, kPageHeight);
    view.show();
    benchSettle();
    QImage canvas(kPageWidth, kPageHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kPageChanges; ++i) {
        const int page = i % kPages;
        timer.start();
        QStringList names;
        for (int r = 0; r < kPageSize; ++r) {
            names.append(benchContact(page * kPageSize + r).name());
        }
        model.setStringList(names);
        benchSettle();
        benchPaint(&view, canvas);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return benchQuantile(times, 0.5);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    const std::vector<double> frames = benchScrollSheet();
    if (frames.empty()) {
        std::fputs("bench_people_pages: the add-members sheet did not reach its last page\n",
                   stderr);
        return 1;
    }
    std::printf("add-members sheet: %zu frames over %d pages\n", frames.size(), kPages);
    benchResult("people.add_members_scroll_p99_ms", benchQuantile(frames, 0.99));
    benchResult("people.add_members_scroll_p50_ms", benchQuantile(frames, 0.5));
    const double change = benchPageChanges();
    const double floor = benchPageChangeFloor();
    if (change < 0 || floor <= 0) {
        std::fputs("bench_people_pages: the contacts page did not change pages\n", stderr);
        return 1;
    }
    benchResult("people.page_change_ms", change);
    benchResult("people.page_change_floor_ms", floor);
    benchResult("people.page_change_ratio", change / floor);
    return 0;
}
