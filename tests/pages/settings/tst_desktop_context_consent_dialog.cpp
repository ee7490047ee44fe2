#include "support/test_registry.h"

#include "services/stores/preferences_store.h"
#include "support/await_task.h"
#include "support/overlay_window.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/overlay_host.h"
#include "utils/modal_presence.h"
#include "widgets/desktop_context/desktop_context_consent_dialog.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

enum class Step { next, back, notNow, barrier };

} // namespace

class TestDesktopContextConsentDialog final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        m_host.reset(openOverlayWindow(new QWidget, QSize(1000, 760)));
        QVERIFY(m_host);
    }

    void cleanup()
    {
        m_host.reset();
        m_dir.reset();
    }

    // Only "Turn it on" on the last screen accepts; every other way out declines and stores
    // nothing. The modal count is raised once and lowered once either way.
    void answers_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("through to the end")
            << QList<Step>{Step::next, Step::next, Step::next} << true;
        QTest::newRow("not now at once") << QList<Step>{Step::notNow} << false;
        QTest::newRow("back, then not now")
            << QList<Step>{Step::next, Step::back, Step::notNow} << false;
        QTest::newRow("tap outside on the last screen")
            << QList<Step>{Step::next, Step::next, Step::barrier} << false;
    }

    void answers()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(bool, accepted);
        QVERIFY(!TestAwait::awaitTask(DesktopContextConsentDialog::hasConsented()));
        const int modals = ModalPresence::instance().count();
        auto task = DesktopContextConsentDialog::show(m_host->page());
        QCOMPARE(ModalPresence::instance().count(), modals + 1);
        for (Step step : steps) {
            auto* entry = m_host->topEntry(OverlayHost::Layer::sheet);
            QVERIFY(entry);
            auto* surface = qobject_cast<ElegantDialogSurface*>(entry->content());
            QVERIFY(surface);
            switch (step) {
            case Step::next:
                QTest::mouseClick(
                    surface->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm")),
                    Qt::LeftButton);
                break;
            case Step::back:
            case Step::notNow:
                QTest::mouseClick(
                    surface->findChild<QAbstractButton*>(QStringLiteral("dialogCancel")),
                    Qt::LeftButton);
                break;
            case Step::barrier:
                QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(4, 4));
                break;
            }
        }
        QCOMPARE(TestAwait::awaitTask(std::move(task)), accepted);
        QCOMPARE(ModalPresence::instance().count(), modals);
        QCOMPARE(TestAwait::awaitTask(DesktopContextConsentDialog::hasConsented()), accepted);
        QCOMPARE(
            PreferencesStore::instance().contains(QStringLiteral("desktopContextConsentVersion")),
            accepted);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<OverlayHost> m_host;
};

KELD_TEST(TestDesktopContextConsentDialog);
#include "tst_desktop_context_consent_dialog.moc"
