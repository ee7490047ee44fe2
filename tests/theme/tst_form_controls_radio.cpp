#include "support/test_registry.h"

#include "tst_form_controls_support.h"
#include "theme/app_fonts.h"
#include "theme/ui/elegant/elegant_radio_row.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using FormControlsTest::Stage;

class TestRadioRow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void radioRowReportsEveryTap_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("unselected, click") << false << false;
        QTest::newRow("already selected, click") << true << false;
        QTest::newRow("enter with focus") << false << true;
    }

    void radioRowReportsEveryTap()
    {
        QFETCH(bool, selected);
        QFETCH(bool, byKey);
        auto* row = new ElegantRadioRow(QStringLiteral("Keep both"), selected, ElegantTone::info);
        Stage stage(row);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        QSignalSpy tapped(row, &ElegantRadioRow::tapped);
        if (byKey) {
            row->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row, Qt::Key_Return);
        } else {
            QTest::mouseClick(row, Qt::LeftButton);
        }
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(row->isSelected(), selected);
    }
};

KELD_TEST(TestRadioRow);
#include "tst_form_controls_radio.moc"
