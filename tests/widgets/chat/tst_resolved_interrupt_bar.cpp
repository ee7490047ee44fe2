#include "support/test_registry.h"

#include "support/await_task.h"
#include "support/loopback_service_host.h"

#include "models/message.h"
#include "services/rest/office/projects_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "widgets/chat/resolved_entity_row.h"
#include "widgets/chat/resolved_interrupt_bar.h"
#include "widgets/chat/resolved_interrupt_navigation.h"
#include "widgets/chat/studio_open_link.h"

#include <QDateTime>
#include <QTest>

#include <nlohmann/json.hpp>

#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

Message interruptMessage(const Json& metadata, const QString& content = QStringLiteral("Done."))
{
    Message::Fields fields;
    fields.id = QStringLiteral("m1");
    fields.content = content;
    fields.messageType = QStringLiteral("interrupt");
    fields.interruptId = QStringLiteral("i1");
    fields.metadata = JsonObject(metadata);
    return Message(fields);
}

QString isoOfLocal(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime)
        .toUTC()
        .toString(Qt::ISODate);
}

QStringList detailTexts(const ResolvedInterruptBar& bar)
{
    QStringList texts;
    for (const ClampedTextLabel* label :
         bar.details()->findChildren<ClampedTextLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        texts.append(label->objectName() + QStringLiteral(": ") + label->text());
    }
    return texts;
}

// The projects as the app reads them for the studio links.
QCoro::Task<std::optional<Project>> readProject(QString projectId)
{
    const ProjectsService projects;
    std::optional<Project> project = co_await projects.getProject(std::move(projectId));
    co_return project;
}

} // namespace

class TestResolvedInterruptBar final : public QObject {
    Q_OBJECT

private:
    QStringList m_went;
    QStringList m_pushed;

private Q_SLOTS:
    void init()
    {
        m_went.clear();
        m_pushed.clear();
        ResolvedInterruptNavigation& navigation = ResolvedInterruptNavigation::current();
        navigation.go = [this](const QString& location) { m_went.append(location); };
        navigation.pushStudio = [this](const QString& location, const QString& projectId) {
            m_pushed.append(location + QStringLiteral(" project=") + projectId);
        };
        navigation.project = readProject;
    }
    void cleanup()
    {
        ResolvedInterruptNavigation::current() = ResolvedInterruptNavigation::defaults();
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("tone");
        QTest::newRow("answered") << "answered"
                                  << "Answered" << 57452 << "success";
        QTest::newRow("skipped") << "skipped"
                                 << "Skipped" << 57696 << "secondary";
        QTest::newRow("approved") << "approved"
                                  << "Approved" << 57452 << "success";
        QTest::newRow("declined") << "declined"
                                  << "Declined" << 57778 << "red";
        QTest::newRow("refined") << "refined"
                                 << "Refined" << 57849 << "secondary";
        QTest::newRow("finalized") << "finalized"
                                   << "Finalized" << 57452 << "success";
        QTest::newRow("refining") << "refining"
                                  << "Refining" << 57849 << "warning";
        QTest::newRow("expired") << "expired"
                                 << "Expired" << 57479 << "secondary";
        QTest::newRow("superseded") << "superseded"
                                    << "Overridden" << 57479 << "secondary";
        QTest::newRow("blocked") << "blocked"
                                 << "Blocked" << 57425 << "secondary";
        QTest::newRow("absent") << ""
                                << "Resolved" << 57452 << "secondary";
        QTest::newRow("unknown") << "Approved"
                                 << "Resolved" << 57452 << "secondary";
    }
    void outcomes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(int, glyph);
        QFETCH(QString, tone);
        Json metadata = {{"interruptStatus", "RESOLVED"}};
        if (!kind.isEmpty()) {
            metadata["resolutionKind"] = kind.toStdString();
        }
        ResolvedInterruptBar bar(interruptMessage(metadata), QStringLiteral("RESOLVED"));
        QCOMPARE(bar.findChild<StyledTextLabel*>(QStringLiteral("resolved-label"))->text(), label);
        QCOMPARE(bar.header()->accessibleName(), label);
        const LineIconView* icon = bar.findChild<LineIconView*>(QStringLiteral("resolved-icon"));
        QCOMPARE(int(icon->icon().codePoint), glyph);
        const QColor expected = tone == QLatin1String("success")   ? AppTheme::successClr(&bar)
                                : tone == QLatin1String("warning") ? AppTheme::warningClr(&bar)
                                : tone == QLatin1String("red")     ? QColor::fromRgba(0xFFD9534F)
                                                                   : AppTheme::txtSecondary(&bar);
        QCOMPARE(icon->color(), expected);
        QVERIFY(!bar.isExpanded());
        QVERIFY(!bar.details()->isVisible());
    }

    void formatDate_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << isoOfLocal(2026, 3, 5, 15, 7) << "5 Mar 2026 at 3:07 PM";
        QTest::newRow("midnight") << isoOfLocal(2025, 12, 31, 0, 5) << "31 Dec 2025 at 12:05 AM";
        QTest::newRow("noon") << isoOfLocal(2026, 1, 9, 12, 0) << "9 Jan 2026 at 12:00 PM";
        QTest::newRow("morning") << isoOfLocal(2026, 7, 14, 11, 59) << "14 Jul 2026 at 11:59 AM";
        QTest::newRow("not a date") << "yesterday"
                                    << "";
    }
    void formatDate()
    {
        QFETCH(QString, iso);
        QFETCH(QString, text);
        QCOMPARE(ResolvedInterruptBar::formatDate(iso), text);
    }

    void detailLines_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("line");
        const char* options = R"("payload":{"question":"Which?","kind":"multi_select","options":[
            {"value":"a","label":"Alpha"},{"value":"b","label":"Beta"}]})";
        QTest::newRow("labels, trimmed free text, confirmed")
            << QString(R"({"payloadKind":"question-card-v1","resolutionKind":"answered",
                 "resolutionPayload":{"selectedValues":["a","b"],"freeText":"  soon  ",
                 "confirmed":true},)") +
                   options + "}"
            << "Alpha • Beta — \"soon\" — Confirmed";
        QTest::newRow("unknown value unchanged, declined")
            << QString(R"({"payloadKind":"question-card-v1","resolutionKind":"answered",
                 "resolutionPayload":{"selectedValues":["a","zz"],"confirmed":false},)") +
                   options + "}"
            << "Alpha • zz — Declined";
        QTest::newRow("payload without question: raw values")
            << R"({"payloadKind":"question-card-v1","resolutionKind":"answered",
                 "resolutionPayload":{"selectedValues":["a","b"]},
                 "payload":{"kind":"multi_select","options":[{"value":"a","label":"Alpha"}]}})"
            << "a • b";
        QTest::newRow("blank free text only: no line")
            << R"({"payloadKind":"question-card-v1","resolutionKind":"answered",
                 "resolutionPayload":{"freeText":"   "}})"
            << "";
        QTest::newRow("question skipped: no line")
            << R"({"payloadKind":"question-card-v1","resolutionKind":"skipped",
                 "resolutionPayload":{"selectedValues":["a"]}})"
            << "";
        QTest::newRow("draft refining note")
            << R"({"payloadKind":"strategy-draft-v2","resolutionKind":"refining",
                 "resolutionPayload":{"refinementNote":"  more weekends "}})"
            << "\"more weekends\"";
        QTest::newRow("blank note: no line")
            << R"({"payloadKind":"strategy-draft-v1","resolutionKind":"refining",
                 "resolutionPayload":{"refinementNote":"  "}})"
            << "";
        QTest::newRow("resolution payload not a map")
            << R"({"payloadKind":"strategy-draft-v1","resolutionKind":"refining",
                 "resolutionPayload":["note"]})"
            << "";
        QTest::newRow("wrongly typed answer: no line, no error")
            << R"({"payloadKind":"question-card-v1","resolutionKind":"answered",
                 "resolutionPayload":{"freeText":5}})"
            << "";
    }
    void detailLines()
    {
        QFETCH(QString, metadata);
        QFETCH(QString, line);
        const std::optional<QString> shown =
            ResolvedInterruptBar::detailLine(JsonObject(Json::parse(metadata.toStdString())));
        QCOMPARE(shown.value_or(QString()), line);
        QCOMPARE(shown.has_value(), !line.isEmpty());
    }

    void firstGroup_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QStringList>("texts");
        const QString at = isoOfLocal(2026, 3, 5, 15, 7);
        QTest::newRow("by and time")
            << "RESOLVED"
            << QString(R"({"resolutionKind":"approved","resolvedBy":"Ana","resolvedAt":"%1"})")
                   .arg(at)
            << QStringList{"resolved-by: Approved by Ana", "resolved-at: 5 Mar 2026 at 3:07 PM"};
        QTest::newRow("expired hides by and time")
            << "EXPIRED"
            << QString(R"({"resolutionKind":"expired","resolvedBy":"Ana","resolvedAt":"%1"})")
                   .arg(at)
            << QStringList{"resolved-by: Action expired (no response)"};
        QTest::newRow("local mixed resolution starts with the time")
            << "RESOLVED" << QString(R"({"resolvedAt":"%1"})").arg(at)
            << QStringList{"resolved-at: 5 Mar 2026 at 3:07 PM"};
        QTest::newRow("unparsable time: no line")
            << "RESOLVED"
            << R"({"resolutionKind":"approved","resolvedAt":"soon"})" << QStringList{};
    }
    void firstGroup()
    {
        QFETCH(QString, status);
        QFETCH(QString, metadata);
        QFETCH(QStringList, texts);
        ResolvedInterruptBar bar(interruptMessage(Json::parse(metadata.toStdString()), QString()),
                                 status);
        QCOMPARE(detailTexts(bar), texts);
    }

    void quote_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("text") << "Created the goal." << true;
        QTest::newRow("only blanks") << "   " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("alarm clock") << "⏰ This action expired" << false;
    }
    void quote()
    {
        QFETCH(QString, content);
        QFETCH(bool, quoted);
        ResolvedInterruptBar bar(interruptMessage(Json::object(), content),
                                 QStringLiteral("RESOLVED"));
        const ClampedTextLabel* quote =
            bar.details()->findChild<ClampedTextLabel*>(QStringLiteral("resolved-quote"));
        QCOMPARE(quote != nullptr, quoted);
        if (quote) {
            QCOMPARE(quote->text(), content);
            QCOMPARE(quote->maxLines().value_or(0), 5);
        }
    }

    void entityRows_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("goals, names without ids")
            << R"({"payloadKind":"goal-proposal-v1","resolvedEntityNames":["Grow","Hire"]})" << true
            << QStringList{"Grow|Open in Goals", "Hire|Open in Goals"};
        QTest::newRow("ids without names: only the gap")
            << R"({"payloadKind":"goal-proposal-v1","resolvedEntityIds":["g1"]})" << true
            << QStringList{};
        QTest::newRow("non-text items dropped, tag")
            << R"({"payloadKind":"widget-proposal-v1","resolvedEntityNames":["Sales",4,null]})"
            << true << QStringList{"Sales|#Pinned"};
        QTest::newRow("names not a list")
            << R"({"payloadKind":"goal-proposal-v1","resolvedEntityNames":"Grow"})" << false
            << QStringList{};
        QTest::newRow("manuscript edit")
            << R"({"payloadKind":"manuscript-edit-proposal-v1","resolvedEntityNames":["Ch 1"]})"
            << true << QStringList{"Updated \"Ch 1\"|"};
        QTest::newRow("presentation shows none")
            << R"({"payloadKind":"presentation-proposal-v1","resolvedEntityNames":["Deck"]})"
            << false << QStringList{};
        QTest::newRow("unknown kind")
            << R"({"payloadKind":"goal-proposal-v9","resolvedEntityNames":["Grow"]})" << false
            << QStringList{};
        QTest::newRow("connection tag")
            << R"({"payloadKind":"connection-prerequisite-v1","resolvedEntityNames":["Shop"]})"
            << true << QStringList{"Shop|#Connected"};
    }
    void entityRows()
    {
        QFETCH(QString, metadata);
        QFETCH(bool, block);
        QFETCH(QStringList, rows);
        std::unique_ptr<QWidget> built(ResolvedInterruptBar::buildPayloadKindDetail(
            JsonObject(Json::parse(metadata.toStdString()))));
        QCOMPARE(built != nullptr, block);
        if (!built) {
            return;
        }
        QStringList shown;
        for (const ResolvedEntityRow* row : built->findChildren<ResolvedEntityRow*>()) {
            QString side;
            if (row->linkButton()) {
                side = row->linkButton()->accessibleName().section(QStringLiteral(": "), 0, 0);
            } else if (row->tag()) {
                side = QStringLiteral("#") + *row->tag();
            }
            shown.append(row->name() + QStringLiteral("|") + side);
        }
        QCOMPARE(shown, rows);
    }

    void linksNavigate()
    {
        std::unique_ptr<QWidget> built(ResolvedInterruptBar::buildPayloadKindDetail(JsonObject(
            Json::parse(R"({"payloadKind":"playbook-proposal-v1","resolvedEntityNames":["P"]})"))));
        auto* row = built->findChild<ResolvedEntityRow*>();
        built->show();
        QTest::mouseClick(row->linkButton(), Qt::LeftButton);
        QCOMPARE(m_went, QStringList{"/profile/playbooks"});
    }

    void storyProjectLinksPairIdsByPosition()
    {
        std::unique_ptr<QWidget> built(ResolvedInterruptBar::buildPayloadKindDetail(
            JsonObject(Json::parse(R"({"payloadKind":"story-project-proposal-v1",
                "resolvedEntityNames":["A","B"],"resolvedEntityIds":["p1"]})"))));
        const QList<StudioOpenLink*> links = built->findChildren<StudioOpenLink*>();
        QCOMPARE(links.size(), 2);
        QCOMPARE(links[0]->name(), QStringLiteral("A"));
        QCOMPARE(links[0]->projectId().value_or(QString()), QStringLiteral("p1"));
        QCOMPARE(links[1]->name(), QStringLiteral("B"));
        QVERIFY(!links[1]->projectId());
        built->show();
        QTest::mouseClick(links[1]->linkButton(), Qt::LeftButton);
        QCOMPARE(m_went, QStringList{"/projects"});
    }

    void studioLinkOpens_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("went");
        QTest::addColumn<QStringList>("pushed");
        QTest::newRow("manuscript opens the studio")
            << 200 << R"({"data":{"id":"p 1","name":"Saga","hasManuscript":true,
                  "manuscriptFileUploadId":"f/9"}})"
            << QStringList{} << QStringList{"/documents/manuscript/f%2F9/editor project=p 1"};
        QTest::newRow("no manuscript: projects page")
            << 200 << R"({"data":{"id":"p 1","name":"Saga","hasManuscript":false}})"
            << QStringList{"/projects"} << QStringList{};
        QTest::newRow("manuscript flag without upload id")
            << 200 << R"({"data":{"id":"p 1","name":"Saga","hasManuscript":true}})"
            << QStringList{"/projects"} << QStringList{};
        QTest::newRow("no data map")
            << 200 << R"({"data":[]})" << QStringList{"/projects"} << QStringList{};
        QTest::newRow("server error falls back")
            << 500 << R"({"message":"down"})" << QStringList{"/projects"} << QStringList{};
    }
    void studioLinkOpens()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QStringList, went);
        QFETCH(QStringList, pushed);
        LoopbackServiceHost host;
        QVERIFY(host.isListening());
        host.fake.on("GET", QStringLiteral("/projects/p%201"),
                     FakeService::Reply::json(Json::parse(body.toStdString()), status)
                         .withDelay(std::chrono::milliseconds(150)));
        StudioOpenLink link(QStringLiteral("Saga"), QStringLiteral("p 1"));
        link.show();
        QTest::mouseClick(link.linkButton(), Qt::LeftButton);
        QVERIFY(link.isOpening());
        QVERIFY(!link.linkButton()->isVisible());
        // Taps while opening are ignored.
        QTest::mouseClick(&link, Qt::LeftButton);
        QTRY_VERIFY(!link.isOpening());
        QCOMPARE(m_went, went);
        QCOMPARE(m_pushed, pushed);
        QCOMPARE(host.fake.requests().size(), 1);
        QVERIFY(link.linkButton()->isVisible());
    }

    void studioLinkNavigationFailureClearsOpening()
    {
        LoopbackServiceHost host;
        host.fake.on("GET", QStringLiteral("/projects/p1"), FakeService::Reply::empty(500));
        ResolvedInterruptNavigation::current().go = [](const QString&) {
            throw std::runtime_error("no router");
        };
        StudioOpenLink link(QStringLiteral("Saga"), QStringLiteral("p1"));
        link.show();
        bool threw = false;
        try {
            TestAwait::awaitTask(link.open());
        } catch (const std::runtime_error&) {
            threw = true;
        }
        QVERIFY(threw);
        QVERIFY(!link.isOpening());
    }

    void blankProjectIdAsksNothing()
    {
        LoopbackServiceHost host;
        const ProjectsService projects;
        QVERIFY(!TestAwait::awaitTask(projects.getProject(QStringLiteral("  "))));
        QVERIFY(host.fake.requests().isEmpty());
    }

    void studioLinkHiddenBeforeTheAnswer()
    {
        LoopbackServiceHost host;
        host.fake.on("GET", QStringLiteral("/projects/p1"),
                     FakeService::Reply::json(Json::parse(R"({"data":{"id":"p1",
                         "hasManuscript":true,"manuscriptFileUploadId":"f1"}})"))
                         .withDelay(std::chrono::milliseconds(150)));
        StudioOpenLink link(QStringLiteral("Saga"), QStringLiteral("p1"));
        link.show();
        QTest::mouseClick(link.linkButton(), Qt::LeftButton);
        link.hide();
        QTRY_VERIFY(!link.isOpening());
        QVERIFY(m_went.isEmpty());
        QVERIFY(m_pushed.isEmpty());
    }

    void keyboardToggles()
    {
        ResolvedInterruptBar bar(
            interruptMessage(Json{{"resolutionKind", "approved"}, {"resolvedBy", "Ana"}}),
            QStringLiteral("RESOLVED"));
        bar.resize(360, 120);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.header()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar.header(), Qt::Key_Space);
        QVERIFY(bar.isExpanded());
        QCOMPARE(bar.header()->accessibleDescription(), QStringLiteral("Hide details"));
        QTRY_VERIFY(bar.details()->isVisible() &&
                    bar.details()->maximumHeight() == QWIDGETSIZE_MAX);
        QTest::mouseClick(bar.header(), Qt::LeftButton);
        QVERIFY(!bar.isExpanded());
        QTRY_VERIFY(!bar.details()->isVisible());
    }
};

KELD_TEST(TestResolvedInterruptBar);
#include "tst_resolved_interrupt_bar.moc"
