#include "support/gallery_support.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "pages/office/task_detail_page.h"
#include "state/office/task_detail_rules.h"
#include "state/office/task_voice_playback.h"
#include "theme/ui/page_states.h"
#include "widgets/tasks/task_detail_sheets.h"
#include "widgets/tasks/task_file_tile.h"

#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

using GalleryJson = nlohmann::ordered_json;

Task galleryDetailTask()
{
    const GalleryJson ref{{"dependencyId", "d-1"},
                          {"id", "t-3"},
                          {"title", "Book the town-hall venue"},
                          {"status", "BLOCKED"},
                          {"dueDate", "2023-12-28T12:00:00Z"}};
    const GalleryJson blocks{{"dependencyId", "d-2"},
                             {"id", "t-2"},
                             {"title", "Draft 5 tweet variants for the budget"},
                             {"status", "PENDING"}};
    return Task::fromJson(GalleryJson{
        {"id", "t-1"},
        {"title", "Print the Friday hoardings"},
        {"status", "IN_PROGRESS"},
        {"priority", "HIGH"},
        {"dueDate", "2024-01-03T12:00:00Z"},
        {"assignedTo", "u-2"},
        {"assignedToName", "Ann Kerr"},
        {"description", "Two sizes, proofs first. The printer needs the final files by Wednesday "
                        "noon to deliver on Friday morning."},
        {"tags", {"print"}},
        {"effectiveTags", {"print", "campaign"}},
        {"dependsOn", {ref}},
        {"blocking", {blocks}},
        {"childTasks",
         {{{"id", "s-1"}, {"title", "Get the print proofs"}, {"status", "COMPLETED"}},
          {{"id", "s-2"},
           {"title", "Confirm the sizes with the council"},
           {"status", "PENDING"},
           {"childCount", 3},
           {"completionPercent", 67}},
          {{"id", "s-3"}, {"title", "Old supplier quote"}, {"status", "CANCELLED"}}}},
        {"attachments",
         {{{"id", "a-1"},
           {"fileType", "AUDIO"},
           {"fileName", "voice-note.m4a"},
           {"url", "https://h/v.m4a"}},
          {{"id", "a-2"},
           {"fileType", "DOCUMENT"},
           {"fileName", "budget.csv"},
           {"url", "https://h/b.csv"}},
          {{"id", "a-3"},
           {"fileType", "DOCUMENT"},
           {"fileName", "board-pack.pdf"},
           {"url", "https://h/p.pdf"}},
          {{"id", "a-4"}, {"fileType", "IMAGE"}, {"fileName", "proof.jpg"}}}},
        {"history",
         {{{"userName", "Ann Kerr"},
           {"changeType", "created"},
           {"createdAt", "2023-12-20T09:00:00Z"}},
          {{"userName", "Ann Kerr"},
           {"changeType", "status_changed"},
           {"newValue", "IN_PROGRESS"},
           {"createdAt", "2023-12-28T09:00:00Z"}},
          {{"userName", "Ravi Shah"},
           {"changeType", "progress_note"},
           {"comment", "Proofs approved for the A1 size; the A0 proof is due Monday."},
           {"createdAt", "2023-12-31T21:00:00Z"}},
          {{"changeType", "progress_note"},
           {"comment", "Printer confirmed Friday delivery."},
           {"createdAt", "2024-01-01T11:00:00Z"}}}},
    });
}

std::unique_ptr<TaskDetailPageV2> galleryDetailPage(std::optional<Task> task)
{
    TaskDetailController::Inputs inputs;
    inputs.taskId = u"t-1"_s;
    inputs.selfId = u"me"_s;
    inputs.fetchTask = [task](QString) -> QCoro::Task<std::optional<Task>> { co_return task; };
    inputs.fetchMembers = []() -> QCoro::Task<std::optional<QList<User>>> {
        co_return QList<User>();
    };
    TaskDetailPageV2::Environment environment;
    environment.controller = std::make_unique<TaskDetailController>(std::move(inputs));
    environment.playback = new TaskVoicePlayback({}, qApp);
    return std::make_unique<TaskDetailPageV2>(std::move(environment));
}

// A sheet body on the page background, the width of a sheet.
void gallerySheet(QWidget* body, const QString& name, QSize size, bool dark, double zoom)
{
    Gallery::Backdrop backdrop;
    auto* column = new QVBoxLayout(&backdrop);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(body);
    column->addStretch(1);
    Gallery::applyLook(&backdrop, dark, zoom);
    QVERIFY(!Gallery::save(&backdrop, name, size).isEmpty());
}

} // namespace

class TestGalleryTaskDetail final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screens_data() { Gallery::addLookRows(); }
    void screens()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const TestClock clock;
        const QString tag = Gallery::tag(dark, zoom);
        const Task task = galleryDetailTask();

        for (const auto& [name, size] : {std::pair{u"task_detail_wide"_s, QSize(1200, 1100)},
                                         std::pair{u"task_detail_narrow"_s, QSize(700, 1200)}}) {
            auto page = galleryDetailPage(task);
            Gallery::applyLook(page.get(), dark, zoom);
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
            QVERIFY(!Gallery::save(page.get(), name + u'_' + tag, size).isEmpty());
        }
        {
            auto page = galleryDetailPage(std::nullopt);
            Gallery::applyLook(page.get(), dark, zoom);
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
            QVERIFY(!Gallery::save(page.get(), u"task_detail_not_found_"_s + tag, QSize(900, 500))
                         .isEmpty());
        }
        {
            auto page = galleryDetailPage(task);
            Gallery::applyLook(page.get(), dark, zoom);
            QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
            page->enterDescriptionEdit();
            QVERIFY(!Gallery::save(page.get(), u"task_detail_editing_"_s + tag, QSize(1200, 800))
                         .isEmpty());
        }

        gallerySheet(new TaskAddSheet, u"task_detail_add_sheet_"_s + tag, QSize(560, 420), dark,
                     zoom);
        QList<User> members;
        members.append(
            User({.id = u"u-2"_s, .email = u"ann@example.com"_s, .name = u"Ann Kerr"_s}));
        members.append(User({.id = u"u-3"_s, .email = u"mo@example.com"_s}));
        gallerySheet(new TaskAssigneeSheet(members, false, u"u-2"_s),
                     u"task_detail_assignee_sheet_"_s + tag, QSize(560, 300), dark, zoom);
        gallerySheet(new TaskHistorySheet(*task.history()), u"task_detail_history_sheet_"_s + tag,
                     QSize(560, 360), dark, zoom);
        gallerySheet(new TaskNoteComposer, u"task_detail_note_sheet_"_s + tag, QSize(560, 240),
                     dark, zoom);
        gallerySheet(new TaskLineComposer(u"e.g. q3, design"_s), u"task_detail_tag_sheet_"_s + tag,
                     QSize(560, 160), dark, zoom);
        gallerySheet(new TaskVoiceComposer, u"task_detail_voice_sheet_"_s + tag, QSize(560, 160),
                     dark, zoom);
    }
};

KELD_TEST(TestGalleryTaskDetail);
#include "tst_gallery_task_detail.moc"
