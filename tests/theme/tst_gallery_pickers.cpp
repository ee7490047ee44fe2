#include "support/test_registry.h"
#include "animation_clock.h"

#include "support/gallery_support.h"
#include "support/test_clock.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/elegant/setup_walkthrough/copyable_code_block.h"
#include "theme/ui/elegant/setup_walkthrough/surface_verdict_row.h"
#include "theme/ui/elegant/setup_walkthrough/tracking_surface_tile.h"
#include "theme/ui/elegant/setup_walkthrough/walkthrough_step.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/elegant_date_picker_panel.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/elegant_picker_list.h"
#include "theme/ui/elegant_picker_surface.h"
#include "theme/ui/morvesta_card.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "widgets/playbook_chapters_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {
// 15 March 2026, 14:30 local.
const QDateTime kNow(QDate(2026, 3, 15), QTime(14, 30));

TrackedEvent event(int day, EventType type)
{
    TrackedEvent::Fields f;
    f.id = QString::number(day) + QString::number(int(type));
    f.date = Timestamp::fromQDateTime(QDateTime(QDate(2026, 3, day), QTime(10, 0)));
    f.type = type;
    return TrackedEvent(f);
}

QList<TrackedEvent> marchEvents()
{
    QList<TrackedEvent> events{event(3, EventType::Deadline), event(3, EventType::Meeting),
                               event(9, EventType::Milestone), event(20, EventType::ContentPost),
                               event(20, EventType::Reminder)};
    for (EventType type : {EventType::Event, EventType::Deadline, EventType::Automation,
                           EventType::TaskDue, EventType::Religious}) {
        events.append(event(12, type));
    }
    events.append(event(15, EventType::Meeting));
    return events;
}

} // namespace

class TestGalleryPickers final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase()
    {
        m_animations.take();
        AppFonts::ensureLoaded();
    }
    void cleanupTestCase() { m_animations.release(); }

    void looks_data() { Gallery::addLookRows(); }

    void calendars_data() { looks_data(); }

    void calendars()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        TestClock clock(kNow.toMSecsSinceEpoch() * 1000);
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, zoom);
        auto* grid = new QGridLayout(&root);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(12);
        auto* days =
            new ElegantCalendarWidget(QDateTime(QDate(2026, 3, 20), QTime(0, 0)), marchEvents());
        days->setFirstDate(QDate(2026, 3, 5));
        auto* months = new ElegantCalendarWidget(kNow, {});
        months->setLastDate(QDate(2026, 9, 30));
        auto* years = new ElegantCalendarWidget(kNow, {});
        years->setFirstDate(QDate(2019, 1, 1));
        grid->addWidget(
            Gallery::caption(QStringLiteral("days: events, selected 20, today 15, before 5 "
                                            "faded, hovered 11, focused 24")),
            0, 0);
        grid->addWidget(days, 1, 0, Qt::AlignTop);
        grid->addWidget(
            Gallery::caption(QStringLiteral("months: after September faded, hovered Feb")), 0, 1);
        grid->addWidget(months, 1, 1, Qt::AlignTop);
        grid->addWidget(Gallery::caption(QStringLiteral("years: before 2019 faded")), 0, 2);
        grid->addWidget(years, 1, 2, Qt::AlignTop);
        grid->setRowStretch(2, 1);
        const QSize size = QSize(1240, 600) * zoom;
        root.resize(size);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTest::mouseClick(months->titleButton(), Qt::LeftButton);
        QTest::mouseClick(years->titleButton(), Qt::LeftButton);
        QTest::mouseClick(years->titleButton(), Qt::LeftButton);
        QCOMPARE(years->headerPrimary(), QStringLiteral("2016 – 2027"));
        Gallery::hover(days->dayCell(11));
        Gallery::hover(months->pickCell(1));
        days->dayCell(24)->setFocus(Qt::TabFocusReason);
        // Measures: a header button is 36 square, a day cell 1.4 times as wide as high.
        QCOMPARE(days->previousButton()->size(), QSize(36, 36) * zoom);
        const QSize cell = days->dayCell(1)->size();
        QVERIFY(qAbs(cell.width() / 1.4 - cell.height()) <= 1.0);
        const QString path = Gallery::save(
            &root, QStringLiteral("calendar_pickers_") + Gallery::tag(dark, zoom), size);
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void pickerDialogs_data() { looks_data(); }

    void pickerDialogs()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        TestClock clock(kNow.toMSecsSinceEpoch() * 1000);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new Gallery::Backdrop;
        auto* pageColumn = new QVBoxLayout(page);
        pageColumn->addWidget(new StyledTextLabel(QStringLiteral("Watch plan"),
                                                  AppTheme::displaySmall, &AppTheme::txtPrimary));
        pageColumn->addStretch(1);
        host->setPage(page);
        Gallery::applyLook(&window, dark, zoom);
        const QSize size = QSize(900, 640) * zoom;
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto list = showElegantPicker<QString>(
            host, QStringLiteral("Europe/Berlin"),
            {{QStringLiteral("America/Los_Angeles"), QStringLiteral("Pacific Time (Los Angeles)")},
             {QStringLiteral("America/New_York"), QStringLiteral("Eastern Time (New York)")},
             {QStringLiteral("Europe/London"), QStringLiteral("London")},
             {QStringLiteral("Europe/Berlin"), QStringLiteral("Berlin")},
             {QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo")}},
            QStringLiteral("Time zone"));
        auto* surface = qobject_cast<ElegantPickerSurface*>(
            host->topEntry(OverlayHost::Layer::sheet)->content());
        QVERIFY(surface);
        auto* rows = qobject_cast<ElegantPickerList*>(surface->content());
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 1000);
        Gallery::hover(rows->row(1));
        QCOMPARE(surface->cardRect().width(), qRound(420 * zoom));
        QString path =
            Gallery::save(&window, QStringLiteral("picker_list_") + Gallery::tag(dark, zoom), size);
        QVERIFY(QFileInfo(path).size() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(list.isReady(), 1000);

        auto date = showElegantDatePicker(host, kNow.addDays(-365), kNow.addDays(1825),
                                          QDateTime(QDate(2026, 3, 20), QTime(9, 0)), [] {});
        surface = qobject_cast<ElegantPickerSurface*>(
            host->topEntry(OverlayHost::Layer::sheet)->content());
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 1000);
        auto* panel = qobject_cast<ElegantDatePickerPanel*>(surface->content());
        Gallery::hover(panel->cancelButton());
        QCOMPARE(surface->cardRect().width(), qRound(380 * zoom));
        path =
            Gallery::save(&window, QStringLiteral("picker_date_") + Gallery::tag(dark, zoom), size);
        QVERIFY(QFileInfo(path).size() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(date.isReady(), 1000);
    }

    void surfaces_data() { looks_data(); }

    void surfaces()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, zoom);
        auto* grid = new QGridLayout(&root);
        grid->setContentsMargins(20, 20, 20, 20);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(8);

        // Column 0: accordions.
        auto* column0 = new QVBoxLayout;
        column0->setSpacing(10);
        const auto label = [](const QString& text) {
            return new StyledTextLabel(text, AppTheme::headlineSmall, &AppTheme::txtPrimary);
        };
        const auto body = [](const QString& text) {
            return new StyledTextLabel(text, AppTheme::bodyMedium, &AppTheme::txtSecondary);
        };
        column0->addWidget(
            Gallery::caption(QStringLiteral("accordion: collapsed / expanded / leading, "
                                            "trailing, focused / accent")));
        column0->addWidget(new ElegantAccordion(label(QStringLiteral("Never auto-send")),
                                                body(QStringLiteral("Hidden body"))));
        ElegantAccordion::Options open;
        open.initiallyExpanded = true;
        column0->addWidget(new ElegantAccordion(
            label(QStringLiteral("Decision rationale")),
            body(QStringLiteral("Three signals agree: engagement is up 18 % week on week, the "
                                "competitor paused spend and the audience is awake.")),
            open));
        ElegantAccordion::Options rich;
        rich.leading = AppIcons::lightbulb;
        rich.trailing = new StyledTextLabel(QStringLiteral("3 items"), AppTheme::labelSmall,
                                            &AppTheme::txtSecondary);
        rich.headerPadding = QMarginsF(12, 8, 12, 8);
        auto* focused = new ElegantAccordion(label(QStringLiteral("How-tos")),
                                             body(QStringLiteral("Body")), rich);
        column0->addWidget(focused);
        ElegantAccordion::Options accent;
        accent.accentColor = AppTheme::color(AppTheme::brandSecondary);
        auto* hovered = new ElegantAccordion(label(QStringLiteral("Accent, hovered")),
                                             body(QStringLiteral("Body")), accent);
        column0->addWidget(hovered);
        column0->addWidget(Gallery::caption(QStringLiteral("playbook chapters")));
        column0->addWidget(new PlaybookChaptersView(QStringLiteral(
            "# Launch playbook\nKeep the tone **warm** and concrete.\n## Voice\n- Short "
            "sentences\n- One idea per post\n## Timing\nPost before 9 am.")));
        column0->addStretch(1);
        grid->addLayout(column0, 0, 0);

        // Column 1: walkthrough, tiles, verdicts.
        auto* column1 = new QVBoxLayout;
        column1->setSpacing(0);
        column1->addWidget(
            Gallery::caption(QStringLiteral("walkthrough steps, code block (copied)")));
        column1->addSpacing(8);
        WalkthroughStep::Content one;
        one.number = 1;
        one.title = QStringLiteral("Open the cloud console");
        one.location = QStringLiteral("IAM → Roles → Create role");
        one.description = QStringLiteral("Sign in with an account that can create roles.");
        column1->addWidget(new WalkthroughStep(one));
        WalkthroughStep::Content two;
        two.number = 2;
        two.title = QStringLiteral("Attach the policy");
        two.description = QStringLiteral("Paste the policy below into the JSON editor.");
        two.note = QStringLiteral("Only the permissions you ticked are included.");
        auto* code = new CopyableCodeBlock(
            QStringLiteral("{\n  \"Version\": \"2012-10-17\",\n  \"Statement\": [{ \"Effect\": "
                           "\"Allow\", \"Action\": [\"ce:GetCostAndUsage\"], \"Resource\": "
                           "\"*\" }]\n}"),
            QStringLiteral("Permission policy for what you ticked"));
        two.codeBlock = code;
        column1->addWidget(new WalkthroughStep(two));
        WalkthroughStep::Content three;
        three.number = 3;
        three.title = QStringLiteral("Paste the role address");
        three.description = QStringLiteral("Come back here and paste it.");
        three.isLast = true;
        column1->addWidget(new WalkthroughStep(three));
        column1->addSpacing(12);
        column1->addWidget(
            Gallery::caption(QStringLiteral("tracking tiles: selected / not / hovered")));
        column1->addSpacing(8);
        column1->addWidget(new TrackingSurfaceTile(
            QStringLiteral("Cost anomalies"), QStringLiteral("Daily spend against the forecast"),
            true, [] {}, {QStringLiteral("3 accounts"), QString()},
            QStringLiteral("Checked daily")));
        auto* plainTile = new TrackingSurfaceTile(
            QStringLiteral("Budget alerts"), QStringLiteral("When a budget passes 80 %"), false,
            [] {}, {}, QStringLiteral("Hourly"));
        column1->addWidget(plainTile);
        column1->addSpacing(4);
        column1->addWidget(new SurfaceVerdictRow(QStringLiteral("Cost explorer"),
                                                 SurfaceVerdictStatus::passed,
                                                 QStringLiteral("Read access confirmed")));
        column1->addWidget(new SurfaceVerdictRow(QStringLiteral("Budgets"),
                                                 SurfaceVerdictStatus::failed,
                                                 QStringLiteral("The role lacks budgets:View")));
        column1->addWidget(Gallery::caption(QStringLiteral("profile card: 4 actions (overflow)")));
        column1->addSpacing(8);
        DesignSystem::MorvestaCard::Content card;
        auto* avatar = new QLabel;
        avatar->setFixedSize(QSize(44, 44) * zoom);
        avatar->setStyleSheet(
            QStringLiteral("background: #3D4A94; border-radius: %1px;").arg(22 * zoom));
        card.leading = avatar;
        card.title = QStringLiteral("Quobel Studio");
        card.subtitle = QStringLiteral("@quobel · 12.4k followers");
        card.description = QStringLiteral("Design studio sharing process notes, launches and the "
                                          "occasional behind-the-scenes thread.");
        for (const QString& name : {QStringLiteral("Open"), QStringLiteral("Refresh"),
                                    QStringLiteral("Disconnect"), QStringLiteral("Export")}) {
            auto* action = new TextActionButton(name, AppTheme::labelMedium.withWeight(600),
                                                &AppTheme::txtSecondary, [] {});
            action->setAccessibleName(name);
            card.actions.append(action);
        }
        column1->addWidget(new DesignSystem::MorvestaCard(card));
        column1->addStretch(1);
        grid->addLayout(column1, 0, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);

        const QSize size = QSize(1100, 1180) * zoom;
        root.resize(size);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        focused->headerArea()->setFocus(Qt::TabFocusReason);
        Gallery::hover(hovered->headerArea());
        Gallery::hover(plainTile->card());
        QTest::mouseClick(code->copyButton(), Qt::LeftButton);
        QCOMPARE(code->buttonLabel(), QStringLiteral("Copied"));
        // Measures: the code box stays within 260, the step badge is 28.
        QVERIFY(code->codeBox()->height() <= qRound(260 * zoom));
        const QString path =
            Gallery::save(&root, QStringLiteral("surfaces_ii_") + Gallery::tag(dark, zoom), size);
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

KELD_TEST(TestGalleryPickers);
#include "tst_gallery_pickers.moc"
