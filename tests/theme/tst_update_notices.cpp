#include "support/test_registry.h"
#include "animation_clock.h"
#include "support/test_metatypes.h"

#include "support/await_task.h"
#include "support/overlay_window.h"
#include "support/toast_titles.h"
#include "services/platform/update_service.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/download_progress_bar.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/ui/shell/update_pill.h"
#include "theme/ui/shell/update_progress_card.h"
#include "theme/ui/shell/update_toast_card.h"
#include "theme/ui/shell/update_toast_observer.h"
#include "theme/ui/shell/user_initiated_update_check.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/toast_stack.h"
#include "theme/ui/toast_view.h"

#include <QTest>
#include <qcorotimer.h>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

Q_DECLARE_METATYPE(UpdateInfo)
Q_DECLARE_METATYPE(UpdatePhase)

namespace {
using OptText = std::optional<QString>;

UpdateInfo update(const QString& version, bool installer = true, OptText notes = {},
                  bool required = false)
{
    UpdateInfo info;
    info.version = version;
    info.required = required;
    info.releaseNotes = std::move(notes);
    if (installer) {
        info.download = UpdateDownload{QStringLiteral("https://example.test/setup.exe"),
                                       QStringLiteral("ab12")};
    }
    return info;
}

QList<ToastView*> shownToasts(const OverlayHost* host)
{
    const auto* entry = host->topEntry(OverlayHost::Layer::toast);
    const auto* stack = entry ? qobject_cast<ToastStack*>(entry->content()) : nullptr;
    return stack ? stack->views() : QList<ToastView*>{};
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
} // namespace

class TestUpdateNotices final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init()
    {
        UpdateService::instance().resetForTesting();
        ToastLog::clear();
        m_page = new QWidget;
        m_host = openOverlayWindow(m_page, QSize(1000, 700));
        QVERIFY(m_host);
    }

    void cleanup()
    {
        delete m_host;
        UpdateService::instance().resetForTesting();
        ToastLog::clear();
    }

    void toastMessage_data()
    {
        QTest::addColumn<OptText>("notes");
        QTest::addColumn<QString>("message");
        const QString long121 = QString(121, QLatin1Char('a'));
        const QString exactly120 = QString(120, QLatin1Char('b'));
        QTest::newRow("121 characters are cut")
            << OptText(long121) << QString(117, QLatin1Char('a')) + QStringLiteral("...");
        QTest::newRow("120 characters stay whole") << OptText(exactly120) << exactly120;
        QTest::newRow("outer blanks do not count")
            << OptText(QStringLiteral("   ") + exactly120 + QStringLiteral("  \n")) << exactly120;
        QTest::newRow("only blanks") << OptText(QStringLiteral("  \t ")) << QString();
        QTest::newRow("no notes") << OptText() << QString();
    }

    void toastMessage()
    {
        QFETCH(OptText, notes);
        QFETCH(QString, message);
        QCOMPARE(UpdateToastObserver::toastMessage(notes), message);
    }

    void oneToastPerVersion_data()
    {
        QTest::addColumn<QList<UpdateInfo>>("reports");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("same version reported twice")
            << QList<UpdateInfo>{update("1.2.0", true, OptText("Faster start")),
                                 update("1.2.0", true, OptText("Faster start, fixes"))}
            << QStringList{"Quobel Keld 1.2.0 is ready"};
        QTest::newRow("a newer version is announced again")
            << QList<UpdateInfo>{update("1.2.0"), update("1.3.0")}
            << QStringList{"Quobel Keld 1.2.0 is ready", "Quobel Keld 1.3.0 is ready"};
        QTest::newRow("no installer for this platform")
            << QList<UpdateInfo>{update("1.2.0", false)} << QStringList{};
    }

    void oneToastPerVersion()
    {
        QFETCH(QList<UpdateInfo>, reports);
        QFETCH(QStringList, titles);
        auto* observer = new UpdateToastObserver(m_page);
        for (const UpdateInfo& info : reports) {
            UpdateService::instance().publishCheckResult(info, false);
        }
        QTRY_COMPARE_WITH_TIMEOUT(shownToastTitles(), titles, 1000);
        for (const ToastRecord& record : ToastLog::entries()) {
            QCOMPARE(record.duration, std::chrono::milliseconds(12000));
        }
        // A further report of an announced version after the first frame stays silent.
        UpdateService::instance().publishCheckResult(std::nullopt, false);
        if (!reports.isEmpty()) {
            UpdateService::instance().publishCheckResult(reports.last(), false);
        }
        QCOMPARE(shownToastTitles(), titles);
        QCOMPARE(observer->lastAnnouncedVersion().has_value(), !titles.isEmpty());
    }

    void updateHeldBeforeTheShellIsAnnouncedAfterFirstFrame()
    {
        UpdateService::instance().publishCheckResult(update("2.0.0", true, OptText(" Notes ")),
                                                     false);
        new UpdateToastObserver(m_page);
        QVERIFY(shownToastTitles().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(shownToastTitles(), QStringList{"Quobel Keld 2.0.0 is ready"},
                                  1000);
        QCOMPARE(ToastLog::entries().first().message, QStringLiteral("Notes"));
    }

    void toastCardActions_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<UpdatePhase>("phase");
        QTest::addColumn<int>("downloads");
        QTest::newRow("install starts the download") << "install" << UpdatePhase::idle << 1;
        QTest::newRow("install while downloading starts no second one")
            << "install" << UpdatePhase::downloading << 0;
        QTest::newRow("later") << "later" << UpdatePhase::idle << 0;
        QTest::newRow("close") << "close" << UpdatePhase::idle << 0;
    }

    void toastCardActions()
    {
        QFETCH(QString, press);
        QFETCH(UpdatePhase, phase);
        QFETCH(int, downloads);
        UpdateService::instance().setProgress({phase, std::nullopt, std::nullopt});
        new UpdateToastObserver(m_page);
        UpdateService::instance().publishCheckResult(update("1.2.0", true, OptText("Notes")),
                                                     false);
        QTRY_VERIFY_WITH_TIMEOUT(m_host->findChild<UpdateToastCard*>(), 1000);
        auto* card = m_host->findChild<UpdateToastCard*>();
        QVERIFY(card->notesLine());
        QWidget* button = press == QLatin1String("install")
                              ? static_cast<QWidget*>(card->installButton())
                          : press == QLatin1String("later") ? card->laterButton()
                                                            : card->closeButton();
        click(button);
        QCOMPARE(UpdateService::instance().downloadStartsRun(), downloads);
        QTRY_VERIFY_WITH_TIMEOUT(m_host->findChild<UpdateToastCard*>() == nullptr, 2000);
    }

    void progressCardPhases_data()
    {
        QTest::addColumn<UpdatePhase>("phase");
        QTest::addColumn<std::optional<double>>("fraction");
        QTest::addColumn<OptText>("error");
        QTest::addColumn<bool>("withUpdate");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("action");
        QTest::newRow("downloading, a half goes up")
            << UpdatePhase::downloading << std::optional(0.125) << OptText() << true << true
            << "Downloading Quobel Keld 1.2.0"
            << "13%"
            << "";
        QTest::newRow("downloading without fraction or version")
            << UpdatePhase::downloading << std::optional<double>() << OptText() << false << true
            << "Downloading update"
            << "0%"
            << "";
        QTest::newRow("ready") << UpdatePhase::readyToInstall << std::optional(1.0) << OptText()
                               << true << true << "Update ready"
                               << "Restart to finish updating."
                               << "Restart to update";
        QTest::newRow("failed with message")
            << UpdatePhase::error << std::optional<double>()
            << OptText("File verification failed. Please try again.") << true << true
            << "Update failed"
            << "File verification failed. Please try again."
            << "Try again";
        QTest::newRow("failed without message") << UpdatePhase::error << std::optional<double>()
                                                << OptText() << true << true << "Update failed"
                                                << "Something went wrong."
                                                << "Try again";
        QTest::newRow("idle") << UpdatePhase::idle << std::optional<double>() << OptText() << true
                              << false << ""
                              << ""
                              << "";
        QTest::newRow("installing") << UpdatePhase::installing << std::optional<double>()
                                    << OptText() << true << false << ""
                                    << ""
                                    << "";
    }

    void progressCardPhases()
    {
        QFETCH(UpdatePhase, phase);
        QFETCH(std::optional<double>, fraction);
        QFETCH(OptText, error);
        QFETCH(bool, withUpdate);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, action);
        auto* card = new UpdateProgressCard(m_page);
        if (withUpdate) {
            UpdateService::instance().publishCheckResult(update("1.2.0"), false);
        }
        UpdateService::instance().setProgress({phase, fraction, error});
        QCOMPARE(card->isVisible(), shown);
        if (!shown) {
            return;
        }
        QCOMPARE(card->title(), title);
        QCOMPARE(card->detail(), detail);
        QCOMPARE(card->actionButton() ? card->actionButton()->text() : QString(), action);
        QCOMPARE(card->bar() != nullptr, phase == UpdatePhase::downloading);
        QCOMPARE(card->closeButton() != nullptr, phase != UpdatePhase::downloading);
        // Bottom right of the shell, 280 to 340 wide.
        QCOMPARE(card->geometry().right() + 1, m_page->width() - 16);
        QCOMPARE(card->geometry().bottom() + 1, m_page->height() - 80);
        QVERIFY(card->width() >= 280 && card->width() <= 340);
    }

    // A shown card that changes phase grows to hold its new content at once: the restart
    // button of a finished download lies inside the card, not clipped under a bare strip.
    void aShownCardFitsItsNextPhase()
    {
        auto* card = new UpdateProgressCard(m_page);
        UpdateService::instance().publishCheckResult(update("1.2.0"), false);
        UpdateService::instance().setProgress({UpdatePhase::downloading, 0.5, std::nullopt});
        QVERIFY(card->isVisible());
        UpdateService::instance().setProgress(
            {UpdatePhase::readyToInstall, std::nullopt, std::nullopt});
        QVERIFY(card->actionButton());
        QVERIFY(card->actionButton()->isVisible());
        const QRect inCard(card->actionButton()->mapTo(card, QPoint(0, 0)),
                           card->actionButton()->size());
        QVERIFY2(card->rect().contains(inCard), "the restart button lies outside the card");
        QCOMPARE(card->geometry().bottom() + 1, m_page->height() - 80);
    }

    // The announcing toast and the progress card both live at the window's bottom right: the
    // toast stands above the card whichever came first, and drops back once the card goes.
    void toastStandsClearOfTheCard_data()
    {
        QTest::addColumn<bool>("cardFirst");
        QTest::newRow("card shown, then the toast") << true;
        QTest::newRow("toast shown, then the card") << false;
    }

    void toastStandsClearOfTheCard()
    {
        QFETCH(bool, cardFirst);
        m_host->resize(1440, 900);
        auto* card = new UpdateProgressCard(m_page);
        const auto ready = [] {
            UpdateService::instance().setProgress({UpdatePhase::readyToInstall, 1.0, std::nullopt});
        };
        if (cardFirst) {
            ready();
        }
        new UpdateToastObserver(m_page);
        UpdateService::instance().publishCheckResult(update("99.0.0", true, OptText("Notes")),
                                                     false);
        QTRY_COMPARE_WITH_TIMEOUT(shownToasts(m_host).size(), 1, 1000);
        if (!cardFirst) {
            ready();
        }
        QVERIFY(card->isVisible());
        const auto toastRect = [this] {
            ToastView* view = shownToasts(m_host).value(0);
            return view ? QRect(view->mapTo(m_host, QPoint(0, 0)), view->size()) : QRect();
        };
        const QRect cardRect(card->mapTo(m_host, QPoint(0, 0)), card->size());
        // The entry slides in: wait for it to come to rest.
        QTRY_VERIFY_WITH_TIMEOUT(shownToasts(m_host).value(0)->progress() >= 1.0, 2000);
        QVERIFY2(!toastRect().intersects(cardRect),
                 qPrintable(QStringLiteral("toast %1,%2 %3x%4 over card %5,%6 %7x%8")
                                .arg(toastRect().x())
                                .arg(toastRect().y())
                                .arg(toastRect().width())
                                .arg(toastRect().height())
                                .arg(cardRect.x())
                                .arg(cardRect.y())
                                .arg(cardRect.width())
                                .arg(cardRect.height())));
        QVERIFY(toastRect().bottom() < cardRect.top());
        // The card dismissed: the toast goes back to its own place at the foot.
        click(card->closeButton());
        QVERIFY(!card->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(toastRect().bottom() + 1, m_host->height() - 16, 1000);
    }

    void downloadBarFollowsFraction()
    {
        auto* card = new UpdateProgressCard(m_page);
        UpdateService::instance().setProgress({UpdatePhase::downloading, 0.2, std::nullopt});
        QPointer<DownloadProgressBar> bar = card->bar();
        UpdateService::instance().setProgress({UpdatePhase::downloading, 1.6, std::nullopt});
        QCOMPARE(card->bar(), bar.data());
        QCOMPARE(bar->fraction(), 1.0);
        QCOMPARE(card->detail(), QStringLiteral("100%"));
        QTRY_COMPARE_WITH_TIMEOUT(bar->shownFraction(), 1.0, 1000);
    }

    void dismissedErrorStaysHiddenUntilNextDownload()
    {
        auto* card = new UpdateProgressCard(m_page);
        UpdateService::instance().publishCheckResult(update("1.2.0"), false);
        UpdateService::instance().setProgress(
            {UpdatePhase::error, std::nullopt,
             QStringLiteral("Download failed. Please try again.")});
        QVERIFY(card->isVisible());
        click(card->closeButton());
        QCOMPARE(UpdateService::instance().progress().phase, UpdatePhase::idle);
        QVERIFY(!card->isVisible());
        UpdateService::instance().setProgress({UpdatePhase::downloading, 0.0, std::nullopt});
        QVERIFY(card->isVisible());
        QCOMPARE(card->title(), QStringLiteral("Downloading Quobel Keld 1.2.0"));
    }

    void cardButtonsDriveTheService()
    {
        auto* card = new UpdateProgressCard(m_page);
        UpdateService::instance().publishCheckResult(update("1.2.0"), false);
        UpdateService::instance().setProgress({UpdatePhase::error, std::nullopt, std::nullopt});
        click(card->actionButton());
        QCOMPARE(UpdateService::instance().downloadStartsRun(), 1);
        UpdateService::instance().setProgress({UpdatePhase::readyToInstall, 1.0, std::nullopt});
        click(card->actionButton());
        QCOMPARE(UpdateService::instance().restartsRun(), 1);
    }

    void manualCheck_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("downloads");
        QTest::newRow("available starts the download") << "finds" << QStringList{} << "" << 1;
        QTest::newRow("up to date")
            << "nothing" << QStringList{"You're on the latest version."} << "" << 0;
        QTest::newRow("check fails")
            << "fails" << QStringList{"Couldn't check for updates."} << "Please try again." << 0;
    }

    void manualCheck()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, titles);
        QFETCH(QString, message);
        QFETCH(int, downloads);
        UpdateService::instance().setManifestCheck([check]() -> QCoro::Task<void> {
            if (check == QLatin1String("fails")) {
                throw std::runtime_error("manifest unreachable");
            }
            if (check == QLatin1String("finds")) {
                UpdateService::instance().publishCheckResult(update("1.2.0"), false);
            }
            co_return;
        });
        TestAwait::awaitTask(runUserInitiatedUpdateCheck(m_page), std::chrono::seconds(2));
        QCOMPARE(shownToastTitles(), titles);
        if (!titles.isEmpty()) {
            QCOMPARE(ToastLog::entries().first().message, message);
        }
        QTRY_COMPARE_WITH_TIMEOUT(UpdateService::instance().triggersRun(), downloads, 1000);
        QCOMPARE(UpdateService::instance().downloadStartsRun(), downloads);
    }

    // The control that asked (a window menu) may be rebuilt away during the check: the outcome
    // still shows in its window. A window closed meanwhile gets nothing.
    void manualCheckOutcomeOutlivesTheAskingControl_data()
    {
        QTest::addColumn<bool>("windowGone");
        QTest::newRow("control gone") << false;
        QTest::newRow("window gone") << true;
    }

    void manualCheckOutcomeOutlivesTheAskingControl()
    {
        QFETCH(bool, windowGone);
        UpdateService::instance().setManifestCheck(
            []() -> QCoro::Task<void> { co_await QCoro::sleepFor(std::chrono::milliseconds(10)); });
        auto* page = new QWidget;
        OverlayHost* window = openOverlayWindow(page, QSize(600, 400));
        QVERIFY(window);
        auto* context = new QWidget(page);
        auto task = runUserInitiatedUpdateCheck(context);
        if (windowGone) {
            delete window;
        } else {
            delete context;
        }
        TestAwait::awaitTask(std::move(task), std::chrono::seconds(2));
        QCOMPARE(shownToastTitles().isEmpty(), windowGone);
        if (!windowGone) {
            delete window;
        }
    }

    void pill_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<QRgb>("dot");
        QTest::newRow("required update") << true << AppTheme::errorRed;
        QTest::newRow("optional update") << false << AppTheme::accent;
    }

    void pill()
    {
        QFETCH(bool, required);
        QFETCH(QRgb, dot);
        auto* pill = new UpdatePill(m_page);
        QVERIFY(pill->isHidden());
        UpdateService::instance().publishCheckResult(update("1.2.0", false, {}, required),
                                                     required);
        QVERIFY(!pill->isHidden());
        QCOMPARE(pill->dotColor(), AppTheme::color(dot));
        QCOMPARE(pill->tooltip()->message(), QStringLiteral("Update available: v1.2.0"));
        QCOMPARE(pill->button()->accessibleName(), QStringLiteral("Update available: v1.2.0"));
        pill->adjustSize();
        click(pill->button());
        QTRY_COMPARE_WITH_TIMEOUT(UpdateService::instance().triggersRun(), 1, 1000);
        // Without an installer for this platform nothing downloads, and no toast appears.
        QCOMPARE(UpdateService::instance().progress().phase, UpdatePhase::idle);
        QVERIFY(shownToastTitles().isEmpty());
    }

private:
    OverlayHost* m_host = nullptr;
    QWidget* m_page = nullptr;
};

KELD_TEST(TestUpdateNotices);
#include "tst_update_notices.moc"
