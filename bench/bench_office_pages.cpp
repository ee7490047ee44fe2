// The office screens, each fed from memory so that only the page's own work is timed:
// - the team page scrolled through 10 pages of 20 members, each next page asked for at the end
//   of the list, applied, laid out and painted; beside a plain list view handed the same 20
//   names and painted;
// - the task detail page of a task with 12 steps, 4 dependencies, 6 files and 20 updates, from
//   construction to its content painted; beside a plain list view of the same lines;
// - the office calendar over 400 events turned to the next month and painted; beside a bare
//   calendar control turned the same way with the same days marked;
// - the cameras page: one poll of the selected camera, its reading applied and painted; beside
//   the same figures set on plain labels and painted.
//
// Prints "RESULT office.<figure>_ms=<median>" lines, and the longest of each series as
// "..._longest_ms"; an argument runs only the figures whose key holds it.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_office_pages &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_office_pages

#include "bench_application.h"

#include "data/demo_camera_source.h"
#include "models/camera_live_metrics.h"
#include "models/paginated_response.h"
#include "models/task.h"
#include "models/team_member.h"
#include "models/tracked_event.h"
#include "models/user.h"
#include "pages/office/calendar_page.h"
#include "pages/office/camera_environment_page.h"
#include "pages/office/task_detail_page.h"
#include "pages/office/team_page.h"
#include "services/artifacts/lease_timers.h"
#include "state/office/calendar_controller.h"
#include "state/office/camera_environment_controller.h"
#include "state/office/task_detail_controller.h"
#include "state/office/team_list_controller.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/camera_feed_view.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/page_states.h"

#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextCharFormat>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kTeamPages = 10;
constexpr int kTeamPageSize = TeamListController::kPageSize;
constexpr int kTeamRuns = 5;
constexpr int kTaskOpens = 40;
constexpr int kSteps = 12;
constexpr int kDependencies = 4;
constexpr int kFiles = 6;
constexpr int kUpdates = 20;
constexpr int kEvents = 400;
constexpr int kMonthTurns = 60;
constexpr int kPolls = 100;

const char* const kRoles[] = {"ADMIN", "MEMBER", "MEMBER", "VIEWER"};

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// --- Team list paging ----------------------------------------------------------------------------

Json teamMemberJson(int i)
{
    const std::string n = std::to_string(i);
    return {{"id", "tm-" + n},
            {"userId", "u-" + n},
            {"name", "Field organiser " + n},
            {"email", "organiser" + n + "@example.org"},
            {"role", kRoles[i % 4]},
            {"status", i % 7 == 0 ? "PENDING" : "ACTIVE"},
            {"joinedAt", "2026-02-01T09:00:00Z"}};
}

QCoro::Task<PaginatedResponse<TeamMember>> teamPage(PaginationParams request)
{
    QList<TeamMember> items;
    const int page = int(request.page);
    if (page >= 1 && page <= kTeamPages) {
        for (int i = 0; i < kTeamPageSize; ++i) {
            items.append(TeamMember::fromJson(teamMemberJson((page - 1) * kTeamPageSize + i)));
        }
    }
    PaginationMeta::Fields meta;
    meta.page = page;
    meta.limit = kTeamPageSize;
    meta.total = kTeamPages * kTeamPageSize;
    meta.totalPages = kTeamPages;
    meta.hasNext = page < kTeamPages;
    co_return PaginatedResponse<TeamMember>(std::move(items), PaginationMeta(meta));
}

// Each next page of the team, from the scroll that asks for it to its frame painted.
std::vector<double> benchTeamPaging()
{
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int run = 0; run < kTeamRuns; ++run) {
        TeamPage::Environment environment;
        environment.controller =
            std::make_unique<TeamListController>(TeamListController::Inputs{teamPage});
        environment.openMember = [](const QString&) {};
        environment.windowWidth = [](const QWidget*) { return kWidth; };
        auto page = std::make_unique<TeamPage>(std::move(environment));
        page->resize(kWidth, kHeight);
        page->show();
        TeamListController* controller = page->controller();
        if (!benchWaitUntil(
                [&] {
                    return controller->phase() == TeamListController::Phase::content &&
                           page->scrollArea() != nullptr;
                },
                10000)) {
            return {};
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        QElapsedTimer timer;
        for (int next = 2; next <= kTeamPages; ++next) {
            const qsizetype want = qsizetype(next) * kTeamPageSize;
            timer.start();
            QScrollBar* bar = page->scrollArea()->verticalScrollBar();
            bar->setValue(bar->maximum());
            if (!benchWaitUntil(
                    [&] {
                        return controller->members().size() == want && !controller->isLoadingMore();
                    },
                    10000)) {
                return {};
            }
            page->layout()->activate();
            benchSettle();
            benchPaint(page.get(), canvas);
            times.push_back(elapsedMs(timer));
        }
    }
    return times;
}

// The floor: a plain list view handed the next 20 names and painted.
std::vector<double> benchTeamPagingFloor()
{
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int run = 0; run < kTeamRuns; ++run) {
        QStringListModel model;
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        QElapsedTimer timer;
        for (int page = 1; page <= kTeamPages; ++page) {
            timer.start();
            const int first = int(model.rowCount());
            model.insertRows(first, kTeamPageSize);
            for (int i = 0; i < kTeamPageSize; ++i) {
                const TeamMember member =
                    TeamMember::fromJson(teamMemberJson((page - 1) * kTeamPageSize + i));
                model.setData(model.index(first + i), member.name());
            }
            view.scrollToBottom();
            benchSettle();
            benchPaint(&view, canvas);
            if (page > 1) {
                times.push_back(elapsedMs(timer));
            }
        }
    }
    return times;
}

// --- Task detail open
// ------------------------------------------------------------------------------

Json benchTaskJson()
{
    Json steps = Json::array();
    for (int i = 0; i < kSteps; ++i) {
        const std::string n = std::to_string(i);
        steps.push_back({{"id", "step-" + n},
                         {"title", "Call the ward captains, round " + n},
                         {"status", i % 3 == 0 ? "COMPLETED" : "PENDING"},
                         {"priority", "MEDIUM"},
                         {"depth", 1},
                         {"parentTaskId", "t-bench"}});
    }
    Json depends = Json::array();
    Json blocking = Json::array();
    for (int i = 0; i < kDependencies; ++i) {
        const std::string n = std::to_string(i);
        Json ref{{"id", "dep-" + n},
                 {"dependencyId", "link-" + n},
                 {"title", "Print the flyers, batch " + n},
                 {"status", "IN_PROGRESS"},
                 {"completionPercent", 40}};
        (i % 2 == 0 ? depends : blocking).push_back(ref);
    }
    Json files = Json::array();
    for (int i = 0; i < kFiles; ++i) {
        const std::string n = std::to_string(i);
        // Documents: a picture's tile would fetch it, and the network is not what is timed.
        const bool sheet = i % 2 == 0;
        files.push_back({{"id", "file-" + n},
                         {"fileName", sheet ? "budget-" + n + ".csv" : "contract-" + n + ".pdf"},
                         {"fileType", "DOCUMENT"},
                         {"mimeType", sheet ? "text/csv" : "application/pdf"},
                         {"size", 120000 + i},
                         {"url", "https://files.example/" + n}});
    }
    Json history = Json::array();
    for (int i = 0; i < kUpdates; ++i) {
        const std::string n = std::to_string(i);
        history.push_back({{"id", "h-" + n},
                           {"taskId", "t-bench"},
                           {"changeType", "PROGRESS_NOTE"},
                           {"comment", "Spoke with the venue again; the hall holds 300 and the "
                                       "stage needs a second microphone, note " +
                                           n},
                           {"userId", "u-1"},
                           {"userName", "Sam"},
                           {"createdAt", "2026-03-0" + std::to_string(1 + i % 9) + "T10:00:00Z"}});
    }
    return {{"id", "t-bench"},
            {"title", "Book the venue for the town hall"},
            {"description", "Two rooms, a stage and seating for 300. Confirm the deposit and the "
                            "access for the sound crew the evening before."},
            {"status", "IN_PROGRESS"},
            {"priority", "HIGH"},
            {"dueDate", "2026-04-10T17:00:00Z"},
            {"tags", {"venue", "q3", "town-hall"}},
            {"assignedTo", "u-2"},
            {"assignedToName", "Ana"},
            {"childTasks", steps},
            {"childCount", kSteps},
            {"dependsOn", depends},
            {"blocking", blocking},
            {"attachments", files},
            {"history", history}};
}

QList<User> benchMembers()
{
    QList<User> members;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        members.append(User::fromJson(
            {{"id", "u-" + n}, {"name", "Organiser " + n}, {"email", "o" + n + "@example.org"}}));
    }
    return members;
}

std::vector<double> benchTaskOpen()
{
    const Task task = Task::fromJson(benchTaskJson());
    const QList<User> members = benchMembers();
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    for (int i = 0; i < kTaskOpens; ++i) {
        timer.start();
        TaskDetailController::Inputs inputs;
        inputs.taskId = QStringLiteral("t-bench");
        inputs.selfId = QStringLiteral("u-1");
        inputs.fetchTask = [task](QString) -> QCoro::Task<std::optional<Task>> { co_return task; };
        inputs.fetchMembers = [members]() -> QCoro::Task<std::optional<QList<User>>> {
            co_return members;
        };
        TaskDetailPageV2::Environment environment;
        environment.controller = std::make_unique<TaskDetailController>(std::move(inputs));
        environment.path = QStringLiteral("/tasks/t-bench");
        auto page = std::make_unique<TaskDetailPageV2>(std::move(environment));
        page->resize(kWidth, kHeight);
        page->show();
        if (!benchWaitUntil(
                [&page] {
                    return page->controller()->phase() == TaskDetailController::Phase::content;
                },
                10000)) {
            return {};
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// The floor: a plain list view of the same lines (title, description, steps, dependencies,
// files and updates), made, shown and painted.
std::vector<double> benchTaskOpenFloor()
{
    const Json json = benchTaskJson();
    std::vector<double> times;
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    for (int i = 0; i < kTaskOpens; ++i) {
        timer.start();
        const Task task = Task::fromJson(json);
        QStringList lines{task.title(), task.description().value_or(QString())};
        for (const Json& step : json["childTasks"]) {
            lines.append(QString::fromStdString(step["title"].get<std::string>()));
        }
        for (const char* key : {"dependsOn", "blocking"}) {
            for (const Json& ref : json[key]) {
                lines.append(QString::fromStdString(ref["title"].get<std::string>()));
            }
        }
        for (const Json& file : json["attachments"]) {
            lines.append(QString::fromStdString(file["fileName"].get<std::string>()));
        }
        for (const Json& note : json["history"]) {
            lines.append(QString::fromStdString(note["comment"].get<std::string>()));
        }
        QStringListModel model(lines);
        QListView view;
        view.setWordWrap(true);
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        benchSettle();
        benchPaint(&view, canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// --- Calendar month change
// -------------------------------------------------------------------------

QList<TrackedEvent> benchEvents()
{
    const char* types[] = {"MEETING", "DEADLINE", "RELIGIOUS", "SOCIAL", "PATRIOTIC", "REMINDER"};
    QList<TrackedEvent> events;
    const QDate start = QDate::currentDate().addMonths(-6);
    for (int i = 0; i < kEvents; ++i) {
        const QDate day = start.addDays((i * 7) % 365);
        events.append(TrackedEvent::fromJson(
            {{"id", "ev-" + std::to_string(i)},
             {"userId", "u-1"},
             {"title", "Event " + std::to_string(i)},
             {"type", types[i % 6]},
             {"status", "ACTIVE"},
             {"date", day.startOfDay(Qt::UTC).toString(Qt::ISODate).toStdString()},
             {"createdAt", "2026-01-01T09:00:00Z"},
             {"updatedAt", "2026-01-01T09:00:00Z"}}));
    }
    return events;
}

std::vector<double> benchMonthChange()
{
    const QList<TrackedEvent> events = benchEvents();
    CalendarPage::Environment environment;
    environment.controller = std::make_unique<CalendarController>(CalendarController::Inputs{
        .fetchEvents = [events]() -> QCoro::Task<QList<TrackedEvent>> { co_return events; }});
    auto page = std::make_unique<CalendarPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    if (!benchWaitUntil([&page] { return page->section() != nullptr; }, 10000)) {
        return {};
    }
    benchSettle();
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    benchPaint(page.get(), canvas);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kMonthTurns; ++i) {
        ElegantCalendarWidget* calendar = page->section()->calendar();
        const QDate shown = calendar->currentMonth();
        timer.start();
        // What a click on the header's "next" control sends.
        QMetaObject::invokeMethod(calendar->nextButton(), "tapped", Qt::DirectConnection);
        if (calendar->currentMonth() == shown) {
            return {};
        }
        benchSettle();
        benchPaint(page.get(), canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// The floor: a bare calendar control with the event days in bold, turned to the next month.
std::vector<double> benchMonthChangeFloor()
{
    const QList<TrackedEvent> events = benchEvents();
    QCalendarWidget calendar;
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    for (const TrackedEvent& event : events) {
        calendar.setDateTextFormat(event.date().toLocal().toQDateTime().date(), marked);
    }
    calendar.resize(kWidth, kHeight);
    calendar.show();
    benchSettle();
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kMonthTurns; ++i) {
        timer.start();
        calendar.showNextMonth();
        benchSettle();
        benchPaint(&calendar, canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// --- Cameras poll
// ---------------------------------------------------------------------------------

// Timers that fire only when told: the latest started one is the poll.
class ManualTimers final : public LeaseTimers {
public:
    class ManualHandle final : public Handle {
    public:
        ManualHandle(ManualTimers* owner, std::function<void()> fire)
            : m_owner(owner)
        {
            m_owner->m_fire = std::move(fire);
            m_owner->m_current = this;
        }
        ~ManualHandle() override
        {
            if (m_owner->m_current == this) {
                m_owner->m_current = nullptr;
                m_owner->m_fire = {};
            }
        }

    private:
        ManualTimers* m_owner;
    };

    std::unique_ptr<Handle> start(std::chrono::milliseconds, bool,
                                  std::function<void()> fire) override
    {
        return std::make_unique<ManualHandle>(this, std::move(fire));
    }
    bool fire()
    {
        if (!m_fire) {
            return false;
        }
        const std::function<void()> fire = m_fire;
        fire();
        return true;
    }

private:
    std::function<void()> m_fire;
    ManualHandle* m_current = nullptr;
};

// The stage's picture without a browser engine.
class BenchFeedView final : public CameraFeedView {
public:
    using CameraFeedView::CameraFeedView;
    void applySettings(const CameraFeedRules::ViewSettings&) override {}
    void loadUrl(const QString&) override { finishSoon(); }
    void loadDocument(const QString&, const QString&) override { finishSoon(); }
    void injectStyleSheet(const QString&) override {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x2B, 0x33, 0x3D));
    }

private:
    void finishSoon()
    {
        QTimer::singleShot(0, this, [this] { Q_EMIT loadSucceeded(); });
    }
};

CameraLiveMetrics benchReading(int serial)
{
    CameraLiveMetrics reading;
    reading.status = QStringLiteral("running");
    reading.lastUpdated = QDateTime::currentDateTimeUtc();
    reading.totalHumans = 10 + serial % 9;
    reading.avgHumanActivityScore = 60 + serial % 30;
    reading.alertCount = serial % 4;
    reading.zoneOccupancy = {{QStringLiteral("Seating Zone"), 4 + serial % 5},
                             {QStringLiteral("Entry Zone"), 1 + serial % 3},
                             {QStringLiteral("Counter Zone"), serial % 6}};
    return reading;
}

std::vector<double> benchCameraPoll()
{
    auto timers = std::make_shared<ManualTimers>();
    int serial = 0;
    int answered = 0;
    CameraEnvironmentController::Inputs inputs;
    inputs.personaLayoutId = [] {
        return std::optional<QString>(QStringLiteral("dashboard.poultry"));
    };
    inputs.feedsFor = [](const std::optional<QString>& layout) {
        return DemoCameraSource(layout).feeds();
    };
    inputs.fetch = [&serial,
                    &answered](QString,
                               QPointer<QObject>) -> QCoro::Task<std::optional<CameraLiveMetrics>> {
        const CameraLiveMetrics reading = benchReading(++serial);
        ++answered;
        co_return reading;
    };
    inputs.timers = timers;
    CameraEnvironmentPage::Environment environment;
    environment.controller = std::make_unique<CameraEnvironmentController>(std::move(inputs));
    environment.viewFactory = [](QWidget* parent) { return new BenchFeedView(parent); };
    auto page = std::make_unique<CameraEnvironmentPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    CameraEnvironmentController* controller = page->controller();
    if (!benchWaitUntil([&] { return controller->reading().has_value(); }, 10000)) {
        return {};
    }
    benchSettle();
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    benchPaint(page.get(), canvas);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kPolls; ++i) {
        const int before = answered;
        timer.start();
        if (!timers->fire()) {
            return {};
        }
        if (!benchWaitUntil([&] { return answered > before; }, 10000)) {
            return {};
        }
        benchSettle();
        benchPaint(page.get(), canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

// The floor: the same reading's figures and zones set on plain labels and painted.
std::vector<double> benchCameraPollFloor()
{
    QWidget panel;
    auto* grid = new QGridLayout(&panel);
    QList<QLabel*> labels;
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel;
        grid->addWidget(label, i / 2, i % 2);
        labels.append(label);
    }
    panel.resize(kWidth, kHeight);
    panel.show();
    benchSettle();
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < kPolls; ++i) {
        timer.start();
        const CameraLiveMetrics reading = benchReading(i + 1);
        labels[0]->setText(QStringLiteral("Live"));
        labels[1]->setText(QString::number(reading.totalHumans));
        labels[2]->setText(QString::number(reading.avgHumanActivityScore));
        labels[3]->setText(QString::number(reading.alertCount));
        int slot = 4;
        for (auto it = reading.zoneOccupancy.cbegin();
             it != reading.zoneOccupancy.cend() && slot < 8; ++it, ++slot) {
            labels[slot]->setText(it.key() + QStringLiteral(": ") + QString::number(it.value()));
        }
        benchSettle();
        benchPaint(&panel, canvas);
        times.push_back(elapsedMs(timer));
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    const std::vector<BenchSeries> series = {
        {"team_page_next", benchTeamPaging},
        {"team_page_next_floor", benchTeamPagingFloor},
        {"task_detail_open", benchTaskOpen},
        {"task_detail_open_floor", benchTaskOpenFloor},
        {"calendar_month_change", benchMonthChange},
        {"calendar_month_change_floor", benchMonthChangeFloor},
        {"camera_poll_applied", benchCameraPoll},
        {"camera_poll_applied_floor", benchCameraPollFloor},
    };
    // An argument keeps only the figures whose key holds it (for profiling one of them).
    const int failures = benchRunSeries("bench_office_pages", "office.", series,
                                        argc > 1 ? std::string(argv[1]) : std::string());
    return failures == 0 ? 0 : 1;
}
