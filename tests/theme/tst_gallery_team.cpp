#include "support/gallery_support.h"
#include "support/test_clock.h"
#include "support/test_registry.h"
#include "animation_clock.h"

#include "models/bound_decision_summary.h"
#include "state/team_context_view_model.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/bound_decision_row.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/team_pill.h"
#include "theme/zoom_scope.h"
#include "widgets/calendar_event_card.h"
#include "widgets/leader_card.h"
#include "widgets/task_meta_chips.h"
#include "widgets/task_status_pill.h"
#include "widgets/task_tag_chip.h"
#include "widgets/team_switch_modal.h"
#include "widgets/widget_settings_sheet.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

namespace {

SessionTeamMembership membership(const QString& id, const QString& name, const QString& email,
                                 const QString& role)
{
    return SessionTeamMembership(SessionTeamMembership::Fields{
        .leaderId = id,
        .leaderName = name,
        .leaderEmail = email,
        .role = role,
        .permissions = std::make_shared<const TeamMemberPermissions>(TeamMemberPermissions::Flags{
            .contentManagement = true, .taskView = true, .calendarView = true}),
    });
}

const QList<SessionTeamMembership> kTeams{
    membership(QStringLiteral("L1"), QStringLiteral("Tara Hill"),
               QStringLiteral("tara@hillfarms.io"), QStringLiteral("ADMIN")),
    membership(QStringLiteral("L2"), QStringLiteral("Ben Odegaard"),
               QStringLiteral("ben@odegaard-campaign.org"), QStringLiteral("MEMBER")),
    membership(QStringLiteral("L3"), QStringLiteral("Cleo Marsh"), QStringLiteral("cleo@marsh.io"),
               QStringLiteral("VIEWER")),
};

SessionContext sessionWith(const QList<SessionTeamMembership>& teams)
{
    SessionContext::Fields fields{.userId = QStringLiteral("u-1")};
    fields.teamMemberships = std::make_shared<const SessionContext::Memberships>(teams);
    return SessionContext(std::move(fields));
}

QWidget* galleryTeamLabelled(const QString& text, QWidget* item)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addWidget(item, 0, Qt::AlignLeft);
    l->addWidget(Gallery::caption(text));
    return w;
}

QHBoxLayout* row(QVBoxLayout* column, int spacing = 20)
{
    auto* r = new QHBoxLayout;
    r->setSpacing(spacing);
    column->addLayout(r);
    return r;
}

} // namespace

class TestGalleryTeam final : public QObject {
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

    void rendersEveryControl_data() { Gallery::addLookRows(); }
    void rendersEveryControl()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        TestClock clock; // 2024-01-01T00:00:00Z
        TeamContextViewModel personal;
        const auto session = sessionWith(kTeams);
        const auto source = [session] { return std::optional<SessionContext>(session); };

        auto page = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(page.get(), dark, zoom);
        auto* columns = new QHBoxLayout(page.get());
        columns->setContentsMargins(32, 28, 32, 28);
        columns->setSpacing(32);
        auto* left = new QVBoxLayout;
        left->setSpacing(14);
        columns->addLayout(left, 3);
        auto* right = new QVBoxLayout;
        right->setSpacing(14);
        columns->addLayout(right, 2);

        left->addWidget(new ElegantSectionLabel(QStringLiteral("Team pill")));
        auto* pills = row(left);
        auto* rest = new TeamPill(
            &personal, [] {}, {.compact = false, .hoverable = true}, nullptr, source);
        auto* hovered = new TeamPill(
            &personal, [] {}, {.compact = false, .hoverable = true}, nullptr, source);
        auto* focused = new TeamPill(
            &personal, [] {}, {.compact = false, .hoverable = true}, nullptr, source);
        auto* compact = new TeamPill(
            &personal, [] {}, {.compact = true, .hoverable = false}, nullptr, source);
        const auto one = sessionWith(kTeams.mid(0, 1));
        auto* single = new TeamPill(
            &personal, [] {}, {.compact = false, .hoverable = true}, nullptr,
            [one] { return std::optional<SessionContext>(one); });
        pills->addWidget(galleryTeamLabelled(QStringLiteral("desktop"), rest));
        pills->addWidget(galleryTeamLabelled(QStringLiteral("hovered"), hovered));
        pills->addWidget(galleryTeamLabelled(QStringLiteral("focused"), focused));
        pills->addStretch(1);
        // A second row: five full pills do not fit the column without squeezing their names.
        auto* morePills = row(left);
        morePills->addWidget(galleryTeamLabelled(QStringLiteral("compact"), compact));
        morePills->addWidget(galleryTeamLabelled(QStringLiteral("one team"), single));
        morePills->addStretch(1);

        left->addWidget(new ElegantSectionLabel(QStringLiteral("Leader cards")));
        auto* leaders = row(left);
        auto* leader = new LeaderCard(
            nlohmann::ordered_json{
                {"leader",
                 {{"name", "Tara Hill"},
                  {"email", "tara@hillfarms.io"},
                  {"introduction", "Runs three free-range sheds outside Ely and the weekly farm "
                                   "shop; campaigning for the county council seat in May."}}},
                {"createdAt", "2023-10-01T09:00:00Z"}},
            [] {});
        auto* plainLeader = new LeaderCard(
            nlohmann::ordered_json{{"leader", {{"name", "ben"}, {"email", "ben@odegaard.org"}}}},
            [] {});
        leader->setFixedWidth(360);
        plainLeader->setFixedWidth(300);
        leaders->addWidget(leader, 0, Qt::AlignTop);
        leaders->addWidget(plainLeader, 0, Qt::AlignTop);
        leaders->addStretch(1);

        left->addWidget(new ElegantSectionLabel(QStringLiteral("Task chips")));
        auto* chips = row(left, 10);
        chips->addWidget(new TaskStatusPill(QStringLiteral("IN_PROGRESS")));
        chips->addWidget(
            new TaskStatusPill(QStringLiteral("BLOCKED"),
                               new LineIconView(AppIcons::chevronDown, 14, [](const QWidget*) {
                                   return AppTheme::withOpacity(0xFFE53E3E, 0.7);
                               })));
        chips->addWidget(new TaskStatusPill(QStringLiteral("DONE")));
        chips->addWidget(new TaskStatusPill(QStringLiteral("CANCELLED")));
        chips->addWidget(new TaskStatusPill(QStringLiteral("ON_HOLD")));
        chips->addStretch(1);
        auto* tags = row(left, 10);
        auto* tagRow = new TaskTagChipRow({QStringLiteral("flyers"), QStringLiteral("press"),
                                           QStringLiteral("volunteers"), QStringLiteral("budget"),
                                           QStringLiteral("eggs")},
                                          3);
        tags->addWidget(tagRow);
        auto* meta = new QHBoxLayout;
        meta->setSpacing(6);
        meta->addWidget(new TaskMetaIconLabel(
            AppIcons::calendar, QStringLiteral("Due 05 Mar"),
            [](const QWidget*) { return AppTheme::color(0xFFE53E3E); }, true));
        meta->addWidget(new TaskMetaSeparator);
        meta->addWidget(new TaskMetaIconLabel(
            AppIcons::clock, QStringLiteral("No deadline"),
            [](const QWidget* w) { return AppTheme::txtTertiary(w); }, false));
        tags->addLayout(meta);
        tags->addStretch(1);

        left->addWidget(new ElegantSectionLabel(QStringLiteral("Calendar event card")));
        auto* events = row(left);
        auto* eventCard = new CalendarEventCard(TrackedEvent(TrackedEvent::Fields{
            .title = QStringLiteral("Town hall on the new bypass"),
            .description = QStringLiteral("Answer questions on the route and the noise study; "
                                          "bring the printed maps."),
            .date = Timestamp::fromMicrosSinceEpoch(
                TestClock::kDefaultStartMicros + 30LL * 3600 * 1000000, true),
            .type = EventType::Meeting}));
        auto* bareEvent = new CalendarEventCard(TrackedEvent(TrackedEvent::Fields{
            .title = QStringLiteral("Filing deadline"),
            .date = Timestamp::fromMicrosSinceEpoch(
                TestClock::kDefaultStartMicros + 9LL * 24 * 3600 * 1000000, true),
            .type = EventType::Deadline}));
        eventCard->setFixedWidth(420);
        bareEvent->setFixedWidth(340);
        events->addWidget(eventCard, 0, Qt::AlignTop);
        events->addWidget(bareEvent, 0, Qt::AlignTop);
        events->addStretch(1);

        left->addWidget(new ElegantSectionLabel(QStringLiteral("Bound decision row")));
        auto* decision = new BoundDecisionRow(
            BoundDecisionSummary(BoundDecisionSummary::Fields{
                .id = QStringLiteral("d1"),
                .summary = QStringLiteral("Reply to every new review within one working day"),
                .scope = QStringLiteral("Google reviews")}),
            [] {});
        decision->setFixedWidth(460);
        left->addWidget(decision);
        left->addStretch(1);

        right->addWidget(new ElegantSectionLabel(QStringLiteral("Team switcher")));
        auto* modal = new TeamSwitchModal(kTeams, &personal);
        modal->setFixedSize(420, 560);
        auto* modalBox = new Gallery::Backdrop;
        auto* modalLayout = new QVBoxLayout(modalBox);
        modalLayout->setContentsMargins(0, 0, 0, 0);
        modalLayout->addWidget(modal);
        right->addWidget(modalBox, 0, Qt::AlignLeft);

        right->addWidget(new ElegantSectionLabel(QStringLiteral("Card settings")));
        auto* settings = new WidgetSettingsSheet(
            {.widgetInstanceId = QStringLiteral("w-1"),
             .synthesisFocus = QStringLiteral("Spikes in mortality, anything off-trend at peak "
                                              "hour"),
             .actionPolicy = std::nullopt,
             .subject =
                 WidgetSettingsSheet::Subject{QStringLiteral("s-1"), QStringLiteral("Shed 4")}});
        settings->setFixedWidth(480);
        right->addWidget(settings, 0, Qt::AlignLeft);
        right->addStretch(1);

        page->resize(int(1640 * zoom), int(1400 * zoom));
        page->show();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        hovered->setHoveredForTest(true);
        focused->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();

        const QString path = Gallery::save(
            page.get(), QStringLiteral("team_") + Gallery::tag(dark, zoom), page->size());
        QVERIFY(QFileInfo(path).size() > 0);

        // Measures from the Parts at this zoom.
        const auto px = [zoom](double v) { return int(std::lround(v * zoom)); };
        QCOMPARE(compact->labelText(), QString());
        QVERIFY(rest->showsChevron());
        QVERIFY(!single->showsChevron());
        QCOMPARE(rest->height(), rest->sizeHint().height());
        // With room to spare the name is shown whole.
        QCOMPARE(rest->width(), rest->sizeHint().width());
        QVERIFY(std::abs(rest->height() - px(6 + 6 + 14 * 1.4)) <= 2);
        QCOMPARE(modal->shownLeaderIds(), (QStringList{"L1", "L2", "L3"}));
        QCOMPARE(settings->counterText(settings->focusEditor()), QStringLiteral("52/500"));
    }
};

KELD_TEST(TestGalleryTeam);
#include "tst_gallery_team.moc"
