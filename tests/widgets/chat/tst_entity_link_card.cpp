#include "support/skeleton_reading.h"
#include "support/test_registry.h"

#include "support/gallery_support.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"
#include "support/test_clock.h"

#include "models/contact.h"
#include "models/decision.h"
#include "models/goal.h"
#include "models/json_object.h"
#include "models/note.h"
#include "models/report_detail.h"
#include "models/strategy.h"
#include "models/task.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/kit/state_parts.h"
#include "utils/async_errors.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/entity_link_card.h"
#include "widgets/chat/link_cards/link_card_row.h"
#include "widgets/chat/link_cards/plain_hyperlink.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <memory>

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

Q_DECLARE_METATYPE(LinkKind)

namespace {

// 2026-06-15T12:00:00Z: dates of 2026 are of the current year.
constexpr qint64 kNowMicros = 1781524800LL * 1000000;

Json noteJson(const Json& changes)
{
    Json note = {{"id", "n1"},
                 {"title", "Supplier call"},
                 {"content", ""},
                 {"tags", Json::array()},
                 {"createdAt", "2026-01-02T09:00:00Z"},
                 {"updatedAt", "2026-04-09T09:00:00Z"}};
    note.update(changes);
    return note;
}

// The description of a record, "!" when it cannot be formed.
QString describe(const QString& record, const Json& json)
{
    try {
        if (record == QLatin1String("task")) {
            return EntityLinkCard::describeTask(Task::fromJson(json));
        }
        if (record == QLatin1String("goal")) {
            return EntityLinkCard::describeGoal(Goal::fromJson(json));
        }
        if (record == QLatin1String("decision")) {
            return EntityLinkCard::describeDecision(Decision::fromJson(json));
        }
        if (record == QLatin1String("note")) {
            return EntityLinkCard::describeNote(Note::fromJson(noteJson(json)));
        }
        if (record == QLatin1String("strategy")) {
            return EntityLinkCard::describeStrategy(Strategy::fromJson(json));
        }
        if (record == QLatin1String("report")) {
            return EntityLinkCard::describeReport(ReportDetail::fromJson(json));
        }
        if (record == QLatin1String("contact")) {
            return EntityLinkCard::describeContact(Contact::fromJson(json));
        }
        if (record == QLatin1String("member")) {
            const std::optional<EntityDisplay> display =
                EntityLinkCard::describeTeamMember(JsonObject(json));
            return display ? display->title + QStringLiteral(" | ") +
                                 display->subtitle.value_or(QString())
                           : QStringLiteral("none");
        }
    } catch (...) {
        return QStringLiteral("!");
    }
    return QStringLiteral("?");
}

QString text81()
{
    return QString(81, QLatin1Char('a'));
}

} // namespace

class TestEntityLinkCard final : public QObject {
    Q_OBJECT

private:
    QStringList m_pushed;

    template <typename T> static T* rowOf(const EntityLinkCard& card)
    {
        return qobject_cast<T*>(card.row());
    }

private Q_SLOTS:
    void init()
    {
        m_pushed.clear();
        auto& environment = ChatLinkEnvironment::current();
        environment.push = [this](const QString& location) { m_pushed << location; };
        environment.launch = [](const QUrl&) { return true; };
        EntityLinkCard::setFetcher({});
    }

    void cleanup() { ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults(); }

    void descriptions_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* record, const Json& json,
                            const QString& expected) {
            QTest::newRow(name) << QString::fromLatin1(record)
                                << QString::fromStdString(json.dump()) << expected;
        };
        const Json task = {{"id", "t1"}, {"title", "Ship"}};
        auto taskWith = [&](const Json& changes) {
            Json json = task;
            json.update(changes);
            return json;
        };
        row("task due this year", "task",
            taskWith({{"status", "IN_PROGRESS"}, {"dueDate", "2026-03-07"}}),
            QStringLiteral("Working on it - due 7 Mar"));
        row("task due another year", "task",
            taskWith({{"status", "IN_PROGRESS"}, {"dueDate", "2027-03-07"}}),
            QStringLiteral("Working on it - due 7 Mar 2027"));
        // The date's own fields: a late UTC time stays on its UTC day.
        row("task due in UTC", "task",
            taskWith({{"status", "completed"}, {"dueDate", "2026-12-31T23:30:00Z"}}),
            QStringLiteral("Done - due 31 Dec"));
        row("task pending", "task", taskWith({{"status", "PENDING"}}), QStringLiteral("Pending"));
        row("task blocked", "task", taskWith({{"status", "blocked"}}), QStringLiteral("Blocked"));
        row("task cancelled", "task", taskWith({{"status", "CANCELLED"}}),
            QStringLiteral("Cancelled"));
        row("task other status", "task", taskWith({{"status", "in_review"}}),
            QStringLiteral("In_review"));
        row("task empty status", "task", taskWith({{"status", ""}}), QStringLiteral("!"));
        row("goal off pace", "goal", {{"id", "g1"}, {"name", "Grow"}, {"status", "off_pace"}},
            QStringLiteral("Off pace"));
        row("goal with horizon", "goal",
            {{"id", "g1"}, {"name", "Grow"}, {"status", "achieved"}, {"horizonEnd", "2025-01-09"}},
            QStringLiteral("Achieved - by 9 Jan 2025"));
        row("rule once", "decision", {{"id", "d1"}, {"triggerCount", 1}},
            QStringLiteral("Active - triggered once"));
        row("rule three times", "decision",
            {{"id", "d1"}, {"status", "PAUSED"}, {"triggerCount", 3}},
            QStringLiteral("Paused - triggered 3 times"));
        row("rule never", "decision", {{"id", "d1"}, {"triggerCount", 0}},
            QStringLiteral("Active"));
        row("note first line", "note", {{"content", "\n   \n  Call Marta back  \nsecond"}},
            QStringLiteral("Call Marta back"));
        row("note 80", "note", {{"content", QString(80, QLatin1Char('a')).toStdString()}},
            QString(80, QLatin1Char('a')));
        row("note 81", "note", {{"content", text81().toStdString()}},
            QString(80, QLatin1Char('a')) + QStringLiteral("..."));
        row("note empty", "note", {{"content", "  \n "}}, QStringLiteral("Updated 9 Apr"));
        row("strategy draft", "strategy", {{"id", "s1"}, {"status", "pending"}},
            QStringLiteral("Draft"));
        row("strategy reached", "strategy", {{"id", "s1"}, {"status", "achieved"}},
            QStringLiteral("Reached the goal"));
        row("strategy replaced", "strategy", {{"id", "s1"}, {"status", "superseded"}},
            QStringLiteral("Replaced"));
        row("report weekly anchored", "report", {{"period", "weekly"}, {"anchorSubjectName", "X"}},
            QStringLiteral("X - Weekly"));
        row("report label wins", "report",
            {{"period", "monthly"}, {"periodLabel", "Q3 review"}, {"anchorSubjectName", ""}},
            QStringLiteral("Q3 review"));
        row("report daily reads unknown", "report", {{"period", "daily"}},
            QStringLiteral("Report"));
        row("report lifetime", "report", {{"period", "LIFETIME"}}, QStringLiteral("Lifetime"));
        row("contact title at org", "contact",
            {{"id", "c1"}, {"name", "Ana"}, {"title", "Chef"}, {"organization", "Olivo"}},
            QStringLiteral("Chef at Olivo"));
        row("contact org alone", "contact",
            {{"id", "c1"}, {"name", "Ana"}, {"title", ""}, {"organization", "Olivo"}},
            QStringLiteral("Olivo"));
        row("contact title without org", "contact",
            {{"id", "c1"}, {"name", "Ana"}, {"title", "Chef"}, {"email", "ana@olivo.es"}},
            QStringLiteral("ana@olivo.es"));
        row("contact phone", "contact",
            {{"id", "c1"}, {"name", "Ana"}, {"email", ""}, {"phone", "+34 600"}},
            QStringLiteral("+34 600"));
        row("contact description", "contact",
            {{"id", "c1"}, {"name", "Ana"}, {"description", "Met at the fair"}},
            QStringLiteral("Met at the fair"));
        row("contact bare", "contact", {{"id", "c1"}, {"name", "Ana"}}, QStringLiteral("Contact"));
        row("member first name", "member", {{"firstName", "Lena"}},
            QStringLiteral("Lena | Team member"));
        row("member role", "member",
            {{"name", "Lena Ortiz"}, {"role", "Manager"}, {"email", "l@x"}},
            QStringLiteral("Lena Ortiz | Manager"));
        row("member email", "member", {{"email", "l@x.io"}}, QStringLiteral("l@x.io | l@x.io"));
        row("member null name", "member", {{"name", nullptr}, {"firstName", 7}},
            QStringLiteral("7 | Team member"));
        row("member empty name", "member", {{"name", ""}, {"firstName", "Lena"}},
            QStringLiteral("none"));
        row("member nothing", "member", {{"role", "Chef"}}, QStringLiteral("none"));
    }

    void descriptions()
    {
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        TestClock clock(kNowMicros);
        QCOMPARE(describe(record, Json::parse(json.toStdString())), expected);
    }

    void cardsReadTheService_data()
    {
        QTest::addColumn<LinkKind>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        const auto body = [](const Json& json) { return QByteArray::fromStdString(json.dump()); };
        const auto success = [&](const Json& data) {
            return body({{"status", "success"}, {"data", data}});
        };
        QTest::newRow("task") << LinkKind::task << QStringLiteral("/tasks/t1")
                              << body({{"data",
                                        {{"id", "t1"},
                                         {"title", "Brief the Riverside team"},
                                         {"status", "IN_PROGRESS"},
                                         {"dueDate", "2026-03-07"}}}})
                              << 200 << QStringLiteral("Brief the Riverside team")
                              << QStringLiteral("Working on it - due 7 Mar");
        QTest::newRow("playbook note") << LinkKind::note << QStringLiteral("/notes/t1")
                                       << success(noteJson({{"title", ""},
                                                            {"content", "Greet within 30 seconds"},
                                                            {"tags", {"team", "playbook:sales"}}}))
                                       << 200 << QStringLiteral("Playbook")
                                       << QStringLiteral("Playbook \u00B7 Greet within 30 seconds");
        QTest::newRow("plain note")
            << LinkKind::note << QStringLiteral("/notes/t1") << success(noteJson({{"title", ""}}))
            << 200 << QStringLiteral("Note") << QStringLiteral("Updated 9 Apr");
        QTest::newRow("report by id")
            << LinkKind::report << QStringLiteral("/reports/t1")
            << body({{"id", "t1"},
                     {"title", ""},
                     {"anchorSubjectName", "Olivo"},
                     {"period", "weekly"}})
            << 200 << QStringLiteral("Olivo") << QStringLiteral("Olivo - Weekly");
        QTest::newRow("report in data")
            << LinkKind::report << QStringLiteral("/reports/t1")
            << body({{"id", 5}, {"data", {{"period", "monthly"}}}}) << 200
            << QStringLiteral("Report") << QStringLiteral("Monthly");
        QTest::newRow("contact") << LinkKind::contact << QStringLiteral("/contacts/t1")
                                 << body({{"data",
                                           {{"id", "t1"},
                                            {"name", "Ana Ruiz"},
                                            {"title", "Chef"},
                                            {"email", "ana@olivo.es"}}}})
                                 << 200 << QStringLiteral("Ana Ruiz")
                                 << QStringLiteral("ana@olivo.es");
        QTest::newRow("team member") << LinkKind::teamMember << QStringLiteral("/teams/members/t1")
                                     << success({{"firstName", "Lena"}, {"email", nullptr}}) << 200
                                     << QStringLiteral("Lena") << QStringLiteral("Team member");
        QTest::newRow("goal") << LinkKind::goal << QStringLiteral("/goals/t1")
                              << body({{"data", {{"id", "t1"}, {"name", "Fill Tuesdays"}}}}) << 200
                              << QStringLiteral("Fill Tuesdays") << QStringLiteral("Pending");
        QTest::newRow("strategy")
            << LinkKind::strategy << QStringLiteral("/strategies/t1")
            << body({{"data", {{"id", "t1"}, {"name", "Lunch push"}, {"status", "active"}}}}) << 200
            << QStringLiteral("Lunch push") << QStringLiteral("Running");
        // An empty description leaves the title to the link text.
        QTest::newRow("rule") << LinkKind::decision << QStringLiteral("/decisions/t1")
                              << success({{"id", "t1"}, {"description", ""}, {"triggerCount", 2}})
                              << 200 << QStringLiteral("the link")
                              << QStringLiteral("Active - triggered 2 times");
        // Failures: nothing found, refused, unreadable, undescribable.
        QTest::newRow("task without data") << LinkKind::task << QStringLiteral("/tasks/t1")
                                           << body({{"ok", true}}) << 200 << QString() << QString();
        QTest::newRow("task 500") << LinkKind::task << QStringLiteral("/tasks/t1")
                                  << body({{"message", "boom"}}) << 500 << QString() << QString();
        QTest::newRow("task empty status")
            << LinkKind::task << QStringLiteral("/tasks/t1")
            << body({{"data", {{"id", "t1"}, {"title", "T"}, {"status", ""}}}}) << 200 << QString()
            << QString();
        QTest::newRow("note refused")
            << LinkKind::note << QStringLiteral("/notes/t1") << body({{"status", "error"}}) << 200
            << QString() << QString();
        QTest::newRow("report shape") << LinkKind::report << QStringLiteral("/reports/t1")
                                      << body({{"id", 5}}) << 200 << QString() << QString();
        QTest::newRow("report malformed")
            << LinkKind::report << QStringLiteral("/reports/t1") << QByteArray("{\"id\": ") << 200
            << QString() << QString();
        QTest::newRow("contact 404")
            << LinkKind::contact << QStringLiteral("/contacts/t1")
            << body({{"message", "Not found"}}) << 404 << QString() << QString();
        QTest::newRow("member not success")
            << LinkKind::teamMember << QStringLiteral("/teams/members/t1")
            << body({{"status", "error"}, {"data", {{"name", "Lena"}}}}) << 200 << QString()
            << QString();
    }

    void cardsReadTheService()
    {
        QFETCH(LinkKind, kind);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        TestClock clock(kNowMicros);
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", path, Reply::bytes(body, status, "application/json"));

        EntityLinkCard card(kind, QStringLiteral("t1"), path, QStringLiteral("the link"));
        QCOMPARE(card.state(), EntityLinkCard::State::loading);
        QVERIFY(rowOf<LinkCardRow>(card));
        QTRY_VERIFY(card.state() != EntityLinkCard::State::loading);
        QCOMPARE(host.fake.count("GET", path), 1);
        if (title.isEmpty()) {
            QCOMPARE(card.state(), EntityLinkCard::State::failed);
            auto* link = rowOf<PlainHyperlink>(card);
            QVERIFY(link);
            QCOMPARE(link->label(), QStringLiteral("the link"));
            QCOMPARE(link->url(), path);
            return;
        }
        QCOMPARE(card.state(), EntityLinkCard::State::loaded);
        auto* row = rowOf<LinkCardRow>(card);
        QVERIFY(row);
        QCOMPARE(row->title(), title);
        QCOMPARE(row->subtitle(), subtitle);
        QCOMPARE(row->leadingWidget() != nullptr, true);
    }

    // While the entity loads the row holds two bars in place of its texts: 160 x 12 at the
    // title's strength, then 100 x 10 fainter, 6 apart; in the secondary text colour at 10 and
    // 6 per cent, painted so.
    void loadingRowShowsTwoTextBars()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/goals/slow"),
                     Reply::json({{"data", {{"id", "slow"}, {"name", "Slow"}}}})
                         .withDelay(std::chrono::seconds(5)));
        EntityLinkCard card(LinkKind::goal, QStringLiteral("slow"), QStringLiteral("/goals/slow"),
                            QStringLiteral("goal"));
        card.resize(400, 60);
        card.show();
        QCOMPARE(card.state(), EntityLinkCard::State::loading);
        auto* bars = SkeletonReading::blocks(&card).value(0);
        QVERIFY(bars);
        const QList<SkeletonShape>& shapes = bars->shapes();
        QCOMPARE(shapes.size(), 2);
        QCOMPARE(shapes.at(0).rect, QRectF(0, 0, 160, 12));
        QCOMPARE(shapes.at(1).rect, QRectF(0, 18, 100, 10));
        QVERIFY(!shapes.at(0).secondary && shapes.at(1).secondary);
        QImage painted(bars->size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::white);
        bars->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
        // The title bar is the stronger of the two, both over a bare ground.
        const int title = qGray(painted.pixel(80, 6));
        const int subtitle = qGray(painted.pixel(50, 23));
        QVERIFY2(title < subtitle && subtitle < 255,
                 qPrintable(QStringLiteral("%1 %2").arg(title).arg(subtitle)));
        QVERIFY(bars->width() >= 170);
        QCOMPARE(painted.pixel(166, 6), QColor(Qt::white).rgba());
    }

    void strategyAsksForItsReferences()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/strategies/s%201"),
                     Reply::json({{"data", {{"id", "s 1"}, {"name", "Lunch push"}}}}));
        EntityLinkCard card(LinkKind::strategy, QStringLiteral("s 1"),
                            QStringLiteral("/strategies/s 1"), QStringLiteral("the link"));
        QTRY_COMPARE(card.state(), EntityLinkCard::State::loaded);
        const QList<FakeService::RecordedRequest> requests = host.fake.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(
            requests.first().query.queryItemValue(QStringLiteral("expand"), QUrl::FullyDecoded),
            QStringLiteral("goals,subjects,playbooks"));
    }

    void raisedFailuresAreLogged()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/reports/r9"), Reply::json({{"id", 5}}));
        host.fake.on("GET", QStringLiteral("/tasks/t9"), Reply::json({{"message", "x"}}, 500));
        MessageCapture capture;
        {
            EntityLinkCard report(LinkKind::report, QStringLiteral("r9"),
                                  QStringLiteral("/reports/r9"), QStringLiteral("Weekly report"));
            EntityLinkCard task(LinkKind::task, QStringLiteral("t9"), QStringLiteral("/tasks/t9"),
                                QStringLiteral("Task"));
            QTRY_COMPARE(report.state(), EntityLinkCard::State::failed);
            QTRY_COMPARE(task.state(), EntityLinkCard::State::failed);
        }
        const QStringList cardLines =
            LoopbackTest::linesStartingWith(capture.lines, QStringLiteral("[EntityLinkCard]"));
        // The task service answers none after logging; only the raised report failure reaches
        // the card's own line.
        QCOMPARE(cardLines,
                 QStringList{QStringLiteral("[EntityLinkCard] fetch LinkKind.report r9 failed: "
                                            "Unexpected /reports/:id response shape")});
        QCOMPARE(LoopbackTest::linesStartingWith(
                     capture.lines, QStringLiteral("[TaskService] Failed to fetch task: "))
                     .size(),
                 1);
    }

    void loadedRowPushesTheLink()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/teams/members/u7"),
                     Reply::json({{"status", "success"}, {"data", {{"name", "Lena Ortiz"}}}}));
        EntityLinkCard card(LinkKind::teamMember, QStringLiteral("u7"),
                            QStringLiteral("/team/members/u7"), QStringLiteral("Lena"));
        card.show();
        QTRY_COMPARE(card.state(), EntityLinkCard::State::loaded);
        auto* row = rowOf<LinkCardRow>(card);
        QVERIFY(row);
        QCOMPARE(row->accessibleName(), QStringLiteral("Lena Ortiz"));
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QCOMPARE(m_pushed, QStringList{QStringLiteral("/team/members/u7")});
        row->setFocus();
        QTest::keyClick(row, Qt::Key_Space);
        QCOMPARE(m_pushed.size(), 2);
    }

    void kindsWithoutFetchFallBack_data()
    {
        QTest::addColumn<LinkKind>("kind");
        QTest::newRow("subject") << LinkKind::subject;
        QTest::newRow("input stream") << LinkKind::inputStream;
        QTest::newRow("playbook") << LinkKind::playbook;
        QTest::newRow("calendar event") << LinkKind::calendarEvent;
        QTest::newRow("broadcast") << LinkKind::broadcast;
    }

    void kindsWithoutFetchFallBack()
    {
        QFETCH(LinkKind, kind);
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        EntityLinkCard card(kind, QStringLiteral("x1"), QStringLiteral("/subjects/x1"),
                            QStringLiteral("Olivo"));
        QCOMPARE(card.state(), EntityLinkCard::State::loading);
        QTRY_COMPARE(card.state(), EntityLinkCard::State::failed);
        QVERIFY(rowOf<PlainHyperlink>(card));
        QVERIFY(host.fake.requests().isEmpty());
    }

    void removedCardChangesNothing()
    {
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/tasks/t1"),
                     Reply::json({{"data", {{"id", "t1"}, {"title", "T"}}}})
                         .withDelay(std::chrono::milliseconds(150)));
        QWidget parent;
        QPointer<EntityLinkCard> card =
            new EntityLinkCard(LinkKind::task, QStringLiteral("t1"), QStringLiteral("/tasks/t1"),
                               QStringLiteral("T"), &parent);
        QTRY_COMPARE(host.fake.requests().size(), 1);
        delete card.data();
        // The answer comes 150 ms after the request; nothing to wait on once the card is gone,
        // so the window outlasts it.
        QTest::qWait(300);
        QVERIFY(card.isNull());
        QVERIFY(parent.children().isEmpty());
    }

    void iconsByKind()
    {
        QCOMPARE(EntityLinkCard::iconFor(LinkKind::task).codePoint, char16_t(0xE06C));
        QCOMPARE(EntityLinkCard::iconFor(LinkKind::note).codePoint, char16_t(0xE575));
        QCOMPARE(EntityLinkCard::iconFor(LinkKind::subject),
                 EntityLinkCard::iconFor(LinkKind::contact));
        QCOMPARE(EntityLinkCard::iconFor(LinkKind::playbook).codePoint, char16_t(0xE0CC));
        QCOMPARE(EntityLinkCard::iconFor(LinkKind::external).codePoint, char16_t(0xE102));
    }

    void gallery_data() { Gallery::addLookRows(); }

    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        AppFonts::ensureLoaded();
        TestClock clock(kNowMicros);
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/tasks/t1"),
                     Reply::json({{"data",
                                   {{"id", "t1"},
                                    {"title", "Brief the Riverside team on the spring menu"},
                                    {"status", "IN_PROGRESS"},
                                    {"dueDate", "2026-03-07"}}}}));
        host.fake.on(
            "GET", QStringLiteral("/notes/n1"),
            Reply::json({{"status", "success"},
                         {"data", noteJson({{"title", "Opening checklist"},
                                            {"content", "Lights, music and the terrace heaters "
                                                        "before ten; count the float twice."},
                                            {"tags", {"playbook:front-of-house"}}})}}));
        host.fake.on("GET", QStringLiteral("/goals/slow"),
                     Reply::json({{"data", {{"id", "slow"}, {"name", "Slow"}}}})
                         .withDelay(std::chrono::seconds(5)));
        host.fake.on("GET", QStringLiteral("/contacts/gone"),
                     Reply::json({{"message", "Not found"}}, 404));

        Gallery::Backdrop root;
        auto* column = new QVBoxLayout(&root);
        column->setContentsMargins(int(24 * zoom), int(20 * zoom), int(24 * zoom), int(20 * zoom));
        column->setSpacing(int(6 * zoom));
        auto* task = new EntityLinkCard(LinkKind::task, QStringLiteral("t1"),
                                        QStringLiteral("/tasks/t1"), QStringLiteral("the task"));
        auto* note = new EntityLinkCard(LinkKind::note, QStringLiteral("n1"),
                                        QStringLiteral("/notes/n1"), QStringLiteral("the note"));
        auto* skeleton = new EntityLinkCard(LinkKind::goal, QStringLiteral("slow"),
                                            QStringLiteral("/goals/slow"), QStringLiteral("goal"));
        auto* fallback =
            new EntityLinkCard(LinkKind::contact, QStringLiteral("gone"),
                               QStringLiteral("/contacts/gone"), QStringLiteral("Marta Vidal"));
        for (const auto& [caption, card] :
             {std::pair{"Task", task}, std::pair{"Playbook note", note},
              std::pair{"Loading", skeleton}, std::pair{"Not found: plain link", fallback}}) {
            column->addWidget(Gallery::caption(QString::fromLatin1(caption)));
            column->addWidget(card);
        }
        column->addStretch(1);
        Gallery::applyLook(&root, dark, zoom);
        root.resize(int(520 * zoom), int(400 * zoom));
        root.show();
        QTRY_COMPARE(task->state(), EntityLinkCard::State::loaded);
        QTRY_COMPARE(note->state(), EntityLinkCard::State::loaded);
        QTRY_COMPARE(fallback->state(), EntityLinkCard::State::failed);
        QCOMPARE(skeleton->state(), EntityLinkCard::State::loading);
        const QString path = Gallery::save(
            &root, QStringLiteral("entity_link_card_") + Gallery::tag(dark, zoom), root.size());
        QVERIFY(QFileInfo::exists(path));
    }
};

KELD_TEST(TestEntityLinkCard);
#include "tst_entity_link_card.moc"
