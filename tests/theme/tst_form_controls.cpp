#include "support/finish_animations.h"
#include "support/painted_ink.h"
#include "support/test_registry.h"

#include "tst_form_controls_support.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/zoom_scope.h"

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {
using FormControlsTest::Stage;

QList<ElegantSelectOption> selectOptions(const QList<std::pair<int, QString>>& list)
{
    QList<ElegantSelectOption> options;
    for (const auto& [value, label] : list) {
        options.append({value, label});
    }
    return options;
}
// Whether the card-coloured thumb is painted under segment `index`: read inside its rounded
// left end, clear of the label.
bool thumbPaintedUnder(ElegantSegmentedControl* control, int index)
{
    const QColor backdrop(0x80, 0x80, 0x80);
    const QImage image = PaintedInk::painted(control, backdrop);
    const QRectF segment = control->segmentRect(index);
    const QColor pixel(image.pixel(int(segment.left()) + 6, int(segment.center().y())));
    const QColor card = AppTheme::bgCard(control);
    return std::abs(pixel.red() - card.red()) < 6 && std::abs(pixel.green() - card.green()) < 6 &&
           std::abs(pixel.blue() - card.blue()) < 6;
}
} // namespace

class TestFormControls final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void selectShowsAndMarksTheCurrentValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<bool>>("marked");
        QTest::newRow("matching value")
            << QVariant(2) << QString() << "Weekly" << QList<bool>{false, true, false};
        QTest::newRow("no match: the default placeholder, nothing marked")
            << QVariant(9) << QString() << "Select" << QList<bool>{false, false, false};
        QTest::newRow("no match: the given placeholder")
            << QVariant() << "Pick a cadence"
            << "Pick a cadence" << QList<bool>{false, false, false};
        QTest::newRow("equal values: the first label, both rows marked")
            << QVariant(3) << QString() << "Monthly" << QList<bool>{false, false, true, true};
    }

    void selectShowsAndMarksTheCurrentValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, placeholder);
        QFETCH(QString, shown);
        QFETCH(QList<bool>, marked);
        QList<std::pair<int, QString>> list{{1, "Daily"}, {2, "Weekly"}, {3, "Monthly"}};
        if (marked.size() == 4) {
            list.append({3, "Every month"});
        }
        auto* select = new ElegantSelect(selectOptions(list), value);
        if (!placeholder.isEmpty()) {
            select->setPlaceholder(placeholder);
        }
        Stage stage(select);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QCOMPARE(select->pill()->label(), shown);
        QCOMPARE(select->pill()->height(), 40);

        QTest::mouseClick(select->pill(), Qt::LeftButton);
        ElegantPopupMenu* menu = stage.menu();
        QVERIFY(menu);
        QList<bool> rows;
        for (int i = 0; i < menu->rowCount(); ++i) {
            rows.append(menu->isRowSelected(i));
        }
        QCOMPARE(rows, marked);
    }

    void selectReportsTheChoiceOnce()
    {
        auto* select = new ElegantSelect(selectOptions({{1, "Daily"}, {2, "Weekly"}}), QVariant(1));
        Stage stage(select);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QSignalSpy changed(select, &ElegantSelect::changed);
        QTest::mouseClick(select->pill(), Qt::LeftButton);
        QPointer<ElegantPopupMenu> menu = stage.menu();
        QTest::mouseClick(menu->rowWidget(1), Qt::LeftButton);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0), QVariant(2));
        // Stateless: the shown label changes only when the caller sets the value back.
        QCOMPARE(select->pill()->label(), QStringLiteral("Daily"));
        select->setValue(changed.at(0).at(0));
        QCOMPARE(select->pill()->label(), QStringLiteral("Weekly"));
        QTRY_VERIFY_WITH_TIMEOUT(!menu, 1000);
    }

    void aDisabledSelectOpensNothing()
    {
        auto* select = new ElegantSelect(selectOptions({{1, "Daily"}}), QVariant(1));
        select->setEnabled(false);
        Stage stage(select);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QTest::mouseClick(select->pill(), Qt::LeftButton);
        QVERIFY(!stage.menu());
        QVERIFY(select->openMenu().isDismissed());
        QVERIFY(select->pill()->graphicsEffect());
    }

    void dropdownWithoutTapIgnoresThePointer()
    {
        auto* pill = new ElegantDropdownButton(QStringLiteral("Sort"));
        pill->setTappable(false);
        Stage stage(pill);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QSignalSpy tapped(pill, &ElegantDropdownButton::tapped);
        QTest::mouseClick(pill, Qt::LeftButton);
        QCOMPARE(tapped.size(), 0);
        QCOMPARE(pill->focusPolicy(), Qt::NoFocus);
        QCOMPARE(pill->height(), 46);
    }

    void switchReportsTheNegation_data()
    {
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click while off reports on") << false << false;
        QTest::newRow("click while on reports off") << true << false;
        QTest::newRow("space while on reports off") << true << true;
    }

    void switchReportsTheNegation()
    {
        QFETCH(bool, value);
        QFETCH(bool, byKey);
        auto* toggle = new ElegantSwitch(value, QStringLiteral("Auto-approve"));
        Stage stage(toggle);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QSignalSpy toggled(toggle, &ElegantSwitch::toggled);
        if (byKey) {
            toggle->setFocus(Qt::TabFocusReason);
            QTest::keyClick(toggle, Qt::Key_Space);
        } else {
            // The label is part of the pressable row.
            QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(toggle->width() - 4, 20));
        }
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.at(0).at(0).toBool(), !value);
        QCOMPARE(toggle->value(), value);
    }

    void switchWithoutLabelAndDisabled()
    {
        auto* toggle = new ElegantSwitch(true);
        Stage stage(toggle);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QCOMPARE(toggle->size(), QSize(44, 40));
        QCOMPARE(toggle->trackRect(), QRectF(0, 8, 44, 24));
        toggle->setEnabled(false);
        QSignalSpy toggled(toggle, &ElegantSwitch::toggled);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggled.size(), 0);
    }

    void segmentedControl_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("tap");
        QTest::addColumn<int>("selectedIndex");
        QTest::newRow("tap another segment") << QVariant("list") << 1 << 0;
        QTest::newRow("tap the selected segment again") << QVariant("list") << 0 << 0;
        QTest::newRow("no match: no thumb, taps still report") << QVariant("grid") << 1 << -1;
    }

    void segmentedControl()
    {
        QFETCH(QVariant, value);
        QFETCH(int, tap);
        QFETCH(int, selectedIndex);
        const QString longLabel = QStringLiteral("Calendar overview");
        auto* control = new ElegantSegmentedControl(
            {{QStringLiteral("list"), QStringLiteral("List")}, {QStringLiteral("cal"), longLabel}},
            value);
        Stage stage(control);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        // The widest label decides every segment's width.
        const QFontMetricsF metrics(AppTheme::labelMedium.withWeight(600).font());
        const double width = std::ceil(metrics.horizontalAdvance(longLabel)) + 40;
        QCOMPARE(control->segmentWidth(), width);
        QCOMPARE(control->segmentRect(1).left() - control->segmentRect(0).left(), width);
        QCOMPARE(control->sizeHint().height(), 41);
        QCOMPARE(control->selectedIndex(), selectedIndex);
        QCOMPARE(control->thumbRect().isEmpty(), selectedIndex < 0);

        QSignalSpy changed(control, &ElegantSegmentedControl::changed);
        QTest::mouseClick(control, Qt::LeftButton, {},
                          control->segmentRect(tap).center().toPoint());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0), control->options().at(tap).value);
        QCOMPARE(control->selectedIndex(), selectedIndex);
    }

    void segmentedControlByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QVariant>("reported");
        QTest::newRow("right reports the next segment") << int(Qt::Key_Right) << QVariant("c");
        QTest::newRow("left reports the previous segment") << int(Qt::Key_Left) << QVariant("a");
        QTest::newRow("end reports the last segment") << int(Qt::Key_End) << QVariant("c");
    }

    void segmentedControlByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(QVariant, reported);
        auto* control = new ElegantSegmentedControl({{"a", "A"}, {"b", "B"}, {"c", "C"}}, "b");
        Stage stage(control);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        control->setFocus(Qt::TabFocusReason);
        QSignalSpy changed(control, &ElegantSegmentedControl::changed);
        QTest::keyClick(control, Qt::Key(key));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0), reported);
    }

    // A new selection: the thumb sets off from the old segment and lands under the new one, the
    // same with either timing; with less motion it lands at once.
    void segmentedControlMovesToItsSelection_data()
    {
        QTest::addColumn<bool>("quick");
        QTest::addColumn<bool>("reduced");
        for (const bool quick : {false, true}) {
            const char* timing = quick ? "quick" : "standard";
            QTest::newRow(timing) << quick << false;
            QTest::newRow(qPrintable(QString::fromLatin1(timing) + QStringLiteral(", less motion")))
                << quick << true;
        }
    }

    void segmentedControlMovesToItsSelection()
    {
        QFETCH(bool, quick);
        QFETCH(bool, reduced);
        const struct Reset {
            ~Reset() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }
        } reset;
        auto* control =
            new ElegantSegmentedControl({{QStringLiteral("a"), QStringLiteral("Daily")},
                                         {QStringLiteral("b"), QStringLiteral("Lifetime cap")}},
                                        QStringLiteral("a"));
        QVERIFY(control->timing() == ElegantSegmentedTiming::standard());
        if (quick) {
            control->setTiming(ElegantSegmentedTiming::quick());
        }
        Stage stage(control);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        QVERIFY(thumbPaintedUnder(control, 0));
        ReducedMotion::instance().setReducedForTesting(reduced);
        control->setValue(QStringLiteral("b"));
        QCOMPARE(control->selectedIndex(), 1);
        QCOMPARE(control->isMoving(), !reduced);
        QCOMPARE(thumbPaintedUnder(control, 0), !reduced);
        QCOMPARE(thumbPaintedUnder(control, 1), reduced);
        finishAnimations(control);
        QVERIFY(!control->isMoving());
        QVERIFY(!thumbPaintedUnder(control, 0));
        QVERIFY(thumbPaintedUnder(control, 1));
    }

    void anEmptySegmentedControlIsItsPadding()
    {
        auto* control = new ElegantSegmentedControl;
        Stage stage(control);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QCOMPARE(control->sizeHint(), QSize(8, 8));
        QSignalSpy changed(control, &ElegantSegmentedControl::changed);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, 4));
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Right);
        QCOMPARE(changed.size(), 0);
    }

    void textFieldBorder_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("width");
        QTest::newRow("normal") << QString() << true << false << QColor() << 0.6;
        QTest::newRow("focused: accent")
            << QString() << true << true << AppTheme::color(AppTheme::accent) << 1.0;
        QTest::newRow("error, unfocused: red")
            << "Required" << true << false << AppTheme::color(AppTheme::errorRed) << 1.0;
        QTest::newRow("error, focused: still red")
            << "Required" << true << true << AppTheme::color(AppTheme::errorRed) << 1.0;
        QTest::newRow("disabled without error: faded")
            << QString() << false << false << QColor() << 0.5;
    }

    void textFieldBorder()
    {
        QFETCH(QString, error);
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        QFETCH(QColor, color);
        QFETCH(double, width);
        auto* field = new ElegantTextField;
        field->setLabelText(QStringLiteral("Title"));
        field->setErrorText(error);
        field->setEnabled(enabled);
        field->resize(300, field->sizeHint().height());
        Stage stage(field);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        if (focused) {
            field->editor()->setFocus();
        } else {
            // The window hands its first focusable widget the focus when it activates.
            field->editor()->clearFocus();
        }
        const ElegantTextField::Border border = field->border();
        const QColor expected =
            color.isValid() ? color
                            : (enabled ? AppTheme::bdrLight(field)
                                       : AppTheme::withOpacity(AppTheme::bdrLight(field), 0.4));
        QCOMPARE(border.color, expected);
        QCOMPARE(border.width, width);
        if (!enabled) {
            QCOMPARE(field->editor()->palette().color(QPalette::Text),
                     AppTheme::txtTertiary(field));
        }
    }

    // An error under a field answers the text it was shown for: the user's next edit clears it,
    // text set from code keeps it. A field with a check keeps the error's line all along, so
    // nothing below it moves; an error set from outside takes its line while it shows.
    void textFieldErrorGoesWithTheEdit_data()
    {
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<bool>("fromValidator");
        QTest::newRow("validator, one line") << false << true;
        QTest::newRow("validator, several lines") << true << true;
        QTest::newRow("error text, one line") << false << false;
        QTest::newRow("error text, several lines") << true << false;
    }
    void textFieldErrorGoesWithTheEdit()
    {
        QFETCH(bool, multiline);
        QFETCH(bool, fromValidator);
        auto* field = new ElegantTextField;
        if (multiline) {
            field->setMinLines(3);
            field->setMaxLines(5);
        }
        int plainHeight = field->sizeHint().height();
        if (fromValidator) {
            field->setValidator([](const QString& text) {
                return text.trimmed().isEmpty() ? QStringLiteral("Please add body text")
                                                : QString();
            });
            QVERIFY(field->sizeHint().height() > plainHeight);
            plainHeight = field->sizeHint().height();
            QVERIFY(!field->validate());
            QCOMPARE(field->sizeHint().height(), plainHeight);
        } else {
            field->setErrorText(QStringLiteral("Please add body text"));
            QVERIFY(field->sizeHint().height() > plainHeight);
        }
        field->resize(300, field->sizeHint().height());
        Stage stage(field);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        // What is painted: the error's red (its line and the border) is there, then gone.
        const auto paintsErrorRed = [field] {
            const QImage image = field->grab().toImage();
            const QColor red = AppTheme::color(AppTheme::errorRed);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (std::abs(c.red() - red.red()) < 24 &&
                        std::abs(c.green() - red.green()) < 24 &&
                        std::abs(c.blue() - red.blue()) < 24) {
                        return true;
                    }
                }
            }
            return false;
        };
        QCOMPARE(field->shownError(), QStringLiteral("Please add body text"));
        QVERIFY(paintsErrorRed());
        field->setText(QStringLiteral("   "));
        QCOMPARE(field->shownError(), QStringLiteral("Please add body text"));

        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("H"));
        QCOMPARE(field->shownError(), QString());
        QCOMPARE(field->errorText(), QString());
        QCOMPARE(field->sizeHint().height(), plainHeight);
        QVERIFY(!paintsErrorRed());
    }

    void textFieldReportsEditsAndSubmits()
    {
        auto* field = new ElegantTextField;
        field->setInputFormatters(
            {[](const QString&, const QString& after) { return after.toUpper(); }});
        field->setValidator([](const QString& text) {
            return text.isEmpty() ? QStringLiteral("Required") : QString();
        });
        field->resize(300, field->sizeHint().height());
        Stage stage(field);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QVERIFY(!field->validate());
        QCOMPARE(field->shownError(), QStringLiteral("Required"));

        QSignalSpy edited(field, &ElegantTextField::textEdited);
        QSignalSpy submitted(field, &ElegantTextField::submitted);
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("ab"));
        QCOMPARE(edited.size(), 2);
        QCOMPARE(edited.last().at(0).toString(), QStringLiteral("AB"));
        QTest::keyClick(field->editor(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted.at(0).at(0).toString(), QStringLiteral("AB"));
        QVERIFY(field->validate());
        // Text set from code is not an edit.
        field->setText(QStringLiteral("x"));
        QCOMPARE(edited.size(), 2);
    }
};

KELD_TEST(TestFormControls);
#include "tst_form_controls.moc"
