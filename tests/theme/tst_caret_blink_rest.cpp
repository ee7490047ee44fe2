#include "support/test_registry.h"
#include "tst_form_controls_support.h"

#include "theme/ui/caret_blink_rest.h"
#include "theme/ui/elegant/elegant_text_field.h"

#include <QApplication>
#include <QImage>
#include <QTest>

// A focused field's caret blinks while the user types and rests, drawn and steady, once the
// keyboard has been left alone; the next key brings the blinking back.
class TestCaretBlinkRest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QApplication::setCursorFlashTime(m_flashTime); }

    void caretRestsSteadyAndWakesOnAKey()
    {
        // Longer than a blink (half of the flash time), so the caret blinks off once while awake.
        constexpr int kRestMs = 2000;
        QApplication::setCursorFlashTime(1000);
        auto* field = new ElegantTextField;
        field->setText(QStringLiteral("alex@example.com"));
        field->resize(300, field->sizeHint().height());
        FormControlsTest::Stage stage(field);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        field->editor()->clearFocus();
        QTest::qWait(50);
        const QImage unfocused = field->editor()->grab().toImage();

        CaretBlinkRest rest(kRestMs, nullptr);
        qApp->installEventFilter(&rest);
        field->editor()->setFocus();
        QVERIFY(field->editor()->hasFocus());
        QVERIFY(!rest.resting());

        // At rest: no flash time, and the caret stays drawn across what was a blink.
        QTRY_VERIFY_WITH_TIMEOUT(rest.resting(), 5000);
        QCOMPARE(QApplication::cursorFlashTime(), 0);
        QTest::qWait(50);
        const QImage resting = field->editor()->grab().toImage();
        QVERIFY2(resting != unfocused, "the resting caret is drawn");
        QTest::qWait(700);
        QCOMPARE(field->editor()->grab().toImage(), resting);

        // A key wakes it: the platform's flash time is back and the caret blinks off again.
        QTest::keyClick(field->editor(), Qt::Key_End);
        QVERIFY(!rest.resting());
        QCOMPARE(QApplication::cursorFlashTime(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(field->editor()->grab().toImage() == unfocused, kRestMs);
        // And rests once more when left alone.
        QTRY_VERIFY_WITH_TIMEOUT(rest.resting(), 5000);
        qApp->removeEventFilter(&rest);
    }

private:
    int m_flashTime = QApplication::cursorFlashTime();
};

KELD_TEST(TestCaretBlinkRest);

#include "tst_caret_blink_rest.moc"
