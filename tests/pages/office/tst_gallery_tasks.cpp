#include "support/gallery_support.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "pages/office/tasks_page.h"
#include "theme/ui/elegant/elegant_sheet_frame.h"
#include "theme/ui/page_states.h"
#include "widgets/tasks/task_card.h"
#include "widgets/tasks/task_filter_sheet.h"
#include "widgets/tasks/task_grid_view.h"

#include <QHash>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>
#include <qcorotimer.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using GalleryJson = nlohmann::ordered_json;

QList<Task> galleryTasks()
{
    const GalleryJson data = GalleryJson::array({
        {{"id", "t-1"},
         {"title", "Print the Friday hoardings"},
         {"status", "IN_PROGRESS"},
         {"priority", "HIGH"},
         {"dueDate", "2024-01-03T12:00:00Z"},
         {"assignedTo", "u-1"},
         {"assignedToName", "Ann Kerr"},
         {"effectiveTags", {"print", "campaign"}},
         {"childCount", 2},
         {"completionPercent", 50},
         {"description", "Two sizes, proofs first."}},
        {{"id", "t-2"},
         {"title", "Draft 5 tweet variants for the budget"},
         {"status", "PENDING"},
         {"priority", "MEDIUM"},
         {"dueDate", "2024-01-01T15:00:00Z"},
         {"assignedToName", "Ravi Shah"},
         {"lastProgressNote", {{"comment", "Waiting on the numbers from finance first."}}},
         {"effectiveTags", {"social", "campaign"}}},
        {{"id", "t-3"},
         {"title", "Book the town-hall venue"},
         {"status", "BLOCKED"},
         {"priority", "URGENT"},
         {"dueDate", "2023-12-28T12:00:00Z"},
         {"effectiveTags", {"events"}}},
        {{"id", "t-4"},
         {"title", "Send the volunteer rota"},
         {"status", "COMPLETED"},
         {"priority", "LOW"},
         {"updatedAt", "2023-12-31T22:00:00Z"},
         {"assignedToName", "Ann Kerr"}},
        {{"id", "t-5"},
         {"title", "Plan the doorstep route"},
         {"status", "PENDING"},
         {"description", "Start at the station, take in the three estates on the hill, finish by "
                         "the school at six; keep the older streets for the Saturday team, who "
                         "know them, and leave the new builds for the weekday volunteers."},
         {"priority", "NORMAL"},
         {"effectiveTags", {"campaign"}}},
        {{"id", "t-6"},
         {"title", "Chase the overdue invoice"},
         {"status", "PENDING"},
         {"priority", "HIGH"},
         {"dueDate", "2023-12-20T12:00:00Z"}},
    });
    QList<Task> tasks;
    for (const GalleryJson& entry : data) {
        tasks.append(Task::fromJson(entry));
    }
    return tasks;
}

std::unique_ptr<TasksPage> galleryPage(const QString& view, int width, bool loading = false)
{
    TasksController::Inputs inputs;
    inputs.fetchTasks = [loading]() -> QCoro::Task<std::optional<QList<Task>>> {
        if (loading) {
            // Still on its way while the picture is taken.
            co_await QCoro::sleepFor(std::chrono::seconds(10));
        }
        co_return galleryTasks();
    };
    inputs.fetchMembers = []() -> QCoro::Task<std::optional<QList<User>>> {
        co_return QList<User>();
    };
    inputs.readPreference = [view](const QString& key) -> std::optional<QString> {
        if (key == u"tasks_view_mode"_s) {
            return view;
        }
        if (key == u"tasks_kanban_dimension_v2"_s) {
            return u"status"_s;
        }
        return std::nullopt;
    };
    TasksPage::Environment environment;
    environment.controller = std::make_unique<TasksController>(std::move(inputs));
    environment.windowWidth = [width](const QWidget*) { return width; };
    return std::make_unique<TasksPage>(std::move(environment));
}

} // namespace

class TestGalleryTasks final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screens_data() { Gallery::addLookRows(); }
    void screens()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const TestClock clock;
        const QString tag = Gallery::tag(dark, zoom);
        struct Shot {
            QString name;
            QString view;
            QSize size;
        };
        for (const Shot& shot : {Shot{u"tasks_list"_s, u"list"_s, QSize(1100, 900)},
                                 Shot{u"tasks_board_wide"_s, u"grid"_s, QSize(1400, 800)},
                                 Shot{u"tasks_board_narrow"_s, u"grid"_s, QSize(700, 800)}}) {
            auto page = galleryPage(shot.view, shot.size.width());
            Gallery::applyLook(page.get(), dark, zoom);
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
            QVERIFY(!Gallery::save(page.get(), shot.name + u'_' + tag, shot.size).isEmpty());
        }

        auto loadingPage = galleryPage(u"list"_s, 1100, true);
        Gallery::applyLook(loadingPage.get(), dark, zoom);
        QCOMPARE(loadingPage->states()->phase(), PageStates::Phase::loading);
        QVERIFY(!Gallery::save(loadingPage.get(), u"tasks_loading_"_s + tag, QSize(1100, 800))
                     .isEmpty());

        Gallery::Backdrop cards;
        auto* column = new QVBoxLayout(&cards);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        for (const Task& task : galleryTasks()) {
            column->addWidget(new TaskCard(task, {}, task.id() == u"t-5"_s ? 1 : 0, false,
                                           {.toggleExpand = [] {}}));
        }
        column->addStretch(1);
        Gallery::applyLook(&cards, dark, zoom);
        QVERIFY(!Gallery::save(&cards, u"tasks_cards_"_s + tag, QSize(900, 820)).isEmpty());

        QList<User> members;
        for (const char* name : {"Ann Kerr", "Ravi Shah", "Dana Lee"}) {
            members.append(User({.id = QString::fromLatin1(name),
                                 .email = u"x@example.com"_s,
                                 .name = QString::fromLatin1(name)}));
        }
        Gallery::Backdrop backdrop;
        auto* holder = new QVBoxLayout(&backdrop);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addStretch(1);
        auto* sheet = new TaskFilterSheet(
            {.filters = TaskFilters::empty().copyWith(
                 {.statuses = QSet<QString>{u"BLOCKED"_s}, .priorities = QSet<QString>{u"HIGH"_s}}),
             .sortAscending = false,
             .members = members,
             .availableTags = {u"campaign"_s, u"print"_s, u"events"_s}});
        // In the sheet frame the window shows it in: at most 560 wide at the bottom centre, as
        // high as it asks to be up to 85 % of the window, the sections scrolling inside.
        auto* frame = new ElegantSheetFrame(ElegantSheetFrame::Kind::standard, sheet);
        frame->setFixedWidth(560);
        holder->addWidget(frame, 0, Qt::AlignHCenter);
        Gallery::applyLook(&backdrop, dark, zoom);
        backdrop.resize(900, 700);
        frame->setFixedHeight(frame->naturalHeight(560));
        QVERIFY(!Gallery::save(&backdrop, u"tasks_sheet_"_s + tag, QSize(900, 700)).isEmpty());
    }
};

KELD_TEST(TestGalleryTasks);
#include "tst_gallery_tasks.moc"
