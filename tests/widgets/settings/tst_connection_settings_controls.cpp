#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/manual_cadence_picker.h"
#include "widgets/settings/calendar_sync_section.h"
#include "widgets/settings/connection_settings_controls.h"
#include "widgets/settings/place_picker.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

using CadenceRules::CadenceUnit;
using nlohmann::ordered_json;

namespace SettingsControlsTest {

// One edit with the whole text, as a paste.
void typeInto(ElegantTextField* field, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(line, Qt::Key_Backspace);
        return;
    }
    line->insert(text);
}

ordered_json calendar(const char* id, const char* name, bool selected, bool primary = false,
                      bool canEdit = true, const char* status = nullptr)
{
    ordered_json entry{{"vendorCalendarId", id},
                       {"displayName", name},
                       {"isPrimary", primary},
                       {"canEdit", canEdit},
                       {"selected", selected}};
    if (status) {
        entry["streamStatus"] = status;
    }
    return entry;
}

FakeService::Reply calendars(ordered_json list)
{
    return FakeService::Reply::json({{"calendars", std::move(list)}});
}

QList<OperatorPlace> threePlaces()
{
    return {OperatorPlace(QStringLiteral("p1"), QStringLiteral("Baker Street"),
                          QStringLiteral("Main outlet")),
            OperatorPlace(QStringLiteral("p2"), QStringLiteral("Camden")),
            OperatorPlace(QStringLiteral("p3"), QStringLiteral("Soho"))};
}

void flipSwitch(ElegantSwitch* toggle)
{
    QVERIFY(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton);
}

void tapSurface(QWidget* widget)
{
    auto* surface = qobject_cast<InkTapSurface*>(widget);
    if (!surface) {
        surface = widget->findChild<InkTapSurface*>();
    }
    QVERIFY(surface);
    QTest::mouseClick(surface, Qt::LeftButton);
}

} // namespace SettingsControlsTest

class TestConnectionSettingsControls final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }

    void cleanup() { m_fixture.tearDown(); }

    // Only 1 to 1440 is reported; out of range shows the hint and keeps the stored value.
    void minutesInputReportsOnlyTheRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0 is not reported") << "0" << 10 << true << "0";
        QTest::newRow("1441 is not reported") << "1441" << 10 << true << "1441";
        QTest::newRow("1440 stored") << "1440" << 1440 << false << "1440";
        QTest::newRow("1 stored") << "1" << 1 << false << "1";
        QTest::newRow("cleared keeps the value") << "" << 10 << false << "";
        QTest::newRow("letters dropped") << "4a5" << 45 << false << "45";
    }

    void minutesInputReportsOnlyTheRange()
    {
        using namespace SettingsControlsTest;
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(bool, hint);
        QFETCH(QString, shown);
        TextController controller(QStringLiteral("10"));
        int minutes = 10;
        MinutesInput input(&controller, QStringLiteral("minutes"), 1, 1440,
                           [&](int value) { minutes = value; });
        input.show();
        typeInto(input.field(), typed);
        QCOMPARE(minutes, stored);
        QCOMPARE(input.rangeHint()->isVisibleTo(&input), hint);
        QCOMPARE(input.field()->text(), shown);
        QCOMPARE(controller.text(), shown);
    }

    void modeToggleSelectsAndReports_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("realtime");
        QTest::addColumn<bool>("aggregated");
        QTest::newRow("REALTIME") << "REALTIME" << true << false;
        QTest::newRow("AGGREGATED") << "AGGREGATED" << false << true;
        QTest::newRow("other selects neither") << "HOURLY" << false << false;
    }

    void modeToggleSelectsAndReports()
    {
        using namespace SettingsControlsTest;
        QFETCH(QString, mode);
        QFETCH(bool, realtime);
        QFETCH(bool, aggregated);
        QStringList reported;
        ModeToggle toggle(mode, [&](const QString& value) { reported.append(value); });
        toggle.show();
        QCOMPARE(toggle.realtimeOption()->isSelected(), realtime);
        QCOMPARE(toggle.aggregatedOption()->isSelected(), aggregated);
        tapSurface(toggle.realtimeOption()->card());
        tapSurface(toggle.aggregatedOption()->card());
        QCOMPARE(reported, (QStringList{QStringLiteral("REALTIME"), QStringLiteral("AGGREGATED")}));
    }

    void surfaceRowTapsOnlyWithAHandler()
    {
        using namespace SettingsControlsTest;
        const TrackingSurface surface{QStringLiteral("payments"), QStringLiteral("Payments"),
                                      QStringLiteral("New and failed payments"), true};
        int taps = 0;
        SurfaceRow tappable(surface, true, [&] { ++taps; });
        SurfaceRow inert(surface, false, {});
        tappable.show();
        inert.show();
        tapSurface(tappable.card());
        QCOMPARE(taps, 1);
        QVERIFY(!qobject_cast<InkTapSurface*>(inert.card())->isTappable());
        QVERIFY(tappable.isWatched());
        QVERIFY(!inert.isWatched());
    }

    // Taps hand a copy of the selection to the handler; the last place off means the whole
    // business.
    void placePickerTaps_data()
    {
        QTest::addColumn<QVariant>("selection");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QStringList>("reported");
        const QVariant none;
        QTest::newRow("first answer") << none << "p2" << QStringList{"p2"};
        QTest::newRow("adds a second place")
            << QVariant(QStringList{"p1"}) << "p3" << QStringList{"p1", "p3"};
        QTest::newRow("last place off is the whole business")
            << QVariant(QStringList{"p2"}) << "p2" << QStringList{};
        QTest::newRow("a place replaces the whole business")
            << QVariant(QStringList{}) << "p1" << QStringList{"p1"};
        QTest::newRow("whole business row")
            << QVariant(QStringList{"p1", "p2"}) << "whole-business" << QStringList{};
    }

    void placePickerTaps()
    {
        using namespace SettingsControlsTest;
        QFETCH(QVariant, selection);
        QFETCH(QString, tapped);
        QFETCH(QStringList, reported);
        std::optional<QStringList> current;
        if (selection.isValid()) {
            current = selection.toStringList();
        }
        std::optional<QStringList> got;
        PlacePicker picker(
            threePlaces(), current, [&](const QStringList& next) { got = next; }, false);
        picker.show();
        tapSurface(picker.findChild<QWidget*>(QStringLiteral("place-") + tapped));
        QCOMPARE(got, std::optional(reported));
    }

    void placePickerHighlightsAndNotes()
    {
        using SettingsControlsTest::threePlaces;
        PlacePicker unanswered(threePlaces(), std::nullopt, {}, true);
        QVERIFY(!unanswered.wholeBusinessRow()->isSelected());
        QVERIFY(!unanswered.chipFor(QStringLiteral("p1"))->isSelected());
        QVERIFY(unanswered.showsMissingNote());
        PlacePicker quiet(threePlaces(), std::nullopt, {}, false);
        QVERIFY(!quiet.showsMissingNote());
        PlacePicker two(threePlaces(), QStringList{QStringLiteral("p1"), QStringLiteral("p3")}, {},
                        true);
        QVERIFY(two.showsSeveralPlacesNote());
        QVERIFY(!two.showsMissingNote());
        QVERIFY(two.chipFor(QStringLiteral("p3"))->isSelected());
        PlacePicker one(threePlaces(), QStringList{QStringLiteral("p2")}, {}, false);
        QVERIFY(!one.showsSeveralPlacesNote());
        PlacePicker whole(threePlaces(), QStringList{}, {}, false);
        QVERIFY(whole.wholeBusinessRow()->isSelected());
        QVERIFY(!PlacePicker::shouldAsk(threePlaces().mid(0, 1)));
        QVERIFY(PlacePicker::shouldAsk(threePlaces().mid(0, 2)));
    }

    // The id is one encoded path segment; a refused calendar comes back off and its switch
    // with it.
    void calendarSectionSavesAndTakesTheReply()
    {
        using namespace SettingsControlsTest;
        const QString path = QStringLiteral("/calendar/connections/a%2Fb/calendars");
        m_fixture.fake().on(
            "GET", path,
            calendars({calendar("main", "Work", true, true), calendar("fam", "Family", false),
                       calendar("hol", "Holidays", false, false, false)}));
        m_fixture.fake().on(
            "PUT", path,
            calendars({calendar("main", "Work", true, true), calendar("fam", "Family", false),
                       calendar("hol", "Holidays", true, false, false)}));
        CalendarSyncSection section(
            std::make_unique<CalendarSyncController>(QStringLiteral("a/b")));
        section.show();
        QTRY_VERIFY_WITH_TIMEOUT(!section.isLoading(), 3000);
        QCOMPARE(section.calendars().size(), qsizetype(3));
        QVERIFY(!section.isDirty());
        QVERIFY(!section.findChild<QWidget*>(QStringLiteral("calendar-save")));
        QCOMPARE(section.statusLine(section.calendars().at(0)),
                 std::optional(QStringLiteral("Your main calendar")));
        QCOMPARE(section.statusLine(section.calendars().at(2)),
                 std::optional(QStringLiteral("You can read this one but not change it")));
        // On and off again is clean.
        flipSwitch(section.switchFor(QStringLiteral("fam")));
        QVERIFY(section.isDirty());
        flipSwitch(section.switchFor(QStringLiteral("fam")));
        QVERIFY(!section.isDirty());
        QVERIFY(!section.findChild<QWidget*>(QStringLiteral("calendar-save")));
        flipSwitch(section.switchFor(QStringLiteral("fam")));
        flipSwitch(section.switchFor(QStringLiteral("hol")));
        auto* save = section.findChild<QAbstractButton*>(QStringLiteral("calendar-save"));
        QVERIFY(save && save->isEnabled());
        save->click();
        QTRY_VERIFY_WITH_TIMEOUT(!section.isSaving(), 3000);
        const auto puts = m_fixture.fake().requestsTo("PUT", path);
        QCOMPARE(puts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(puts.first().json().dump()),
                 QStringLiteral(R"({"selectedVendorCalendarIds":["main","fam","hol"]})"));
        QCOMPARE(section.workingSelection(),
                 (QSet<QString>{QStringLiteral("main"), QStringLiteral("hol")}));
        QVERIFY(!section.switchFor(QStringLiteral("fam"))->value());
        QVERIFY(!section.isDirty());
    }

    void calendarTroubleLineAndFailures()
    {
        using namespace SettingsControlsTest;
        const QString path = QStringLiteral("/calendar/connections/c1/calendars");
        m_fixture.fake().on("GET", path,
                            QList<FakeService::Reply>{
                                FakeService::Reply::json({}, 500),
                                calendars({calendar("x", "Shared", true, false, true, "ERROR"),
                                           calendar("y", "Fresh", true)})});
        m_fixture.fake().on("PUT", path, FakeService::Reply::json({}, 500));
        CalendarSyncSection section(std::make_unique<CalendarSyncController>(QStringLiteral("c1")));
        section.show();
        QTRY_VERIFY_WITH_TIMEOUT(!section.isLoading(), 3000);
        QCOMPARE(section.error(), std::optional(QStringLiteral(
                                      "I couldn't read the calendars on this account just now.")));
        section.findChild<QAbstractButton*>(QStringLiteral("calendar-retry"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!section.isLoading() && !section.error(), 3000);
        QCOMPARE(section.statusLine(section.calendars().at(0)),
                 std::optional(QStringLiteral("I'm having trouble keeping up with this one")));
        QCOMPARE(section.statusLine(section.calendars().at(1)), std::nullopt);
        flipSwitch(section.switchFor(QStringLiteral("x")));
        QCOMPARE(section.statusLine(section.calendars().at(0)), std::nullopt);
        section.findChild<QAbstractButton*>(QStringLiteral("calendar-save"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!section.isSaving(), 3000);
        QCOMPARE(section.error(),
                 std::optional(QStringLiteral(
                     "I couldn't update which calendars I watch. Please try again.")));
        section.findChild<QAbstractButton*>(QStringLiteral("calendar-retry"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!section.isLoading() && !section.error(), 3000);
        QVERIFY(section.switchFor(QStringLiteral("x"))->value());
    }

    void cadenceRestores_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("unit");
        QTest::newRow("1440 is Every day") << 1440 << 1440 << 1440 << int(CadenceUnit::minutes);
        QTest::newRow("120 is 2 Hours") << 120 << -1 << 2 << int(CadenceUnit::hours);
        QTest::newRow("90 is 90 Minutes") << 90 << -1 << 90 << int(CadenceUnit::minutes);
        QTest::newRow("2880 is 2 Days") << 2880 << -1 << 2 << int(CadenceUnit::days);
    }

    void cadenceRestores()
    {
        QFETCH(int, minutes);
        QFETCH(int, preset);
        QFETCH(int, amount);
        QFETCH(int, unit);
        ManualCadencePicker picker(minutes, {});
        picker.show();
        QCOMPARE(picker.selectedPreset(), preset < 0 ? std::nullopt : std::optional(preset));
        QCOMPARE(picker.customAmount(), amount);
        QCOMPARE(int(picker.customUnit()), unit);
        QCOMPARE(picker.customRow()->isVisible(), preset < 0);
        QCOMPARE(picker.amountField()->text(), QString::number(amount));
        auto* chip = picker.findChild<TintedChoiceChip*>(
            preset < 0 ? QStringLiteral("cadence-preset-custom")
                       : QStringLiteral("cadence-preset-") + QString::number(preset));
        QVERIFY(chip && chip->isSelected());
    }

    // 3 Minutes is below 5: nothing; Hours then reports 180. 2 Days is above 1440: nothing; Hours
    // reports 120. A preset tapped twice reports once; a preset handed back hides the custom row.
    void cadenceReportsOnlyInBounds()
    {
        using namespace SettingsControlsTest;
        QList<int> reported;
        ManualCadencePicker picker(60, [&](int minutes) { reported.append(minutes); });
        picker.show();
        tapSurface(picker.findChild<QWidget*>(QStringLiteral("cadence-preset-custom")));
        QCOMPARE(reported, QList<int>{60});
        typeInto(picker.amountField(), QStringLiteral("3"));
        QCOMPARE(reported, QList<int>{60});
        picker.chooseUnit(CadenceUnit::hours);
        QCOMPARE(reported, (QList<int>{60, 180}));
        typeInto(picker.amountField(), QStringLiteral("2"));
        picker.chooseUnit(CadenceUnit::days);
        QCOMPARE(reported, (QList<int>{60, 180, 120}));
        picker.chooseUnit(CadenceUnit::hours);
        QCOMPARE(reported, (QList<int>{60, 180, 120, 120}));
        typeInto(picker.amountField(), QStringLiteral("0"));
        typeInto(picker.amountField(), QString());
        QCOMPARE(picker.customAmount(), 2);
        QCOMPARE(reported.size(), qsizetype(4));
        picker.setCurrentMinutes(240);
        QCOMPARE(picker.selectedPreset(), std::optional(240));
        QVERIFY(!picker.customRow()->isVisible());
        tapSurface(picker.findChild<QWidget*>(QStringLiteral("cadence-preset-240")));
        tapSurface(picker.findChild<QWidget*>(QStringLiteral("cadence-preset-15")));
        QCOMPARE(reported.last(), 15);
        QCOMPARE(reported.size(), qsizetype(5));
    }

    void gallery_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The settings controls, the cadence picker, the calendar section and the place picker.
    void gallery()
    {
        using namespace SettingsControlsTest;
        QFETCH(bool, dark);
        m_fixture.fake().on("GET", QStringLiteral("/calendar/connections/g1/calendars"),
                            calendars({calendar("w", "Work", true, true),
                                       calendar("s", "Shared team", true, false, true, "ERROR"),
                                       calendar("h", "Holidays", false, false, false)}));
        auto* page = new Gallery::Backdrop;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(32, 24, 32, 24);
        column->setSpacing(16);
        const TrackingSurface payments{QStringLiteral("payments"), QStringLiteral("Payments"),
                                       QStringLiteral("New, failed and refunded payments"), true};
        const TrackingSurface disputes{QStringLiteral("disputes"), QStringLiteral("Disputes"),
                                       QStringLiteral("When a customer disputes a charge"), false};
        column->addWidget(new SurfaceRow(payments, true, [] {}));
        column->addWidget(new SurfaceRow(disputes, false, [] {}));
        column->addWidget(new ModeToggle(QStringLiteral("AGGREGATED"), {}));
        auto* controller = new TextController(QStringLiteral("1441"), page);
        auto* minutes = new MinutesInput(controller, QStringLiteral("minutes"), 1, 1440, {});
        column->addWidget(minutes);
        auto* cadence = new ManualCadencePicker(120, {});
        column->addWidget(cadence);
        auto* section =
            new CalendarSyncSection(std::make_unique<CalendarSyncController>(QStringLiteral("g1")));
        column->addWidget(section);
        column->addWidget(new PlacePicker(
            threePlaces(), QStringList{QStringLiteral("p1"), QStringLiteral("p3")}, {}, false));
        column->addStretch(1);
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(760, 1500)));
        QVERIFY(host);
        Gallery::applyLook(host.get(), dark, 1.0);
        typeInto(minutes->field(), QStringLiteral("1441"));
        QTRY_VERIFY_WITH_TIMEOUT(!section->isLoading(), 3000);
        flipSwitch(section->switchFor(QStringLiteral("h")));
        QVERIFY(!Gallery::save(host.get(),
                               QStringLiteral("connection_settings_controls_") +
                                   Gallery::tag(dark, 1.0),
                               QSize(760, 1500))
                     .isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestConnectionSettingsControls);
#include "tst_connection_settings_controls.moc"
