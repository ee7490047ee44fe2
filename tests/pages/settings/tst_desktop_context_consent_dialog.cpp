#include "support/test_registry.h"

#include "services/stores/preferences_store.h"
#include "support/await_task.h"
#include "support/overlay_window.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/styled_text_label.h"
#include "utils/modal_presence.h"
#include "widgets/desktop_context/desktop_context_consent_dialog.h"

#include <QAbstractButton>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

enum class Step { next, back, notNow, barrier, escape };

const QString kConsentDialogKey = QStringLiteral("desktopContextConsentVersion");

const QStringList kConsentTitles{QStringLiteral("Want me to see what you're working on?"),
                                 QStringLiteral("What I'll never look at"),
                                 QStringLiteral("You're in control")};

ElegantDialogSurface* consentSurface(OverlayHost* host)
{
    auto* entry = host->topEntry(OverlayHost::Layer::sheet);
    return entry ? qobject_cast<ElegantDialogSurface*>(entry->content()) : nullptr;
}

void consentStep(ElegantDialogSurface* surface, Step step)
{
    switch (step) {
    case Step::next:
        QTest::mouseClick(surface->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm")),
                          Qt::LeftButton);
        break;
    case Step::back:
    case Step::notNow:
        QTest::mouseClick(surface->findChild<QAbstractButton*>(QStringLiteral("dialogCancel")),
                          Qt::LeftButton);
        break;
    case Step::barrier:
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(4, 4));
        break;
    case Step::escape:
        QTest::keyClick(surface, Qt::Key_Escape);
        break;
    }
}

// The screen titles that can be seen now.
QStringList consentTitlesShown(const ElegantDialogSurface* surface)
{
    QStringList shown;
    for (const auto* label : surface->findChildren<StyledTextLabel*>()) {
        if (kConsentTitles.contains(label->text()) && label->isVisibleTo(surface)) {
            shown.append(label->text());
        }
    }
    return shown;
}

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
        QTest::newRow("escape on the second screen")
            << QList<Step>{Step::next, Step::escape} << false;
    }

    void answers()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(bool, accepted);
        QVERIFY(!TestAwait::awaitTask(DesktopContextConsentDialog::hasConsented()));
        const int modals = ModalPresence::instance().count();
        QSignalSpy counts(&ModalPresence::instance(), &ModalPresence::countChanged);
        auto task = DesktopContextConsentDialog::show(m_host->page());
        QCOMPARE(ModalPresence::instance().count(), modals + 1);
        for (Step step : steps) {
            auto* surface = consentSurface(m_host.get());
            QVERIFY(surface);
            consentStep(surface, step);
        }
        QCOMPARE(TestAwait::awaitTask(std::move(task)), accepted);
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts.at(0).at(0).toInt(), modals + 1);
        QCOMPARE(counts.at(1).at(0).toInt(), modals);
        QCOMPARE(TestAwait::awaitTask(DesktopContextConsentDialog::hasConsented()), accepted);
        QCOMPARE(PreferencesStore::instance().getInt(kConsentDialogKey),
                 accepted ? std::optional<qint64>(1) : std::nullopt);
        // A later run reads the same file.
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        QCOMPARE(TestAwait::awaitTask(DesktopContextConsentDialog::hasConsented()), accepted);
    }

    // The buttons and the screen shown follow the moves.
    void buttonsFollowTheScreen_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("title");
        QTest::newRow("first") << QList<Step>{} << "Not now"
                               << "Next" << kConsentTitles.at(0);
        QTest::newRow("second") << QList<Step>{Step::next} << "Back"
                                << "Next" << kConsentTitles.at(1);
        QTest::newRow("third") << QList<Step>{Step::next, Step::next} << "Back"
                               << "Turn it on" << kConsentTitles.at(2);
        QTest::newRow("back to the first") << QList<Step>{Step::next, Step::back} << "Not now"
                                           << "Next" << kConsentTitles.at(0);
    }

    void buttonsFollowTheScreen()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QString, left);
        QFETCH(QString, primary);
        QFETCH(QString, title);
        auto task = DesktopContextConsentDialog::show(m_host->page());
        auto* surface = consentSurface(m_host.get());
        QVERIFY(surface);
        for (Step step : steps) {
            consentStep(surface, step);
        }
        QCOMPARE(surface->findChild<QAbstractButton*>(QStringLiteral("dialogCancel"))->text(),
                 left);
        QCOMPARE(surface->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm"))->text(),
                 primary);
        QTRY_COMPARE(consentTitlesShown(surface), QStringList{title});
        consentStep(surface, Step::escape);
        QVERIFY(!TestAwait::awaitTask(std::move(task)));
    }

    // An acceptance that cannot be stored fails the call, with the dialog closed and the modal
    // count back where it was.
    void anUnstorableAcceptanceFails()
    {
        QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PreferencesStore::instance().reloadFrom(
            m_dir->filePath(QStringLiteral("blocker/prefs.json")));
        const int modals = ModalPresence::instance().count();
        bool failed = false;
        auto running = [this, &failed]() -> QCoro::Task<void> {
            try {
                auto showing = DesktopContextConsentDialog::show(m_host->page());
                co_await std::move(showing);
            } catch (const std::exception&) {
                failed = true;
            }
        };
        auto task = running();
        for (int i = 0; i < 3; ++i) {
            auto* surface = consentSurface(m_host.get());
            QVERIFY(surface);
            consentStep(surface, Step::next);
        }
        TestAwait::awaitTask(std::move(task));
        QVERIFY(failed);
        QCOMPARE(ModalPresence::instance().count(), modals);
        QTRY_VERIFY(!m_host->topEntry(OverlayHost::Layer::sheet));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<OverlayHost> m_host;
};

KELD_TEST(TestDesktopContextConsentDialog);
#include "tst_desktop_context_consent_dialog.moc"
