#include "support/await_task.h"
#include "../../services/event_waits.h"
#include "../../theme/animation_clock.h"
#include "support/finish_animations.h"
#include "support/overlay_window.h"
#include "support/painted_ink.h"
#include "support/test_clock.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "support/wheel_pull.h"

#include "services/tst_dio_client_support.h"

#include "pages/office/tasks_page.h"
#include "services/rest/office/task_service.h"
#include "services/rest/office/team_service.h"
#include "services/stores/data_cache.h"
#include "state/task_state_provider.h"
#include "theme/app_theme.h"
#include "theme/keld_palette.h"
#include "theme/motion.h"
#include "theme/theme_animator.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/page_chrome_registry.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/sliding_page_stack.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/app_icons.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "widgets/task_meta_chips.h"
#include "widgets/task_status_pill.h"
#include "widgets/task_tag_chip.h"
#include "widgets/tasks/task_card_surface.h"
#include "widgets/tasks/task_card.h"
#include "widgets/tasks/task_filter_sheet.h"
#include "widgets/tasks/task_grid_view.h"
#include "widgets/tasks/task_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QHash>
#include <QTest>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using ViewsJson = nlohmann::ordered_json;

Task viewsTask(const char* id, const char* status, ViewsJson extra = ViewsJson::object())
{
    ViewsJson json{{"id", id}, {"title", std::string("Task ") + id}, {"status", status}};
    for (auto& [key, value] : extra.items()) {
        json[key] = value;
    }
    return Task::fromJson(json);
}

FakeService::Reply viewsTaskReply(const char* id, const char* status)
{
    return FakeService::Reply::json(
        ViewsJson{{"status", "success"}, {"data", {{"id", id}, {"status", status}}}});
}

// The status change of the page: the app's task service.
QCoro::Task<std::optional<Task>> viewsSendStatus(Task task, QString status)
{
    auto sending = TaskService::updateTaskStatus(std::move(status), task.id());
    co_return co_await std::move(sending);
}

int viewsChildFetches(const FakeService& fake, const QString& parent)
{
    int n = 0;
    for (const auto& request : fake.requestsTo("GET", u"/tasks"_s)) {
        if (request.query.queryItemValue(u"parentTaskId"_s) == parent) {
            ++n;
        }
    }
    return n;
}

QStringList viewsColumnTitles(const TaskGridView& board)
{
    QStringList titles;
    for (const BoardColumn& column : board.columns()) {
        titles.append(column.title);
    }
    return titles;
}

// What a checkbox paints: its box filled green (read inside the box, clear of the check mark)
// and a white check mark on it.
struct ViewsCheckLook {
    bool filled = false;
    bool marked = false;
    bool resting = false;
};
ViewsCheckLook viewsCheckLook(QWidget* checkbox)
{
    const QImage image = PaintedInk::painted(checkbox, Qt::white);
    const QColor inside(image.pixel(4, image.height() / 2));
    const QColor green = QColor::fromRgb(KeldPalette::green700);
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
               std::abs(a.blue() - b.blue()) < 12;
    };
    ViewsCheckLook look;
    look.filled = near(inside, green);
    // The mark's strokes are thin: a pixel far lighter than the green fill counts.
    for (int y = 6; y < image.height() - 6; ++y) {
        for (int x = 6; x < image.width() - 6; ++x) {
            const QColor pixel(image.pixel(x, y));
            look.marked = look.marked || (pixel.red() > 160 && pixel.blue() > 160);
        }
    }
    look.marked = look.marked && look.filled;
    // At rest: the inside is either the green fill or the clear background, nothing between.
    look.resting = look.filled || near(inside, Qt::white);
    return look;
}

// The built cards of the done section, in row order.
QList<TaskCard*> viewsDoneCards(const TaskList& list)
{
    QList<TaskCard*> cards;
    for (TaskCard* card : list.cards()) {
        if (card->task().status() == u"COMPLETED"_s) {
            cards.append(card);
        }
    }
    return cards;
}

// Whether `card` paints in `list` as the same card painted alone at its size, on the same
// background: no fade left on it, and its own look (a done card's) kept.
bool viewsPaintsAsAlone(TaskList* list, TaskCard* card)
{
    const QImage inList = PaintedInk::grabbedPart(list, card).image;
    QWidget host;
    host.resize(card->size());
    auto* alone = new TaskCard(card->task(), {}, 0, false, {}, &host);
    alone->setContentsMargins(card->contentsMargins());
    alone->setGeometry(QRect(QPoint(0, 0), card->size()));
    host.show();
    if (!QTest::qWaitForWindowExposed(&host)) {
        return false;
    }
    return host.grab().toImage() == inList;
}

// The fold button on the header of the done section, while it is built.
QAbstractButton* viewsDoneFold(const TaskList& list)
{
    for (const int index : list.view()->builtRows()) {
        QWidget* row = list.view()->rowWidget(index);
        for (QAbstractButton* button :
             row ? row->findChildren<QAbstractButton*>() : QList<QAbstractButton*>()) {
            if (button->accessibleName().startsWith(u"Done, "_s)) {
                return button;
            }
        }
    }
    return nullptr;
}

} // namespace

class TestTaskViews final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        TaskService::invalidateListCaches();
        DataCache::clear(QLatin1String(TeamService::kMembersCacheKey));
        ToastLog::clear();
        m_stored.clear();
    }
    void cleanup() { m_fixture.tearDown(); }

    // "completed" in any case is completed: struck through, at 70 %, its completion time;
    // "DONE" is not.
    void cardCompletedLook_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("completed");
        QTest::newRow("lower-case completed") << "completed" << true;
        QTest::newRow("DONE is not completed") << "DONE" << false;
    }
    void cardCompletedLook()
    {
        QFETCH(QString, status);
        QFETCH(bool, completed);
        const TestClock clock;
        const Task task =
            viewsTask("a", status.toUtf8().constData(),
                      {{"dueDate", "2024-01-03T12:00:00Z"}, {"updatedAt", "2023-12-31T23:01:00Z"}});
        TaskCard card(task, {}, 0, false, {});
        card.resize(700, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // As the window shows it: through the card's fading, the whole title struck.
        const PaintedInk::Grabbed title = PaintedInk::grabbedPart(&card, card.titleLabel());
        QCOMPARE(PaintedInk::struckThrough(title.image, title.background), completed);
        QCOMPARE(card.drawnOpacity(), completed ? 0.7 : 1.0);
        QCOMPARE(card.dateText(), completed ? u"Completed 59m ago"_s : u"3 Jan"_s);
    }

    // The card's texts as drawn: the title and the description on at most two lines, the last
    // progress note on one, each ending with an ellipsis when cut; the note leans (italic).
    void cardTextsAreCappedAndTheNoteItalic()
    {
        const QString words = u"keeps going well past what one or two lines of a card can hold "_s;
        const QString longText = words + words + words + words;
        const Task task = viewsTask("a", "PENDING",
                                    {{"title", longText.toStdString()},
                                     {"description", longText.toStdString()},
                                     {"lastProgressNote", {{"comment", longText.toStdString()}}}});
        TaskCard card(task, {}, 0, false, {});
        card.resize(520, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QList<StyledTextLabel*> texts;
        for (auto* label : card.findChildren<StyledTextLabel*>()) {
            if (label->text() == longText) {
                texts.append(label);
            }
        }
        QCOMPARE(texts.size(), 3);
        const QList<int> caps{2, 2, 1};
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QStringList drawn = texts.at(i)->shownLines(texts.at(i)->width());
            QCOMPARE(drawn.size(), caps.at(i));
            QVERIFY2(drawn.last().endsWith(u'…'), qPrintable(drawn.last()));
            QCOMPARE(texts.at(i)->heightForWidth(texts.at(i)->width()),
                     int(std::ceil(texts.at(i)->lineHeight() * caps.at(i))));
        }

        const Task noted =
            viewsTask("b", "PENDING", {{"lastProgressNote", {{"comment", "lll Ill"}}}});
        TaskCard notedCard(noted, {}, 0, false, {});
        notedCard.resize(520, 200);
        notedCard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notedCard));
        StyledTextLabel* note = nullptr;
        for (auto* label : notedCard.findChildren<StyledTextLabel*>()) {
            note = label->text() == u"lll Ill"_s ? label : note;
        }
        QVERIFY(note);
        QVERIFY(PaintedInk::slant(PaintedInk::painted(note)) > 0.1);
    }

    // On the board a completed card's title is struck through, an open one's not; the title
    // keeps to three lines and the description to two.
    void boardCardLook_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("struck");
        QTest::newRow("completed") << "COMPLETED" << true;
        QTest::newRow("lower-case completed") << "completed" << true;
        QTest::newRow("pending") << "PENDING" << false;
    }
    void boardCardLook()
    {
        QFETCH(QString, status);
        QFETCH(bool, struck);
        const QString words = u"keeps going well past what three lines of a board card hold "_s;
        const QString longText = words + words + words + words + words;
        TaskGridView::Inputs inputs;
        TaskGridView board({viewsTask("a", status.toUtf8().constData()),
                            viewsTask("b", "PENDING",
                                      {{"title", longText.toStdString()},
                                       {"description", longText.toStdString()}})},
                           {}, inputs);
        board.resize(1800, 700);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        const auto labelled = [&board](const QString& text) {
            QList<StyledTextLabel*> found;
            for (auto* label : board.findChildren<StyledTextLabel*>()) {
                if (label->text() == text && label->isVisible()) {
                    found.append(label);
                }
            }
            return found;
        };
        QTRY_COMPARE(labelled(u"Task a"_s).size(), 1);
        const PaintedInk::Grabbed title =
            PaintedInk::grabbedPart(&board, labelled(u"Task a"_s).first());
        QCOMPARE(PaintedInk::struckThrough(title.image, title.background), struck);
        QTRY_COMPARE(labelled(longText).size(), 2);
        const QList<int> caps{3, 2};
        for (qsizetype i = 0; i < 2; ++i) {
            StyledTextLabel* label = labelled(longText).at(i);
            const QStringList drawn = label->shownLines(label->width());
            QCOMPARE(drawn.size(), caps.at(i));
            QVERIFY(drawn.last().endsWith(u'…'));
        }
    }

    // The meta row of a list card and of a board card as the design gives them: the pill with
    // its chevron and "·" between the pieces; "No deadline" in the tertiary colour; a named
    // assignee in the secondary colour behind its letter avatar (card) or person icon (board),
    // "Unassigned" in the tertiary colour; a completed board card without a date keeps an empty
    // place between its two separators.
    void metaRowLook_data()
    {
        QTest::addColumn<bool>("board");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("assignee");
        QTest::newRow("card, named") << false << "PENDING"
                                     << "Ada Lovelace";
        QTest::newRow("card, unassigned") << false << "IN_PROGRESS"
                                          << "";
        QTest::newRow("board, named") << true << "PENDING"
                                      << "Ada Lovelace";
        QTest::newRow("board, unassigned") << true << "BLOCKED"
                                           << "";
        QTest::newRow("board, completed without a date") << true << "COMPLETED"
                                                         << "Ada Lovelace";
    }
    void metaRowLook()
    {
        QFETCH(bool, board);
        QFETCH(QString, status);
        QFETCH(QString, assignee);
        ViewsJson extra = ViewsJson::object();
        if (!assignee.isEmpty()) {
            extra["assignedToName"] = assignee.toStdString();
        }
        const Task task = viewsTask("a", status.toUtf8().constData(), extra);
        std::unique_ptr<QWidget> owner;
        QWidget* card = nullptr;
        if (board) {
            TaskGridView::Inputs inputs;
            auto* grid = new TaskGridView({task}, {}, inputs);
            owner.reset(grid);
            grid->resize(1800, 700);
            grid->show();
            QVERIFY(QTest::qWaitForWindowExposed(grid));
            QTRY_VERIFY(!grid->findChildren<TaskCardSurface*>().isEmpty());
            card = grid->findChildren<TaskCardSurface*>().first();
        } else {
            auto* listCard = new TaskCard(task, {}, 0, false, {});
            owner.reset(listCard);
            listCard->resize(900, listCard->sizeHint().height());
            listCard->show();
            QVERIFY(QTest::qWaitForWindowExposed(listCard));
            card = listCard;
        }
        const auto label = [card](const QString& text) -> StyledTextLabel* {
            for (auto* found : card->findChildren<StyledTextLabel*>()) {
                if (found->text() == text) {
                    return found;
                }
            }
            return nullptr;
        };
        auto* pill = card->findChild<TaskStatusPill*>();
        QVERIFY(pill);
        bool chevron = false;
        for (auto* icon : pill->findChildren<LineIconView*>()) {
            chevron = chevron || icon->icon().codePoint == AppIcons::chevronDown.codePoint;
        }
        QVERIFY(chevron);
        QCOMPARE(card->findChildren<TaskMetaSeparator*>().size(), 2);

        const bool completed = status == u"COMPLETED"_s;
        StyledTextLabel* noDeadline = label(u"No deadline"_s);
        QCOMPARE(noDeadline != nullptr, !completed);
        if (noDeadline) {
            QCOMPARE(noDeadline->textColor(), AppTheme::txtTertiary(noDeadline));
        }
        StyledTextLabel* name = label(assignee.isEmpty() ? u"Unassigned"_s : assignee);
        QVERIFY(name);
        QCOMPARE(name->textColor(),
                 assignee.isEmpty() ? AppTheme::txtTertiary(name) : AppTheme::txtSecondary(name));
        if (board) {
            bool person = false;
            for (auto* icon : card->findChildren<LineIconView*>()) {
                person = person || icon->icon().codePoint == AppIcons::user.codePoint;
            }
            QVERIFY(person);
        } else {
            StyledTextLabel* letter = label(assignee.isEmpty() ? u"U"_s : u"A"_s);
            QVERIFY(letter);
            QCOMPARE(letter->textColor(), assignee.isEmpty()
                                              ? AppTheme::txtSecondary(letter)
                                              : AppTheme::accentText(letter, QColor(0xFF6A3D94)));
        }
    }

    void completedAtReadsAgeThenDate_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 minutes") << qint64(59 * 60) << "59m ago";
        QTest::newRow("23 hours") << qint64(23 * 3600) << "23h ago";
        QTest::newRow("6 days") << qint64(6 * 86400) << "6d ago";
        QTest::newRow("7 days reads the date") << qint64(7 * 86400) << "25 Dec";
    }
    void completedAtReadsAgeThenDate()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        const TestClock clock;
        const Timestamp then = Timestamp::fromMicrosSinceEpoch(
            TestClock::kDefaultStartMicros - secondsAgo * 1000000, true);
        QCOMPARE(TaskCard::formatCompletedAt(then), text);
    }

    // The checkbox: DONE and other open statuses complete, a completed one reopens, a blocked
    // one sends nothing and says how to change it.
    void checkboxSends_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sent");
        QTest::newRow("DONE completes") << "DONE"
                                        << R"({"status":"COMPLETED"})";
        QTest::newRow("completed reopens") << "COMPLETED"
                                           << R"({"status":"PENDING"})";
        QTest::newRow("cancelled completes") << "CANCELLED"
                                             << R"({"status":"COMPLETED"})";
        QTest::newRow("blocked sends nothing") << "BLOCKED"
                                               << "";
    }
    void checkboxSends()
    {
        QFETCH(QString, status);
        QFETCH(QString, sent);
        m_fixture.fake().on("PUT", u"/tasks/a/status"_s, viewsTaskReply("a", "COMPLETED"));
        TaskCard::Actions actions;
        actions.updateStatus = viewsSendStatus;
        auto* card =
            new TaskCard(viewsTask("a", status.toUtf8().constData()), {}, 0, false, actions);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(card, QSize(900, 200)));
        TestAwait::awaitTask(card->toggleCompletion());
        const auto puts = m_fixture.fake().requestsTo("PUT", u"/tasks/a/status"_s);
        QCOMPARE(puts.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            QCOMPARE(QString::fromStdString(puts.first().json().dump()), sent);
        } else {
            QCOMPARE(shownToastTitles(),
                     QStringList{u"Change status from the badge to keep the blocker context"_s});
        }
    }

    // The checkbox of the card drawn for the task's new version changes from the look the old
    // card showed: over a moment with motion (not yet its end look when drawn), at once with less
    // motion; either way it ends filled with the check for a completed task, empty otherwise.
    void checkboxChangesItsLook_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("reduced");
        for (const bool reduced : {false, true}) {
            const QString less = reduced ? u", less motion"_s : QString();
            QTest::newRow(qPrintable(u"completes"_s + less)) << "PENDING"
                                                             << "COMPLETED" << reduced;
            QTest::newRow(qPrintable(u"reopens"_s + less)) << "COMPLETED"
                                                           << "PENDING" << reduced;
        }
    }
    void checkboxChangesItsLook()
    {
        QFETCH(QString, status);
        QFETCH(QString, answer);
        QFETCH(bool, reduced);
        const struct Reset {
            ~Reset() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }
        } reset;
        ReducedMotion::instance().setReducedForTesting(reduced);
        m_fixture.fake().on("PUT", u"/tasks/a/status"_s,
                            viewsTaskReply("a", answer.toUtf8().constData()));
        // As the list does: the task's new version is drawn as a new card while the change that
        // brought it still runs.
        std::unique_ptr<TaskCard> redrawn;
        const std::function<void(const Task&)> redraw = [&redrawn](const Task& task) {
            redrawn =
                std::make_unique<TaskCard>(task, QList<User>{}, 0, false, TaskCard::Actions{});
            redrawn->resize(700, redrawn->sizeHint().height());
            redrawn->show();
        };
        TaskCard::Actions actions;
        actions.updateStatus = [&redraw](Task task, QString to) {
            return [](Task task, QString to,
                      std::function<void(const Task&)> redraw) -> QCoro::Task<std::optional<Task>> {
                auto sending = viewsSendStatus(std::move(task), std::move(to));
                std::optional<Task> changed = co_await std::move(sending);
                if (changed) {
                    redraw(*changed);
                }
                co_return changed;
            }(std::move(task), std::move(to), redraw);
        };
        auto* card =
            new TaskCard(viewsTask("a", status.toUtf8().constData()), {}, 0, false, actions);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(card, QSize(900, 200)));
        const bool wasDone = status == u"COMPLETED"_s;
        const ViewsCheckLook before = viewsCheckLook(card->checkbox());
        QCOMPARE(before.filled, wasDone);
        QCOMPARE(before.marked, wasDone);
        TestAwait::awaitTask(card->toggleCompletion());
        QVERIFY(redrawn);
        const bool done = answer == u"COMPLETED"_s;
        const ViewsCheckLook start = viewsCheckLook(redrawn->checkbox());
        if (reduced) {
            QCOMPARE(start.filled, done);
            QCOMPARE(start.marked, done);
            QVERIFY(start.resting);
        } else {
            // Between the two looks: neither the old one nor the new one yet.
            QVERIFY(!start.resting || start.filled != done);
            QVERIFY(!start.marked || !done);
        }
        finishAnimations(redrawn.get());
        const ViewsCheckLook end = viewsCheckLook(redrawn->checkbox());
        QCOMPARE(end.filled, done);
        QCOMPARE(end.marked, done);
        QVERIFY(end.resting);
    }

    // A click while a change runs sends nothing; an answer of 500 keeps the old status and
    // says so.
    void changeRunningAndRefused()
    {
        m_fixture.fake().on("PUT", u"/tasks/a/status"_s,
                            QList<FakeService::Reply>{FakeService::Reply::empty(500)});
        int handed = 0;
        TaskCard::Actions actions;
        actions.updateStatus = [&handed](Task task, QString status) {
            return [](Task task, QString status, int* handed) -> QCoro::Task<std::optional<Task>> {
                auto sending = viewsSendStatus(std::move(task), std::move(status));
                std::optional<Task> changed = co_await std::move(sending);
                if (changed) {
                    ++*handed;
                }
                co_return changed;
            }(std::move(task), std::move(status), &handed);
        };
        auto* card = new TaskCard(viewsTask("a", "PENDING"), {}, 0, false, actions);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(card, QSize(900, 200)));
        auto first = card->toggleCompletion();
        QVERIFY(card->isUpdating());
        // While it runs the checkbox holds a small turning ring, drawn at full strength.
        const auto ringShown = [card] {
            for (auto* ring : card->findChildren<CircularLoader*>()) {
                if (ring->isVisibleTo(card)) {
                    return true;
                }
            }
            return false;
        };
        QVERIFY(ringShown());
        TestAwait::awaitTask(card->toggleCompletion());
        TestAwait::awaitTask(std::move(first));
        QVERIFY(!ringShown());
        QCOMPARE(m_fixture.fake().requestsTo("PUT", u"/tasks/a/status"_s).size(), 1);
        QCOMPARE(handed, 0);
        QVERIFY(!card->isUpdating());
        QCOMPARE(card->task().status(), u"PENDING"_s);
        QVERIFY(shownToastTitles().contains(u"Could not change status"_s));
    }

    // The card's status menu: four rows of 48, each led by an 8-pixel dot in its status's
    // colour; the current one marked.
    void statusMenuRowsLeadWithTheirDots()
    {
        auto* card = new TaskCard(viewsTask("a", "IN_PROGRESS"), {}, 0, false, {});
        std::unique_ptr<OverlayHost> host(openOverlayWindow(card, QSize(900, 400)));
        QVERIFY(host);
        auto* pill = card->findChild<TaskStatusPill*>();
        QVERIFY(pill);
        QTRY_VERIFY(pill->isVisible());
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY((menu = host->findChild<ElegantPopupMenu*>()) != nullptr);
        QStringList values;
        for (const ElegantPopupItem& item : menu->items()) {
            values.append(item.value.toString());
            QVERIFY(item.tone);
            QCOMPARE(item.tone(menu), TaskStatusPill::toneOf(item.value.toString(), menu));
            QCOMPARE(item.height, 48.0);
            QCOMPARE(item.selected, item.value.toString() == u"IN_PROGRESS"_s);
        }
        QCOMPARE(values,
                 (QStringList{u"PENDING"_s, u"IN_PROGRESS"_s, u"BLOCKED"_s, u"COMPLETED"_s}));
        QTRY_VERIFY(menu->isVisible());
        // Laid out: the card holds four rows of 48.
        QVERIFY2(menu->height() >= 4 * 48, qPrintable(QString::number(menu->height())));
    }

    // A press on a board card's status pill opens the status menu, not the task.
    void boardPillOpensTheStatusMenu()
    {
        QStringList opened;
        TaskGridView::Inputs inputs;
        inputs.open = [&opened](const Task& task) { opened.append(task.id()); };
        auto* board = new TaskGridView({viewsTask("a", "PENDING")}, {}, inputs);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(board, QSize(1800, 700)));
        QVERIFY(host);
        TaskStatusPill* pill = nullptr;
        QTRY_VERIFY((pill = board->findChild<TaskStatusPill*>()) != nullptr && pill->isVisible());
        QTest::mouseClick(pill, Qt::LeftButton, {}, pill->rect().center());
        ElegantPopupMenu* menu = nullptr;
        QTRY_VERIFY((menu = host->findChild<ElegantPopupMenu*>()) != nullptr);
        QCOMPARE(menu->items().size(), qsizetype(4));
        QVERIFY(opened.isEmpty());
    }

    void tenTagsShowFourChips()
    {
        QStringList tags;
        for (int i = 0; i < 10; ++i) {
            tags.append(u"t"_s + QString::number(i));
        }
        ViewsJson list = ViewsJson::array();
        for (const QString& tag : tags) {
            list.push_back(tag.toStdString());
        }
        TaskCard card(viewsTask("a", "PENDING", {{"effectiveTags", list}}), {}, 0, false, {});
        QVERIFY(card.tagRow());
        QCOMPARE(card.tagRow()->shownTags().size(), 4);
        QCOMPARE(card.tagRow()->overflowText(), u"+6"_s);
    }

    // The tag chips sit to the right of the meta row in an expanded window and above it, 12
    // apart, below 840: the meta row keeps the card's width on a narrow window.
    void tagsStandAboveTheMetaRowWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("expanded") << 1100 << true;
        QTest::newRow("narrow") << 700 << false;
    }
    void tagsStandAboveTheMetaRowWhenNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        ViewsJson list = ViewsJson::array({"ops", "vendor"});
        auto* card =
            new TaskCard(viewsTask("a", "PENDING", {{"effectiveTags", list}}), {}, 0, false, {});
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(card);
        layout->addStretch(1);
        window.resize(width, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        QWidget* tags = card->tagRow();
        QVERIFY(tags);
        QWidget* assignee = nullptr;
        for (QWidget* w : card->findChildren<QWidget*>()) {
            if (w->accessibleName() == u"Assignee"_s) {
                assignee = w;
            }
        }
        QVERIFY(assignee);
        const QRect tagBox(tags->mapTo(card, QPoint()), tags->size());
        const QRect metaBox(assignee->mapTo(card, QPoint()), assignee->size());
        if (beside) {
            QVERIFY(tagBox.left() > metaBox.right());
            QVERIFY(tagBox.bottom() > metaBox.top() && tagBox.top() < metaBox.bottom());
        } else {
            QVERIFY2(tagBox.bottom() < metaBox.top(),
                     qPrintable(u"%1 %2"_s.arg(tagBox.bottom()).arg(metaBox.top())));
            QVERIFY(tagBox.left() <= metaBox.left() + 4);
        }
    }

    // Two quick expansions send one child request and show a placeholder one level deeper;
    // expanding a loaded task again sends none.
    void treeLoadsChildrenOnce()
    {
        m_fixture.fake().on("GET", u"/tasks"_s,
                            QList<FakeService::Reply>{FakeService::Reply::hanging()});
        TaskStateProvider tree;
        const Task parent = viewsTask("p", "PENDING", {{"childCount", 2}});
        tree.cacheTasks({parent});
        TaskList list({parent}, {}, &tree, {});
        auto first = tree.toggleExpanded(u"p"_s);
        auto collapse = tree.toggleExpanded(u"p"_s);
        auto second = tree.toggleExpanded(u"p"_s);
        QTRY_COMPARE(viewsChildFetches(m_fixture.fake(), u"p"_s), 1);
        QCOMPARE(list.placeholderCount(), 1);
        const QList<TaskTreeRow> rows = list.rowsOf(list.groups().first());
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[1].placeholder);
        QCOMPARE(rows[1].depth, 1);
        QCOMPARE(viewsChildFetches(m_fixture.fake(), u"p"_s), 1);
    }

    // A failed child load shows no rows and the next expansion tries again.
    void treeRetriesAFailedLoad()
    {
        m_fixture.fake().on("GET", u"/tasks"_s,
                            QList<FakeService::Reply>{FakeService::Reply::empty(500),
                                                      FakeService::Reply::json(ViewsJson{
                                                          {"data",
                                                           {{{"id", "c1"}, {"title", "c1"}},
                                                            {{"id", "c2"}, {"title", "c2"}}}}})});
        TaskStateProvider tree;
        const Task parent = viewsTask("p", "PENDING", {{"childCount", 2}});
        tree.cacheTasks({parent});
        TaskList list({parent}, {}, &tree, {});
        // Cards are made only for the rows in view: the list needs a size on screen.
        list.resize(900, 700);
        list.show();
        TestAwait::awaitTask(tree.toggleExpanded(u"p"_s));
        QCOMPARE(list.rowsOf(list.groups().first()).size(), 1);
        QCOMPARE(list.placeholderCount(), 0);
        TestAwait::awaitTask(tree.toggleExpanded(u"p"_s));
        TestAwait::awaitTask(tree.toggleExpanded(u"p"_s));
        QCOMPARE(viewsChildFetches(m_fixture.fake(), u"p"_s), 2);
        QCOMPARE(list.rowsOf(list.groups().first()).size(), 3);
        TestAwait::awaitTask(tree.toggleExpanded(u"p"_s));
        TestAwait::awaitTask(tree.toggleExpanded(u"p"_s));
        QCOMPARE(viewsChildFetches(m_fixture.fake(), u"p"_s), 2);
        QCOMPARE(list.cards().size(), 3);
    }

    // A folding section's rows fade in as it opens and out as it closes, and only then go;
    // opened again while they fade out, the same rows come back. However it ran, the list ends
    // painted as one changed with less motion: done cards at their own faded look.
    void listSectionRowsFade_data()
    {
        QTest::addColumn<bool>("startOpen");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<bool>("reduced");
        for (const bool reduced : {false, true}) {
            const QString less = reduced ? u", less motion"_s : QString();
            QTest::newRow(qPrintable(u"opens"_s + less)) << false << 1 << reduced;
            QTest::newRow(qPrintable(u"closes"_s + less)) << true << 1 << reduced;
            QTest::newRow(qPrintable(u"opened again while fading out"_s + less))
                << true << 2 << reduced;
        }
    }
    void listSectionRowsFade()
    {
        QFETCH(bool, startOpen);
        QFETCH(int, toggles);
        QFETCH(bool, reduced);
        const struct Reset {
            ~Reset() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }
        } reset;
        TaskStateProvider tree;
        const QList<Task> tasks{viewsTask("a", "PENDING"), viewsTask("d1", "COMPLETED"),
                                viewsTask("d2", "COMPLETED")};
        const auto build = [&] {
            auto list =
                std::make_unique<TaskList>(tasks, QList<User>{}, &tree, TaskList::Actions{});
            list->resize(900, 700);
            list->show();
            return list;
        };
        const bool endOpen = startOpen != (toggles % 2 == 1);
        ReducedMotion::instance().setReducedForTesting(true);
        std::unique_ptr<TaskList> reference = build();
        QVERIFY(QTest::qWaitForWindowExposed(reference.get()));
        if (endOpen) {
            reference->toggleSection(true);
        }
        finishAnimations(reference.get());
        const QImage expected = reference->grab().toImage();
        reference.reset();

        std::unique_ptr<TaskList> list = build();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        if (startOpen) {
            list->toggleSection(true);
        }
        finishAnimations(list.get());
        const QList<TaskCard*> before = viewsDoneCards(*list);
        QCOMPARE(before.size(), startOpen ? 2 : 0);

        AnimationClock::Driver clock;
        clock.take();
        ReducedMotion::instance().setReducedForTesting(reduced);
        for (int i = 0; i < toggles; ++i) {
            list->toggleSection(true);
            if (!reduced && i + 1 < toggles) {
                // Part of the way out.
                EventWaits::runQueued();
                clock.jump(TaskList::kSectionFadeMs / 3);
                QVERIFY(list->isSectionFading(true));
            }
        }
        QCOMPARE(list->isSectionOpen(true), endOpen);
        if (reduced) {
            QVERIFY(!list->isSectionFading(true));
            QCOMPARE(viewsDoneCards(*list).size(), endOpen ? 2 : 0);
        } else {
            QVERIFY(list->isSectionFading(true));
            const QList<TaskCard*> cards = viewsDoneCards(*list);
            QCOMPARE(cards.size(), 2);
            if (startOpen) {
                // The rows on their way out, or back, are the ones that were shown.
                QCOMPARE(cards, before);
            } else {
                // Coming in from nothing.
                const PaintedInk::Grabbed part = PaintedInk::grabbedPart(list.get(), cards.first());
                QCOMPARE(PaintedInk::inkCount(part.image, part.background), 0);
            }
        }
        finishAnimations(list.get());
        QVERIFY(!list->isSectionFading(true));
        QCOMPARE(viewsDoneCards(*list).size(), endOpen ? 2 : 0);
        if (endOpen && startOpen && !reduced) {
            QCOMPARE(viewsDoneCards(*list), before);
        }
        // A done card keeps its own faded look through the fade.
        for (TaskCard* card : viewsDoneCards(*list)) {
            QVERIFY(viewsPaintsAsAlone(list.get(), card));
        }
        QVERIFY(list->grab().toImage() == expected);
    }

    // The keyboard focus on a closing section's header, or in its rows, moves to the header
    // drawn for the closed section, at once and still after the rows have gone.
    void listSectionClosingKeepsTheFocus_data()
    {
        QTest::addColumn<bool>("onHeader");
        QTest::addColumn<bool>("reduced");
        for (const bool reduced : {false, true}) {
            const QString less = reduced ? u", less motion"_s : QString();
            QTest::newRow(qPrintable(u"header, Space"_s + less)) << true << reduced;
            QTest::newRow(qPrintable(u"a card of the section"_s + less)) << false << reduced;
        }
    }
    void listSectionClosingKeepsTheFocus()
    {
        QFETCH(bool, onHeader);
        QFETCH(bool, reduced);
        const struct Reset {
            ~Reset() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }
        } reset;
        TaskStateProvider tree;
        TaskList list({viewsTask("a", "PENDING"), viewsTask("d1", "COMPLETED"),
                       viewsTask("d2", "COMPLETED"), viewsTask("x", "CANCELLED")},
                      {}, &tree, {});
        list.resize(900, 700);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        ReducedMotion::instance().setReducedForTesting(true);
        list.toggleSection(true);
        finishAnimations(&list);
        QCOMPARE(viewsDoneCards(list).size(), 2);
        ReducedMotion::instance().setReducedForTesting(reduced);
        if (onHeader) {
            QAbstractButton* fold = viewsDoneFold(list);
            QVERIFY(fold);
            fold->setFocus(Qt::TabFocusReason);
            QTest::keyClick(fold, Qt::Key_Space);
        } else {
            TaskCard* card = viewsDoneCards(list).last();
            card->setFocus(Qt::TabFocusReason);
            QVERIFY(card->hasFocus());
            // As a click on the header does: a click takes no focus.
            list.toggleSection(true);
        }
        QVERIFY(!list.isSectionOpen(true));
        const auto focusName = [] {
            QWidget* focused = QApplication::focusWidget();
            return focused ? focused->accessibleName() : QString();
        };
        QCOMPARE(focusName(), u"Done, closed"_s);
        finishAnimations(&list);
        QVERIFY(viewsDoneCards(list).isEmpty());
        QCOMPARE(focusName(), u"Done, closed"_s);
    }

    void listFoldsDoneClosed()
    {
        TaskStateProvider tree;
        TaskList list({viewsTask("a", "COMPLETED"), viewsTask("b", "COMPLETED")}, {}, &tree, {});
        list.resize(900, 700);
        list.show();
        QCOMPARE(list.groups().size(), 1);
        QCOMPARE(list.groups().first().title, u"Done"_s);
        QVERIFY(list.cards().isEmpty());
        list.toggleSection(true);
        QTRY_COMPARE(list.cards().size(), 2);
    }

    // A long list makes cards only for the rows in view and reuses the rest as it scrolls; a
    // redraw keeps the cards of the rows that did not change; Tab walks the cards in order and
    // brings the focused one into view.
    void listMakesCardsForTheRowsInView()
    {
        TaskStateProvider tree;
        QList<Task> tasks;
        for (int i = 0; i < 300; ++i) {
            const QByteArray id = "t" + QByteArray::number(1000 + i);
            tasks.append(viewsTask(id.constData(), "PENDING", {{"childCount", i == 1 ? 1 : 0}}));
        }
        tree.cacheTasks(tasks);
        TaskList list(tasks, {}, &tree, {});
        list.resize(900, 700);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QCOMPARE(list.rowCount(), 301);
        QTRY_VERIFY(!list.cards().isEmpty());
        QVERIFY(list.cards().size() < 30);
        QCOMPARE(list.cards().first()->task().id(), u"t1000"_s);
        TaskCard* first = list.cards().first();

        // Expanding the second task rebuilds its row and adds one; the first card is kept.
        m_fixture.fake().on("GET", u"/tasks"_s,
                            QList<FakeService::Reply>{FakeService::Reply::hanging()});
        auto expanding = tree.toggleExpanded(u"t1001"_s);
        QCOMPARE(list.rowCount(), 302);
        QCOMPARE(list.cards().first(), first);
        QCOMPARE(list.placeholderCount(), 1);

        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), u"Task t1001"_s);
        // The focused card goes out of view; the list stays where it was scrolled.
        LazyListView* view = list.view();
        view->scrollToOffset(view->maxScrollExtent());
        QVERIFY(view->scrollOffset() > view->maxScrollExtent() / 2);
        // The extent follows the heights measured on the way; at its end is the last card.
        for (int i = 0; i < 5; ++i) {
            view->scrollToOffset(view->maxScrollExtent());
            view->layoutNow();
        }
        QCOMPARE(view->scrollOffset(), view->maxScrollExtent());
        QCOMPARE(list.cards().last()->task().id(), u"t1299"_s);
        QVERIFY(list.cards().size() < 30);
        QVERIFY(!list.cards().contains(first));
    }

    // A list or board built in dark and switched to light paints as one built in light: no
    // colour of the dark theme stays in a header, count or date.
    void themeSwitchRepaintsTheBuiltTasks_data()
    {
        QTest::addColumn<bool>("board");
        QTest::newRow("list: section headers, counts, dates") << false;
        QTest::newRow("board: column counts, dates") << true;
    }

    void themeSwitchRepaintsTheBuiltTasks()
    {
        QFETCH(bool, board);
        TaskStateProvider tree;
        const QList<Task> tasks{
            viewsTask("a", "BLOCKED", {{"dueDate", "2031-03-05T12:00:00Z"}}),
            viewsTask("b", "IN_PROGRESS", {{"dueDate", "2031-04-05T12:00:00Z"}}),
            viewsTask("c", "PENDING", {{"dueDate", "2031-05-05T12:00:00Z"}}),
            viewsTask("d", "COMPLETED"),
        };
        const auto build = [&]() -> std::unique_ptr<QWidget> {
            std::unique_ptr<QWidget> view;
            if (board) {
                TaskGridView::Inputs inputs;
                inputs.readDimension = [] { return std::optional<QString>(); };
                view = std::make_unique<TaskGridView>(tasks, QList<User>{}, inputs);
            } else {
                view = std::make_unique<TaskList>(tasks, QList<User>{}, &tree, TaskList::Actions{});
            }
            view->resize(1100, 800);
            view->show();
            return view;
        };
        const auto painted = [](QWidget* view) {
            QTest::qWait(50);
            return view->grab().toImage();
        };
        const auto cardsOf = [board](QWidget* view) {
            if (board) {
                const auto columns = qobject_cast<TaskGridView*>(view)->columnViews();
                return columns.isEmpty() || !columns.first()->rowWidget(0) ? 0 : 1;
            }
            return int(qobject_cast<TaskList*>(view)->cards().size());
        };

        ThemeAnimator::instance().setTheme(AppTheme::darkTheme());
        std::unique_ptr<QWidget> switched = build();
        QVERIFY(QTest::qWaitForWindowExposed(switched.get()));
        QTRY_VERIFY(cardsOf(switched.get()) > 0);
        ThemeAnimator::instance().setTheme(AppTheme::lightTheme());
        const QImage afterSwitch = painted(switched.get());
        switched.reset();

        std::unique_ptr<QWidget> fresh = build();
        QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
        QTRY_VERIFY(cardsOf(fresh.get()) > 0);
        const QImage builtLight = painted(fresh.get());
        QCOMPARE(afterSwitch.size(), builtLight.size());
        int differing = 0;
        for (int y = 0; y < builtLight.height(); ++y) {
            for (int x = 0; x < builtLight.width(); ++x) {
                differing += afterSwitch.pixel(x, y) != builtLight.pixel(x, y) ? 1 : 0;
            }
        }
        QCOMPARE(differing, 0);
    }

    // The wide board fills the columns near the visible part of its row; the others get their
    // cards when scrolled near.
    void boardFillsTheColumnsInView()
    {
        QList<Task> tasks;
        for (int i = 0; i < 10; ++i) {
            const std::string tag = "tag" + std::to_string(i);
            const std::string id = "b" + std::to_string(i);
            tasks.append(viewsTask(id.c_str(), "PENDING", {{"effectiveTags", {tag}}}));
        }
        TaskGridView::Inputs inputs;
        inputs.readDimension = [] { return std::optional<QString>(u"tag"_s); };
        TaskGridView board(tasks, {}, inputs);
        board.resize(1000, 600);
        board.show();
        QTRY_COMPARE(board.dimension(), KanbanDimension::byTag);
        QVERIFY(board.isWide());
        const auto filled = [&board] {
            int n = 0;
            for (LazyListView* column : board.columnViews()) {
                n += column->rowCount() > 0 ? 1 : 0;
            }
            return n;
        };
        QCOMPARE(board.columnViews().size(), 10);
        QVERIFY(filled() >= 3);
        QCOMPARE(board.columnViews().last()->rowCount(), 0);
        auto* row = board.findChild<QScrollArea*>();
        QVERIFY(row);
        row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
        QCOMPARE(board.columnViews().last()->rowCount(), 1);
        QTRY_VERIFY(board.columnViews().last()->rowWidget(0));
        QCOMPARE(board.columnViews().last()->rowWidget(0)->accessibleName(), u"Task b9"_s);
    }

    // The board refreshes from itself: a pull over a column's cards (by the list's gesture),
    // over an empty column and over the empty board each runs the refresh once.
    void boardPullsToRefresh_data()
    {
        QTest::addColumn<QString>("over");
        QTest::addColumn<int>("width");
        QTest::newRow("a column's cards, wide") << "cards" << 1000;
        QTest::newRow("a column's cards, narrow") << "cards" << 600;
        QTest::newRow("an empty column") << "empty column" << 1000;
        QTest::newRow("the empty board") << "empty board" << 1000;
    }
    void boardPullsToRefresh()
    {
        QFETCH(QString, over);
        QFETCH(int, width);
        int refreshes = 0;
        TaskGridView::Inputs inputs;
        inputs.refresh = [&refreshes]() -> QCoro::Task<void> {
            ++refreshes;
            co_return;
        };
        QList<Task> tasks;
        if (over != u"empty board"_s) {
            tasks.append(viewsTask("a", "PENDING"));
        }
        TaskGridView board(tasks, {}, inputs);
        board.resize(width, 600);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QWidget* under = nullptr;
        if (over == u"cards"_s) {
            QTRY_VERIFY(!board.columnViews().isEmpty());
            under = board.columnViews().first()->viewport();
        } else {
            for (StyledTextLabel* label : board.findChildren<StyledTextLabel*>()) {
                if (label->isVisible() && (label->text() == u"Nothing here yet."_s ||
                                           label->text() == u"No tasks to show"_s)) {
                    under = label;
                }
            }
        }
        QVERIFY(under);
        WheelPull::stepsUp(under, 4);
        QTRY_COMPARE(refreshes, 1);
    }

    // The stored dimension is read after the first paint: a known one redraws the board, any
    // other text keeps it by status.
    void boardReadsTheStoredDimension_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("dimension");
        QTest::newRow("assignee") << "assignee" << int(KanbanDimension::byAssignee);
        QTest::newRow("owner stays by status") << "owner" << int(KanbanDimension::byStatus);
    }
    void boardReadsTheStoredDimension()
    {
        QFETCH(QString, stored);
        QFETCH(int, dimension);
        TaskGridView::Inputs inputs;
        int writes = 0;
        inputs.readDimension = [stored] { return std::optional<QString>(stored); };
        inputs.writeDimension = [&writes](const QString&) { ++writes; };
        TaskGridView board({viewsTask("a", "PENDING", {{"assignedToName", "Ann"}})}, {}, inputs);
        QCOMPARE(board.dimension(), KanbanDimension::byStatus);
        QTRY_COMPARE(int(board.dimension()), dimension);
        QCOMPARE(writes, 0);
        board.setDimension(board.dimension());
        QCOMPARE(writes, 0);
    }

    // Its own width decides: 900 the wide board, 899 the narrow one; the narrow board on the 4th
    // of 5 columns moves to the last when a filter leaves 2.
    void boardWidthAndNarrowPaging()
    {
        QList<Task> tasks;
        for (const char* tag : {"a", "b", "c", "d", "e"}) {
            tasks.append(viewsTask(tag, "PENDING", {{"effectiveTags", {tag}}}));
        }
        TaskGridView::Inputs inputs;
        inputs.readDimension = [] { return std::optional<QString>(u"tag"_s); };
        TaskGridView board(tasks, {}, inputs);
        board.show();
        board.resize(900, 600);
        QVERIFY(board.isWide());
        board.resize(899, 600);
        QVERIFY(!board.isWide());
        QTRY_COMPARE(board.dimension(), KanbanDimension::byTag);
        QCOMPARE(board.columns().size(), 5);
        board.showColumn(3);
        QCOMPARE(board.narrowIndex(), 3);
        board.setTasks(tasks.mid(0, 2), {});
        QCOMPARE(viewsColumnTitles(board), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(board.narrowIndex(), 1);
    }

    // A tab of the narrow board slides the pages to its column instead of building the board
    // anew: with motion both pages are in view on the way, with less motion the column is there
    // at once; it ends on the column chosen last, its tab marked, the pull still refreshing.
    void narrowTabSlidesToItsColumn_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("less motion") << true;
    }
    void narrowTabSlidesToItsColumn()
    {
        QFETCH(bool, reduced);
        const struct Reset {
            ~Reset() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }
        } reset;
        int refreshes = 0;
        TaskGridView::Inputs inputs;
        inputs.refresh = [&refreshes]() -> QCoro::Task<void> {
            ++refreshes;
            co_return;
        };
        TaskGridView board(
            {viewsTask("a", "PENDING"), viewsTask("b", "IN_PROGRESS"), viewsTask("c", "BLOCKED")},
            {}, inputs);
        board.resize(600, 600);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        ReducedMotion::instance().setReducedForTesting(reduced);
        const QPointer<SlidingPageStack> pages = board.narrowPages();
        QVERIFY(pages);
        const QPointer<QWidget> first = pages->currentPage();
        const auto tab = [&board](const QString& title) -> TintedChoiceChip* {
            for (auto* chip : board.findChildren<TintedChoiceChip*>()) {
                if (chip->accessibleName().startsWith(title + u", "_s)) {
                    return chip;
                }
            }
            return nullptr;
        };
        const auto choose = [&tab](const QString& title) {
            QTest::mouseClick(tab(title)->findChild<DecoratedTapSurface*>(), Qt::LeftButton);
        };
        QVERIFY(tab(u"Working on it"_s));
        choose(u"Working on it"_s);
        QCOMPARE(board.narrowIndex(), 1);
        // The same pages, not a board built anew.
        QCOMPARE(board.narrowPages(), pages.data());
        if (!reduced) {
            QVERIFY(pages->isSliding());
            QVERIFY(first && first->isVisible());
            // A second choice during the slide: the board ends there.
            choose(u"Stuck"_s);
            QCOMPARE(board.narrowPages(), pages.data());
        } else {
            choose(u"Stuck"_s);
        }
        finishAnimations(&board);
        QVERIFY(!pages->isSliding());
        QCOMPARE(board.narrowIndex(), 2);
        QCOMPARE(pages->currentIndex(), 2);
        QWidget* shown = pages->currentPage();
        QVERIFY(shown && shown->isVisible() && shown->geometry() == pages->rect());
        QVERIFY(first && !first->isVisible());
        bool titled = false;
        for (auto* label : shown->findChildren<StyledTextLabel*>()) {
            titled = titled || label->text() == u"Task c"_s;
        }
        QVERIFY(titled);
        QVERIFY(tab(u"Stuck"_s)->accessibleName().endsWith(u", shown"_s));
        QTRY_VERIFY(!board.columnViews().isEmpty());
        WheelPull::stepsUp(board.columnViews().first()->viewport(), 4);
        QTRY_COMPARE(refreshes, 1);
    }

    // The narrow board's tabs stand in one strip that scrolls sideways (by the wheel, with no
    // bar), and the strip brings the tab of the column shown into view.
    void narrowTabsScrollInOneStrip()
    {
        QList<Task> tasks;
        for (const char* tag : {"alpha tag", "bravo tag", "charlie tag", "delta tag", "echo tag",
                                "foxtrot tag", "golf tag", "hotel tag", "india tag"}) {
            tasks.append(viewsTask(tag, "PENDING", {{"effectiveTags", {tag}}}));
        }
        TaskGridView::Inputs inputs;
        inputs.readDimension = [] { return std::optional<QString>(u"tag"_s); };
        TaskGridView board(tasks, {}, inputs);
        board.resize(500, 600);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QTRY_COMPARE(board.dimension(), KanbanDimension::byTag);
        const auto strip = [&board] { return board.findChild<QScrollArea*>(u"taskBoardTabs"_s); };
        QTRY_VERIFY(strip());
        QCOMPARE(strip()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QSet<int> rows;
        const QList<TintedChoiceChip*> tabs = strip()->widget()->findChildren<TintedChoiceChip*>();
        QCOMPARE(tabs.size(), qsizetype(9));
        for (auto* tab : tabs) {
            rows.insert(tab->y());
        }
        QCOMPARE(rows.size(), 1);
        QScrollBar* sideways = strip()->horizontalScrollBar();
        QVERIFY(sideways->maximum() > 0);
        QCOMPARE(sideways->value(), 0);
        // A notch of an ordinary wheel (downward) over the strip moves it along.
        QWidget* over = strip()->viewport();
        const QPoint at(over->width() / 2, over->height() / 2);
        QWheelEvent notch(QPointF(at), QPointF(over->mapToGlobal(at)), QPoint(0, -30),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&notch);
        QApplication::instance()->notify(WheelPull::widgetUnder(over), &notch);
        QTRY_VERIFY(sideways->value() > 0);

        board.showColumn(8);
        QTRY_VERIFY(strip());
        const auto shownTab = [&] {
            for (auto* tab : strip()->widget()->findChildren<TintedChoiceChip*>()) {
                if (tab->accessibleName().endsWith(u", shown"_s)) {
                    return tab;
                }
            }
            return static_cast<TintedChoiceChip*>(nullptr);
        };
        QVERIFY(shownTab());
        QTRY_VERIFY(strip()->viewport()->rect().contains(
            QRect(shownTab()->mapTo(strip()->viewport(), QPoint()), shownTab()->size())));
    }

    // "Clear All" shows for a status or another sort, not for the direction alone; "Due Date"
    // twice flips its mark; "Apply" hands all three back.
    void sheetClearAllAndApply()
    {
        TaskFilters applied = TaskFilters::empty();
        QList<int> order;
        TaskFilterSheet sheet({.onFilters =
                                   [&](const TaskFilters& f) {
                                       applied = f;
                                       order.append(1);
                                   },
                               .onSort = [&](TaskSortOption) { order.append(2); },
                               .onDirection = [&](bool) { order.append(3); }});
        QVERIFY(!sheet.showsClearAll());
        sheet.chooseSort(TaskSortOption::dueDate);
        QVERIFY(!sheet.showsClearAll());
        QCOMPARE(sheet.sortChipText(TaskSortOption::dueDate), u"↓ Due Date"_s);
        sheet.chooseSort(TaskSortOption::dueDate);
        QCOMPARE(sheet.sortChipText(TaskSortOption::dueDate), u"↑ Due Date"_s);
        sheet.chooseSort(TaskSortOption::priority);
        QVERIFY(sheet.showsClearAll());
        sheet.clearAll();
        QVERIFY(!sheet.showsClearAll());
        sheet.toggleStatus(u"PENDING"_s);
        QVERIFY(sheet.showsClearAll());
        QCOMPARE(TaskFilterSheet::formatLabel(u"IN_PROGRESS"_s), u"In Progress"_s);
        QVERIFY(order.isEmpty());
        sheet.apply();
        QCOMPARE(order, (QList<int>{1, 2, 3}));
        QCOMPARE(applied.statuses(), QSet<QString>{u"PENDING"_s});
    }

    // Closing without "Apply" hands nothing back.
    void sheetClosedWithoutApplyChangesNothing()
    {
        int calls = 0;
        auto sheet = std::make_unique<TaskFilterSheet>(
            TaskFilterSheet::Inputs{.onFilters = [&](const TaskFilters&) { ++calls; },
                                    .onSort = [&](TaskSortOption) { ++calls; },
                                    .onDirection = [&](bool) { ++calls; }});
        sheet->toggleStatus(u"BLOCKED"_s);
        sheet->chooseDueDate(TaskDueDateFilter::today);
        sheet.reset();
        QCOMPARE(calls, 0);
    }

    void sheetMembers_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("note");
        QTest::newRow("14 show 10") << 14 << 10 << "4 more members...";
        QTest::newRow("exactly 10, no note") << 10 << 10 << "";
    }
    void sheetMembers()
    {
        QFETCH(int, members);
        QFETCH(int, rows);
        QFETCH(QString, note);
        QList<User> users;
        for (int i = 0; i < members; ++i) {
            users.append(User({.id = u"u"_s + QString::number(i),
                               .email = u"m"_s + QString::number(i) + u"@example.com"_s,
                               .name = u"Dana "_s + QString::number(i)}));
        }
        users.append(User({.id = u"mail"_s, .email = u"only@example.com"_s}));
        TaskFilterSheet sheet({.members = users});
        sheet.setMemberSearch(u"an"_s);
        QCOMPARE(sheet.memberRowLabels().size(), rows);
        QCOMPARE(sheet.moreMembersNote(), note);
        sheet.chooseMember(u"u1"_s);
        sheet.chooseAllMembers();
        QVERIFY(!sheet.workingFilters().assigneeId());
    }

    // Without a stored choice the window width picks the view; toggling stores "list".
    void pageViewByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("grid");
        QTest::newRow("900 opens the board") << 900 << true;
        QTest::newRow("899 opens the list") << 899 << false;
    }
    void pageViewByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, grid);
        serveTasks();
        auto page = makePage(width);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->isShowingGrid(), grid);
        QCOMPARE(page->board() != nullptr, grid);
        QCOMPARE(page->list() != nullptr, !grid);
        if (grid) {
            page->toggleViewMode();
            QCOMPARE(m_stored.value(u"tasks_view_mode"_s), u"list"_s);
            QVERIFY(page->list());
        }
    }

    // Without a stored choice the view follows the window the page stands in: content that came
    // while the page was not yet placed switches to the board once its wide window holds it, and a
    // window resized across the board's width switches again; a stored choice holds at any width.
    void pageViewFollowsItsWindow()
    {
        serveTasks();
        auto made = makePage(640, {}, /*windowDecides=*/true);
        TasksPage* page = made.get();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QVERIFY(page->list());
        QSignalSpy views(page, &TasksPage::viewChanged);

        const std::unique_ptr<QWidget> shown = showInWindow(std::move(made), QSize(1200, 800));
        QVERIFY(shown);
        QWidget& window = *shown;
        QTRY_VERIFY(page->board());
        QVERIFY(!page->list());
        QVERIFY(page->isShowingGrid());
        QCOMPARE(views.last().first().toBool(), true);

        window.resize(800, 800);
        QTRY_VERIFY(page->list());
        QVERIFY(!page->board());
        QCOMPARE(views.last().first().toBool(), false);

        page->toggleViewMode();
        QCOMPARE(m_stored.value(u"tasks_view_mode"_s), u"grid"_s);
        QTRY_VERIFY(page->board());
        window.resize(700, 800);
        window.layout()->activate();
        QCOMPARE(page->width(), window.width());
        QVERIFY(page->board());
        QVERIFY(!page->list());
    }

    // The bar's view toggle names and draws the view a press switches to, whichever way the
    // view changed: by the window's width without a stored choice, or by a press.
    void pageViewToggleNamesTheOtherView()
    {
        serveTasks();
        auto made = makePage(860, {}, /*windowDecides=*/true);
        TasksPage* page = made.get();
        const std::unique_ptr<QWidget> window = showInWindow(std::move(made), QSize(860, 800));
        QVERIFY(window);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QTRY_VERIFY(page->list());
        // The window is wide: the page publishes its bar to the shell's, built here.
        QWidget bar;
        TopBarIconButton* toggle = nullptr;
        for (const PageChrome::ActionFactory& factory : *PageChromeRegistry::current()->actions) {
            auto* button = qobject_cast<TopBarIconButton*>(factory ? factory(&bar) : nullptr);
            if (button && button->accessibleName().startsWith(u"Switch to"_s)) {
                toggle = button;
            }
        }
        QVERIFY(toggle);
        const auto shows = [toggle](const QString& name, const char* icon) {
            return toggle->accessibleName() == name && toggle->toolTip() == name &&
                   qstrcmp(toggle->appIcon().name, icon) == 0;
        };
        QVERIFY(shows(u"Switch to board"_s, "layout-grid"));

        window->resize(1200, 800);
        QTRY_VERIFY(page->board());
        QVERIFY(shows(u"Switch to list"_s, "list"));

        toggle->click();
        QTRY_VERIFY(page->list());
        QCOMPARE(m_stored.value(u"tasks_view_mode"_s), u"list"_s);
        QVERIFY(shows(u"Switch to board"_s, "layout-grid"));
    }

    // A pull on the page loads the tasks again and shows the board or the list again, though
    // the views of the content before are still on their way out.
    void pagePullShowsTheViewAgain_data() { pageViewByWidth_data(); }
    void pagePullShowsTheViewAgain()
    {
        QFETCH(int, width);
        QFETCH(bool, grid);
        serveTasks();
        auto page = makePage(width);
        page->resize(width, 700);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QWidget* view = grid ? static_cast<QWidget*>(page->board()) : page->list();
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        const int before = m_fixture.fake().count("GET", u"/tasks"_s);
        QWidget* under = grid ? page->board()->columnViews().first()->viewport()
                              : static_cast<QWidget*>(page->list());
        WheelPull::stepsUp(WheelPull::widgetUnder(under), 4);
        QTRY_VERIFY(m_fixture.fake().count("GET", u"/tasks"_s) > before);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QTRY_VERIFY(grid ? page->board() && page->board()->isVisible()
                         : page->list() && page->list()->isVisible());
    }

    // The summary strip and the filtered empty state; "Clear filters" keeps the sort; a page
    // filtered to nothing publishes "tasks.empty".
    void pageFiltersAndEmptyStates()
    {
        serveTasks();
        auto page = makePage(800);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        TasksController* controller = page->controller();
        controller->setFilters(
            TaskFilters::empty().copyWith({.statuses = QSet<QString>{u"PENDING"_s, u"BLOCKED"_s},
                                           .dueDateFilter = TaskDueDateFilter::today}));
        controller->setFilters(
            TaskFilters::empty().copyWith({.statuses = QSet<QString>{u"PENDING"_s, u"BLOCKED"_s}}));
        QCOMPARE(page->summaryText(), std::optional<QString>(u"Status: 2"_s));
        controller->setSortOption(TaskSortOption::alphabetical);
        controller->setFilters(TaskFilters::empty().copyWith({.tags = QSet<QString>{u"nope"_s}}));
        QVERIFY(page->emptyState());
        QVERIFY(page->clearFiltersButton());
        QCOMPARE(controller->buildScreenSnapshot().modules().first().moduleId(), u"tasks.empty"_s);
        page->clearFiltersButton()->click();
        QVERIFY(!controller->filters().hasActiveFilters());
        QCOMPARE(controller->sortOption(), TaskSortOption::alphabetical);
        QVERIFY(!page->emptyState());
        QCOMPARE(page->summaryText(), std::nullopt);
        controller->setFilters(TaskFilters::empty().copyWith({.tags = QSet<QString>{u"q3"_s}}));
        QCOMPARE(page->summaryText(), std::optional<QString>(u""_s));
    }

    // A task handed back replaces the loaded one without a request; none reloads.
    void pageTakesTheReturnedTask()
    {
        serveTasks();
        std::optional<Task> answer = viewsTask("a", "COMPLETED");
        auto page = makePage(800, [&answer](QWidget*, QString) -> QCoro::Task<std::optional<Task>> {
            co_return answer;
        });
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        const qsizetype before = m_fixture.fake().requests().size();
        TestAwait::awaitTask(page->openTaskDetail(page->controller()->tasks().first()));
        QCOMPARE(m_fixture.fake().requests().size(), before);
        QCOMPARE(page->controller()->tasks().first().status(), u"COMPLETED"_s);
        answer.reset();
        QSignalSpy changed(page->controller(), &TasksController::changed);
        TestAwait::awaitTask(page->openTaskDetail(page->controller()->tasks().first()));
        QTRY_COMPARE(m_fixture.fake().count("GET", u"/teams/members"_s), 2);
    }

    // A failed read is the error panel with "Retry", never "No tasks yet".
    void pageFailedRead()
    {
        m_fixture.fake().on("GET", u"/tasks"_s, FakeService::Reply::empty(500));
        m_fixture.fake().on("GET", u"/teams/members"_s,
                            FakeService::Reply::json(
                                ViewsJson{{"status", "success"}, {"data", ViewsJson::array()}}));
        auto page = makePage(800);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
        QCOMPARE(page->states()->errorMessage(), u"Failed to load tasks"_s);
        QVERIFY(!page->emptyState());
        bool retry = false;
        for (QAbstractButton* button : page->states()->findChildren<QAbstractButton*>()) {
            retry = retry || button->text() == u"Retry"_s;
        }
        QVERIFY(retry);
    }

    // While the tasks load the page shows five placeholder cards 100 high, 12 apart: each with
    // the brand's coloured strip at its left edge, a 16-high title bar, a 12-high line and a
    // bottom row of a 60 x 12 bar and a circle of 20; painted.
    void pageLoadingShowsFiveTaskCards()
    {
        m_fixture.fake().on(
            "GET", u"/tasks"_s,
            FakeService::Reply::json(ViewsJson{{"status", "success"}, {"data", ViewsJson::array()}})
                .withDelay(std::chrono::seconds(5)));
        m_fixture.fake().on("GET", u"/teams/members"_s,
                            FakeService::Reply::json(
                                ViewsJson{{"status", "success"}, {"data", ViewsJson::array()}}));
        auto page = makePage(800);
        page->show();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::loading);
        const QList<SkeletonBlock*> cards = SkeletonReading::blocks(page.get());
        QCOMPARE(cards.size(), 5);
        int previousBottom = -1;
        for (SkeletonBlock* card : cards) {
            QCOMPARE(card->height(), 100);
            if (previousBottom >= 0) {
                QCOMPARE(card->mapTo(page.get(), QPoint(0, 0)).y() - previousBottom, 12);
            }
            previousBottom = card->mapTo(page.get(), QPoint(0, 0)).y() + card->height();
            const QList<SkeletonShape>& shapes = card->shapes();
            QCOMPARE(shapes.size(), 6);
            QCOMPARE(shapes.at(0).placed(card->width()), QRectF(0, 0, card->width(), 100));
            QVERIFY(shapes.at(1).tint == &KeldTokens::brandSecondary);
            QCOMPARE(shapes.at(1).rect.left(), 0.0);
            QCOMPARE(shapes.at(1).rect.width(), 4.0);
            QCOMPARE(shapes.at(2).rect.height(), 16.0);
            QCOMPARE(shapes.at(3).rect.height(), 12.0);
            QCOMPARE(shapes.at(4).rect.size(), QSizeF(60, 12));
            QCOMPARE(shapes.at(5).kind, SkeletonShape::Kind::circle);
            QCOMPARE(shapes.at(5).rect.size(), QSizeF(20, 20));
        }
        QCOMPARE(SkeletonReading::firstUnpainted(page->grab().toImage(),
                                                 SkeletonReading::shapes(page.get())),
                 -1);
    }

private:
    void serveTasks()
    {
        m_fixture.fake().on("GET", u"/tasks"_s,
                            FakeService::Reply::json(ViewsJson{
                                {"status", "success"},
                                {"data",
                                 {{{"id", "a"},
                                   {"title", "Alpha"},
                                   {"status", "PENDING"},
                                   {"effectiveTags", {"q3"}}},
                                  {{"id", "b"}, {"title", "Beta"}, {"status", "BLOCKED"}}}}}));
        m_fixture.fake().on("GET", u"/teams/members"_s,
                            FakeService::Reply::json(
                                ViewsJson{{"status", "success"}, {"data", ViewsJson::array()}}));
    }

    std::unique_ptr<TasksPage>
    makePage(int width,
             std::function<QCoro::Task<std::optional<Task>>(QWidget*, QString)> openTask = {},
             bool windowDecides = false)
    {
        TasksController::Inputs inputs;
        inputs.fetchTasks = [] { return TaskService::getAllUserTasks(); };
        inputs.fetchMembers = [] { return TeamService::getTeamMembersAsUsers(); };
        inputs.updateStatus = [](QString id, QString status) {
            return TaskService::updateTaskStatus(std::move(status), std::move(id));
        };
        inputs.readPreference = [this](const QString& key) -> std::optional<QString> {
            if (!m_stored.contains(key)) {
                return std::nullopt;
            }
            return m_stored.value(key);
        };
        inputs.writePreference = [this](const QString& key, const QString& value) {
            m_stored.insert(key, value);
        };
        TasksPage::Environment environment;
        environment.controller = std::make_unique<TasksController>(std::move(inputs));
        if (!windowDecides) {
            environment.windowWidth = [width](const QWidget*) { return width; };
        }
        environment.openTask = std::move(openTask);
        auto page = std::make_unique<TasksPage>(std::move(environment));
        page->resize(width, 700);
        return page;
    }

    // A shown window of `size` that `page` fills; null when it was not exposed.
    static std::unique_ptr<QWidget> showInWindow(std::unique_ptr<TasksPage> page, QSize size)
    {
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page.release());
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            return nullptr;
        }
        return window;
    }

    DioTestSupport::Fixture m_fixture;
    QHash<QString, QString> m_stored;
};

KELD_TEST(TestTaskViews);
#include "tst_task_views.moc"
