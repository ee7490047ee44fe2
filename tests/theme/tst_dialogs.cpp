#include "support/test_registry.h"
#include "animation_clock.h"

#include "support/await_task.h"
#include "theme/app_theme.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/elegant/elegant_choice_dialog.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_info_dialog.h"
#include "theme/ui/elegant/elegant_loading_controller.h"
#include "theme/ui/elegant/elegant_progress_dialog.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "tst_sheets_support.h"
#include "utils/modal_presence.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <qcorotimer.h>

#include <stdexcept>

using SheetTest::Window;

namespace {

enum class Press { confirm, cancel, discard, save, enter, escape, barrier };

void act(const Window& w, Press press)
{
    auto* surface = w.top<ElegantDialogSurface>();
    QVERIFY(surface);
    const auto click = [surface](const char* name) {
        auto* button = surface->findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    switch (press) {
    case Press::confirm:
        click("dialogConfirm");
        break;
    case Press::cancel:
        click("dialogCancel");
        break;
    case Press::discard:
        click("dialogDiscard");
        break;
    case Press::save:
        click("dialogSave");
        break;
    case Press::enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Press::escape:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Press::barrier:
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(4, 4));
        break;
    }
}

// The texts shown, in reading order: labels, and buttons by their label.
QStringList texts(const QWidget* root)
{
    QStringList list;
    for (const QObject* child : root->children()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            list.append(button->text());
        } else if (const auto* label = qobject_cast<const StyledTextLabel*>(child)) {
            list.append(label->text());
        } else if (const auto* widget = qobject_cast<const QWidget*>(child)) {
            list.append(texts(widget));
        }
    }
    return list;
}

} // namespace

class TestDialogs final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void confirmResolves_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("confirm button") << Press::confirm << std::optional<bool>(true);
        QTest::newRow("cancel button") << Press::cancel << std::optional<bool>(false);
        QTest::newRow("enter runs the main action") << Press::enter << std::optional<bool>(true);
        QTest::newRow("escape: nothing") << Press::escape << std::optional<bool>();
        QTest::newRow("barrier tap: nothing") << Press::barrier << std::optional<bool>();
    }

    void confirmResolves()
    {
        QFETCH(Press, press);
        QFETCH(std::optional<bool>, expected);
        Window w;
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        auto task = showElegantConfirm(w.host, QStringLiteral("Delete this task?"),
                                       QStringLiteral("Delete"),
                                       {QStringLiteral("It cannot be undone."), nullptr});
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        auto* surface = w.top<ElegantDialogSurface>();
        QCOMPARE(texts(surface),
                 (QStringList{"Delete this task?", "It cannot be undone.", "Cancel", "Delete"}));
        // The main action has the focus, so Enter confirms.
        QCOMPARE(QApplication::focusWidget(),
                 surface->findChild<QWidget*>(QStringLiteral("dialogConfirm")));
        act(w, press);
        QCOMPARE(TestAwait::awaitTask(std::move(task)), expected);
        QCOMPARE(ModalPresence::instance().count(), before);
        QTRY_COMPARE_WITH_TIMEOUT(w.sheetEntries(), 0, 1000);
        QCOMPARE(QApplication::focusWidget(), w.field.data());
    }

    void destructiveConfirmDefaultsToCancel_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("enter takes the focused Cancel, not the act")
            << Press::enter << std::optional<bool>(false);
        QTest::newRow("escape: nothing") << Press::escape << std::optional<bool>();
        QTest::newRow("the danger button still confirms")
            << Press::confirm << std::optional<bool>(true);
    }

    void destructiveConfirmDefaultsToCancel()
    {
        QFETCH(Press, press);
        QFETCH(std::optional<bool>, expected);
        Window w;
        QVERIFY(w.waitActive());
        auto task = showElegantConfirm(
            w.host, QStringLiteral("Delete this list?"), QStringLiteral("Delete"),
            {.body = QStringLiteral("It cannot be undone."), .destructive = true});
        auto* surface = w.top<ElegantDialogSurface>();
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 1000);
        auto* confirm = surface->findChild<PrimaryButton*>(QStringLiteral("dialogConfirm"));
        QVERIFY(confirm);
        QCOMPARE(QApplication::focusWidget(),
                 surface->findChild<QWidget*>(QStringLiteral("dialogCancel")));
        // The confirming button is painted in the danger colour (its padding, beside the label).
        const QImage painted = confirm->grab().toImage();
        const QColor danger = AppTheme::tokens(confirm).statusDanger;
        const QColor edge = painted.pixelColor(painted.width() / 12, painted.height() / 2);
        QVERIFY2(qAbs(edge.red() - danger.red()) < 8 && qAbs(edge.green() - danger.green()) < 8 &&
                     qAbs(edge.blue() - danger.blue()) < 8,
                 qPrintable(edge.name()));
        act(w, press);
        QCOMPARE(TestAwait::awaitTask(std::move(task)), expected);
    }

    void confirmShowsOnlyTheBodyWidget()
    {
        Window w;
        QVERIFY(w.waitActive());
        auto* extra = new QLineEdit(QStringLiteral("extra"));
        auto task =
            showElegantConfirm(w.host, QStringLiteral("Send to all of them?"),
                               QStringLiteral("Send"), {QStringLiteral("ignored body"), extra});
        auto* surface = w.top<ElegantDialogSurface>();
        QVERIFY(surface->isAncestorOf(extra));
        QVERIFY(!texts(surface).contains(QStringLiteral("ignored body")));
        QCOMPARE(surface->findChild<QWidget*>(QStringLiteral("dialogBody")), nullptr);
        act(w, Press::escape);
        QCOMPARE(TestAwait::awaitTask(std::move(task)), std::nullopt);
    }

    void cardMeasures_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expectedWidth");
        QTest::newRow("wide window: 420") << 1200 << 420;
        QTest::newRow("narrow window: 20 from each edge") << 360 << 320;
    }

    void cardMeasures()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, expectedWidth);
        Window w({windowWidth, 700});
        auto task = showElegantInfoDialog(w.host, QStringLiteral("Check your inbox"),
                                          QStringLiteral("We sent you a link."));
        auto* surface = w.top<ElegantDialogSurface>();
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 1000);
        ElegantCard* card = surface->card();
        QCOMPARE(card->width(), expectedWidth);
        QCOMPARE(card->x(), (windowWidth - expectedWidth) / 2);
        QCOMPARE(card->padding(), QMarginsF(20, 20, 20, 20));
        QCOMPARE(card->radius(), 6.0);
        QCOMPARE(card->elevation(), ElegantElevation::lifted);
        auto* ok = surface->findChild<PrimaryButton*>(QStringLiteral("dialogDismiss"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->height(), 44);
        // The button row ends at the card's content edge.
        QCOMPARE(ok->mapTo(card, QPoint(ok->width(), 0)).x(), card->width() - 20);
        QTest::mouseClick(ok, Qt::LeftButton);
        TestAwait::awaitTask(std::move(task));
    }

    void infoDialogCompletes_data()
    {
        QTest::addColumn<Press>("press");
        QTest::newRow("button") << Press::enter;
        QTest::newRow("escape") << Press::escape;
        QTest::newRow("barrier tap") << Press::barrier;
    }

    void infoDialogCompletes()
    {
        QFETCH(Press, press);
        Window w;
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        auto task = showElegantInfoDialog(w.host, QStringLiteral("Signed out"),
                                          QStringLiteral("Sign in again to go on."),
                                          {QStringLiteral("Got it")});
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        act(w, press);
        TestAwait::awaitTask(std::move(task));
        QCOMPARE(ModalPresence::instance().count(), before);
    }

    void unsavedChangesResolves_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<std::optional<UnsavedChangesChoice>>("expected");
        using C = std::optional<UnsavedChangesChoice>;
        QTest::newRow("save") << Press::save << C(UnsavedChangesChoice::save);
        QTest::newRow("discard") << Press::discard << C(UnsavedChangesChoice::discard);
        QTest::newRow("cancel") << Press::cancel << C(UnsavedChangesChoice::cancel);
        QTest::newRow("enter saves") << Press::enter << C(UnsavedChangesChoice::save);
        QTest::newRow("escape: nothing") << Press::escape << C();
        QTest::newRow("barrier tap: nothing") << Press::barrier << C();
    }

    void unsavedChangesResolves()
    {
        QFETCH(Press, press);
        QFETCH(std::optional<UnsavedChangesChoice>, expected);
        Window w;
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        auto task = showElegantUnsavedChanges(w.host, QStringLiteral("Save your note first?"));
        // This dialog does not count as an open modal.
        QCOMPARE(ModalPresence::instance().count(), before);
        auto* surface = w.top<ElegantDialogSurface>();
        QCOMPARE(texts(surface), (QStringList{"Unsaved changes", "Save your note first?", "Discard",
                                              "Cancel", "Save"}));
        QTRY_VERIFY_WITH_TIMEOUT(surface->isSettled(), 1000);
        const auto x = [surface](const char* name) {
            return surface->findChild<QWidget*>(QString::fromLatin1(name))
                ->mapTo(surface, QPoint(0, 0))
                .x();
        };
        QVERIFY(x("dialogDiscard") < x("dialogCancel"));
        QVERIFY(x("dialogCancel") < x("dialogSave"));
        act(w, press);
        QCOMPARE(TestAwait::awaitTask(std::move(task)), expected);
        QCOMPARE(ModalPresence::instance().count(), before);
    }

    void tabStaysInsideTheDialog()
    {
        Window w;
        QVERIFY(w.waitActive());
        auto task = showElegantConfirm(w.host, QStringLiteral("Remove competitor?"),
                                       QStringLiteral("Remove"));
        auto* surface = w.top<ElegantDialogSurface>();
        auto* confirm = surface->findChild<QWidget*>(QStringLiteral("dialogConfirm"));
        auto* cancel = surface->findChild<QWidget*>(QStringLiteral("dialogCancel"));
        QCOMPARE(QApplication::focusWidget(), confirm);
        QTest::keyClick(confirm, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cancel);
        QTest::keyClick(cancel, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), confirm);
        QTest::keyClick(confirm, Qt::Key_Tab);
        // Enter on the focused cancelling button takes that button, not the main action.
        QTest::keyClick(cancel, Qt::Key_Return);
        QCOMPARE(TestAwait::awaitTask(std::move(task)), std::optional<bool>(false));
    }

    void loadingAroundAnInstantTaskLeavesNothing()
    {
        Window w;
        const int before = ModalPresence::instance().count();
        int runs = 0;
        auto task = withElegantLoading(w.host, QStringLiteral("Loading lists..."),
                                       [&runs]() -> QCoro::Task<int> {
                                           ++runs;
                                           co_return 5;
                                       });
        QCOMPARE(TestAwait::awaitTask(std::move(task)), 5);
        QCOMPARE(runs, 1);
        QTRY_COMPARE_WITH_TIMEOUT(w.sheetEntries(), 0, 1000);
        QCOMPARE(ModalPresence::instance().count(), before);
    }

    void loadingAroundASlowTaskShowsTheNotice()
    {
        Window w;
        const int before = ModalPresence::instance().count();
        bool sawNotice = false;
        auto task = withElegantLoading(
            w.host, QStringLiteral("Removing from list..."), [&]() -> QCoro::Task<void> {
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(300);
                co_await timer;
                auto* surface = w.top<ElegantDialogSurface>();
                sawNotice = surface && surface->card()->isVisible() &&
                            texts(surface) == QStringList{"Removing from list..."} &&
                            surface->findChild<CircularLoader*>() &&
                            surface->card()->width() == 320 &&
                            ModalPresence::instance().count() == before + 1;
            });
        TestAwait::awaitTask(std::move(task));
        QVERIFY(sawNotice);
        QTRY_COMPARE_WITH_TIMEOUT(w.sheetEntries(), 0, 1000);
        QCOMPARE(ModalPresence::instance().count(), before);
    }

    void loadingRethrowsAfterClosing()
    {
        Window w;
        const int before = ModalPresence::instance().count();
        auto task = withElegantLoading(w.host, QStringLiteral("Restarting onboarding..."),
                                       []() -> QCoro::Task<int> {
                                           QTimer timer;
                                           timer.setSingleShot(true);
                                           timer.start(50);
                                           co_await timer;
                                           throw std::runtime_error("restart failed");
                                       });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestAwait::awaitTask(std::move(task)));
        QTRY_COMPARE_WITH_TIMEOUT(w.sheetEntries(), 0, 1000);
        QCOMPARE(ModalPresence::instance().count(), before);
    }

    void loadingDismissalBeforeTheDialogIsBuilt()
    {
        Window w;
        const int before = ModalPresence::instance().count();
        ElegantLoadingController controller(w.host, QStringLiteral("Loading lists..."));
        auto showing = controller.show();
        QVERIFY(controller.isShowing());
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        QCOMPARE(controller.dialog(), nullptr);
        controller.dismiss();
        QVERIFY(controller.isDismissPending());
        // A second show while showing does nothing.
        auto second = controller.show();
        TestAwait::awaitTask(std::move(second));
        QCOMPARE(w.sheetEntries(), 1);
        TestAwait::awaitTask(std::move(showing));
        QVERIFY(!controller.isShowing());
        QVERIFY(!controller.isDismissPending());
        QCOMPARE(ModalPresence::instance().count(), before);
        QTRY_COMPARE_WITH_TIMEOUT(w.sheetEntries(), 0, 1000);
        // Disposed: show does nothing any more.
        controller.dispose();
        auto late = controller.show();
        TestAwait::awaitTask(std::move(late));
        QCOMPARE(w.sheetEntries(), 0);
    }

    void loadingRefusesEscapeAndBarrier()
    {
        Window w;
        QVERIFY(w.waitActive());
        ElegantLoadingController controller(w.host, QStringLiteral("Loading lists..."));
        auto showing = controller.show();
        QTRY_VERIFY_WITH_TIMEOUT(controller.dialog() != nullptr, 1000);
        act(w, Press::escape);
        act(w, Press::barrier);
        QVERIFY(controller.isShowing());
        controller.setMessage(QStringLiteral("Almost there..."));
        QCOMPARE(texts(w.top<ElegantDialogSurface>()), QStringList{"Almost there..."});
        controller.dismiss();
        TestAwait::awaitTask(std::move(showing));
        QVERIFY(!controller.isShowing());
    }
    void choiceDialogAnswersWithTheActionPressed_data()
    {
        QTest::addColumn<QString>("button"); // empty: Enter
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("first action") << "dialogAction0" << std::optional<int>(0);
        QTest::newRow("last action") << "dialogAction1" << std::optional<int>(1);
        QTest::newRow("enter presses the last") << "" << std::optional<int>(1);
    }

    void choiceDialogAnswersWithTheActionPressed()
    {
        QFETCH(QString, button);
        QFETCH(std::optional<int>, expected);
        Window w;
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        auto task = showElegantChoiceDialog(
            w.host, QStringLiteral("Wrong App"), QStringLiteral("Please use the other app."),
            {QStringLiteral("OK"), QStringLiteral("Get it")}, AppIcons::triangleExclamationPoint);
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        auto* surface = w.top<ElegantDialogSurface>();
        QVERIFY(surface->findChild<QWidget*>(QStringLiteral("dialogIcon")));
        QCOMPARE(texts(surface),
                 (QStringList{"Wrong App", "Please use the other app.", "OK", "Get it"}));

        // It must be answered: neither Escape nor a tap outside closes it, and the tap leaves
        // the focus on the main action.
        act(w, Press::escape);
        act(w, Press::barrier);
        QCOMPARE(w.sheetEntries(), 1);
        QCOMPARE(QApplication::focusWidget(),
                 surface->findChild<QWidget*>(QStringLiteral("dialogAction1")));

        if (button.isEmpty()) {
            act(w, Press::enter);
        } else {
            auto* target = surface->findChild<QAbstractButton*>(button);
            QVERIFY(target);
            QTest::mouseClick(target, Qt::LeftButton);
        }
        QCOMPARE(TestAwait::awaitTask(std::move(task)), expected);
        QCOMPARE(ModalPresence::instance().count(), before);
        QTRY_COMPARE_WITH_TIMEOUT(w.sheetEntries(), 0, 1000);
    }

    void progressDialogResolvesOnlyFromItsContent_data()
    {
        QTest::addColumn<bool>("withValue");
        QTest::newRow("closed with a value") << true;
        QTest::newRow("closed without one") << false;
    }

    void progressDialogResolvesOnlyFromItsContent()
    {
        QFETCH(bool, withValue);
        Window w;
        QVERIFY(w.waitActive());
        const int before = ModalPresence::instance().count();
        QPointer<PrimaryButton> done;
        auto task = showElegantProgressDialog<int>(w.host, [&done, withValue] {
            auto* button = new PrimaryButton(QStringLiteral("Done"));
            button->setObjectName(QStringLiteral("progressDone"));
            button->setOnPressed([button, withValue] {
                closeElegantProgressDialog(button, withValue ? QVariant(42) : QVariant());
            });
            done = button;
            return button;
        });
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        QVERIFY(done);

        // Neither a tap outside nor Escape walks away from it.
        act(w, Press::barrier);
        QTest::keyClick(w.top<ElegantDialogSurface>(), Qt::Key_Escape);
        QCOMPARE(w.sheetEntries(), 1);
        QCOMPARE(ModalPresence::instance().count(), before + 1);

        QTest::mouseClick(done, Qt::LeftButton);
        QCOMPARE(TestAwait::awaitTask(std::move(task)),
                 withValue ? std::optional<int>(42) : std::optional<int>());
        QCOMPARE(ModalPresence::instance().count(), before);
        QTRY_COMPARE_WITH_TIMEOUT(w.sheetEntries(), 0, 1000);
    }

    void progressDialogEndsWithItsWindow()
    {
        auto w = std::make_unique<Window>();
        QVERIFY(w->waitActive());
        const int before = ModalPresence::instance().count();
        auto task = showElegantProgressDialog<int>(w->host, [] { return new QLabel("Working"); });
        QCOMPARE(ModalPresence::instance().count(), before + 1);
        w.reset();
        QCOMPARE(TestAwait::awaitTask(std::move(task)), std::optional<int>());
        QCOMPARE(ModalPresence::instance().count(), before);
    }
};

KELD_TEST(TestDialogs);
#include "tst_dialogs.moc"
