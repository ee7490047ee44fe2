#include "support/test_registry.h"
#include "../services/event_waits.h"

#include "services/stores/preferences_store.h"
#include "state/zoom_provider.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
QString zoomKey()
{
    return QStringLiteral("desktop_zoom_v1");
}

} // namespace

class TestZoomProvider final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
        PreferencesStore::instance().remove(zoomKey());
    }

    void keysStepTheZoom_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("notifications");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("five ctrl+= from 1.0 reach 1.5 exactly")
            << 1.0 << int(Qt::Key_Equal) << ctrl << 5 << 1.5 << 5;
        QTest::newRow("ctrl+shift+plus zooms in")
            << 1.0 << int(Qt::Key_Plus) << int(ctrl | Qt::ShiftModifier) << 1 << 1.1 << 1;
        QTest::newRow("keypad plus zooms in")
            << 1.0 << int(Qt::Key_Plus) << int(ctrl | Qt::KeypadModifier) << 1 << 1.1 << 1;
        QTest::newRow("ctrl+- at 0.6 stays without notifying")
            << 0.6 << int(Qt::Key_Minus) << ctrl << 1 << 0.6 << 0;
        QTest::newRow("ctrl+= at 2.0 stays without notifying")
            << 2.0 << int(Qt::Key_Equal) << ctrl << 1 << 2.0 << 0;
        QTest::newRow("ctrl+0 from 1.3 resets") << 1.3 << int(Qt::Key_0) << ctrl << 1 << 1.0 << 1;
        QTest::newRow("ctrl+0 at 1.0 does nothing")
            << 1.0 << int(Qt::Key_0) << ctrl << 1 << 1.0 << 0;
        QTest::newRow("plain = is not taken") << 1.0 << int(Qt::Key_Equal) << 0 << 1 << 1.0 << 0;
        QTest::newRow("plain 0 is not taken") << 1.3 << int(Qt::Key_0) << 0 << 1 << 1.3 << 0;
    }

    void keysStepTheZoom()
    {
        QFETCH(double, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        QFETCH(double, expected);
        QFETCH(int, notifications);

        ZoomProvider zoom;
        zoom.setZoom(start);
        QSignalSpy changed(&zoom, &ZoomProvider::changed);
        bool handled = false;
        for (int i = 0; i < presses; ++i) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
            handled = zoom.handleKey(event);
        }
        QCOMPARE(zoom.zoom(), expected);
        QCOMPARE(changed.count(), notifications);
        QCOMPARE(handled, (modifiers & Qt::ControlModifier) != 0);
        if (notifications > 0) {
            QCOMPARE(PreferencesStore::instance().getDouble(zoomKey()), std::optional(expected));
        }
    }

    void theApplicationHookSeesKeysOfAnyWidget()
    {
        ZoomProvider zoom;
        QWidget window;
        QWidget* child = new QWidget(&window);
        QSignalSpy changed(&zoom, &ZoomProvider::changed);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(child, Qt::Key_Equal, Qt::ControlModifier);
        }
        QCOMPARE(zoom.zoom(), 1.5);
        QCOMPARE(changed.count(), 5);
        QCOMPARE(PreferencesStore::instance().getDouble(zoomKey()), std::optional(1.5));

        QTest::keyClick(child, Qt::Key_Equal);
        QCOMPARE(zoom.zoom(), 1.5);

        zoom.dispose();
        QTest::keyClick(child, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(zoom.zoom(), 1.5);
    }

    void storedZoomLoads_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("loaded");
        QTest::addColumn<double>("afterStepUp");
        QTest::newRow("above the bound loads as 2.0") << 2.5 << 2.0 << 2.0;
        QTest::newRow("0.65 loads unrounded") << 0.65 << 0.65 << 0.75;
        QTest::newRow("below the bound loads as 0.6") << 0.1 << 0.6 << 0.7;
    }

    void storedZoomLoads()
    {
        QFETCH(double, stored);
        QFETCH(double, loaded);
        QFETCH(double, afterStepUp);
        PreferencesStore::instance().setDouble(zoomKey(), stored);
        ZoomProvider zoom;
        QSignalSpy changed(&zoom, &ZoomProvider::changed);
        QCOMPARE(zoom.zoom(), loaded);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 1000);
        zoom.zoomIn();
        QCOMPARE(zoom.zoom(), afterStepUp);
    }

    void aStepBeforeTheLoadIsAnnouncedWins()
    {
        PreferencesStore::instance().setDouble(zoomKey(), 1.8);
        ZoomProvider zoom;
        QSignalSpy changed(&zoom, &ZoomProvider::changed);
        zoom.reset();
        QCOMPARE(zoom.zoom(), 1.0);
        // The load's announcement has had its turn.
        EventWaits::runQueued();
        QCOMPARE(zoom.zoom(), 1.0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(PreferencesStore::instance().getDouble(zoomKey()), std::optional(1.0));
    }

private:
    QTemporaryDir m_dir;
};

KELD_TEST(TestZoomProvider);
#include "tst_zoom_provider.moc"
