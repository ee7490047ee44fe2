#include "support/test_registry.h"

#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/edit_message_button.h"
#include "widgets/chat/scroll_to_bottom_button.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWindow>

class TestTranscriptControls final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hiddenScrollButtonLetsTapsThrough();
    void shownScrollButtonTaps();
    void editButtonTaps();
    void copyShowsCopiedUntilAfterTheLastPress();
};

void TestTranscriptControls::hiddenScrollButtonLetsTapsThrough()
{
    QWidget page;
    page.resize(200, 200);
    int below = 0;
    int taps = 0;
    struct Below : QWidget {
        int* count;
        explicit Below(int* c, QWidget* parent)
            : QWidget(parent)
            , count(c)
        {
        }
        void mousePressEvent(QMouseEvent*) override { ++*count; }
    };
    auto* under = new Below(&below, &page);
    under->setGeometry(page.rect());
    auto* button = new ScrollToBottomButton([&taps] { ++taps; }, &page);
    button->setGeometry(76, 76, 48, 48);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Through the window, so the click goes to whatever lies under the pointer.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(taps, 0);
    QCOMPARE(below, 1);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

void TestTranscriptControls::shownScrollButtonTaps()
{
    int taps = 0;
    ScrollToBottomButton button([&taps] { ++taps; });
    button.resize(button.sizeHint());
    button.setShown(true);
    button.show();
    QTRY_COMPARE_WITH_TIMEOUT(button.opacity(), 1.0, 1000);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(taps, 2);
    button.setShown(false);
    QTRY_COMPARE_WITH_TIMEOUT(button.opacity(), 0.0, 1000);
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(taps, 2);
}

void TestTranscriptControls::editButtonTaps()
{
    int taps = 0;
    EditMessageButton edit([&taps] { ++taps; });
    QCOMPARE(edit.tooltipText(), QStringLiteral("Edit"));
    QCOMPARE(edit.accessibleName(), QStringLiteral("Edit"));
    edit.show();
    QTest::mouseClick(&edit, Qt::LeftButton);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(taps, 2);
}

void TestTranscriptControls::copyShowsCopiedUntilAfterTheLastPress()
{
    CopyMessageButton copy(QStringLiteral("Menu prices rose 4%"));
    QCOMPARE(copy.tooltipText(), QStringLiteral("Copy message"));
    copy.show();
    QTest::mouseClick(&copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Menu prices rose 4%"));
    QVERIFY(copy.isCopied());
    QCOMPARE(copy.tooltipText(), QStringLiteral("Copied"));
    // What is checked is the button's own reset timer restarting on the second press: it runs on
    // real time and cannot be driven from here, so the two waits stay.
    QTest::qWait(1000);
    QTest::mouseClick(&copy, Qt::LeftButton);
    // 1.2 s after the second press (2.2 s after the first) it still shows the check.
    QTest::qWait(1200);
    QVERIFY(copy.isCopied());
    QTRY_VERIFY_WITH_TIMEOUT(!copy.isCopied(), 1000);
    QCOMPARE(copy.tooltipText(), QStringLiteral("Copy message"));
}

KELD_TEST(TestTranscriptControls);
#include "tst_transcript_controls.moc"
