#include "support/test_registry.h"
#include "animation_clock.h"

#include "theme/ui/overlay_host.h"
#include "theme/ui/toast_action_button.h"
#include "theme/ui/toast_card.h"
#include "theme/ui/toast_close_button.h"
#include "theme/ui/toast_queue.h"
#include "theme/ui/toast_stack.h"
#include "theme/ui/toast_text_label.h"
#include "theme/ui/toast_view.h"
#include "theme/ui/toasts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Long enough that only the test's own step ends a toast.
constexpr auto kStays = 30s;

ToastStack* stackOf(const OverlayHost* host)
{
    const auto* entry = host ? host->topEntry(OverlayHost::Layer::toast) : nullptr;
    return entry ? qobject_cast<ToastStack*>(entry->content()) : nullptr;
}

QList<ToastView*> viewsOf(const OverlayHost* host)
{
    const ToastStack* stack = stackOf(host);
    return stack ? stack->views() : QList<ToastView*>{};
}

// Titles from the top of the window down.
QStringList titlesTopDown(const OverlayHost* host)
{
    QList<ToastView*> views = viewsOf(host);
    std::sort(views.begin(), views.end(), [](const ToastView* a, const ToastView* b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    QStringList titles;
    for (const ToastView* view : views) {
        titles.append(view->item()->title);
    }
    return titles;
}

bool allIn(const OverlayHost* host)
{
    const auto views = viewsOf(host);
    return std::all_of(views.begin(), views.end(),
                       [](const ToastView* v) { return v->progress() == 1.0; });
}

// A view's rectangle in host coordinates.
QRect inHost(const ToastView* view, const OverlayHost* host)
{
    return QRect(view->mapTo(host, QPoint()), view->size());
}

enum class Press { close, action };

} // namespace

Q_DECLARE_METATYPE(Press)

class TestToasts final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void init()
    {
        ToastLog::clear();
        m_host = new OverlayHost;
        m_field = new QLineEdit;
        m_host->setPage(m_field);
        m_host->resize(900, 600);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host));
    }

    void cleanup()
    {
        delete m_host.data();
        QVERIFY(ToastQueue::items().isEmpty());
    }

    void stacksNewestLowestEachWithItsOwnTimer()
    {
        // The long toast comes first: it must outlive the short one shown after it. The short
        // one lives long enough for all three to have slid in on a loaded machine.
        showToast(m_host, QStringLiteral("long"), {}, ToastVariant::info, 3000ms);
        showToast(m_host, QStringLiteral("short"), {}, ToastVariant::info, 1000ms);
        showToast(m_host, QStringLiteral("newest"), {}, ToastVariant::info, kStays);
        QTRY_VERIFY_WITH_TIMEOUT(allIn(m_host), 2000);
        QCOMPARE(titlesTopDown(m_host), (QStringList{"long", "short", "newest"}));
        const QPointer<ToastView> longView = viewsOf(m_host).first();
        const QPointer<ToastView> newest = viewsOf(m_host).last();
        const int newestBottom = inHost(newest, m_host).bottom();

        QTRY_COMPARE_WITH_TIMEOUT(titlesTopDown(m_host), (QStringList{"long", "newest"}), 3000);
        // The others keep their views, animations and timers.
        QVERIFY(longView && newest);
        QCOMPARE(longView->progress(), 1.0);
        QVERIFY(longView->isTimerRunning() && !longView->isLeaving());
        QCOMPARE(inHost(newest, m_host).bottom(), newestBottom);

        QTRY_COMPARE_WITH_TIMEOUT(titlesTopDown(m_host), QStringList{"newest"}, 5000);
        QVERIFY(newest);
        QCOMPARE(newest->progress(), 1.0);
    }

    void placesByWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("narrow spans the bottom") << 500 << false;
        QTest::newRow("599 is still narrow") << 599 << false;
        QTest::newRow("600 hugs the right edge") << 600 << true;
        QTest::newRow("wide hugs the right edge") << 1200 << true;
    }
    void placesByWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        m_host->resize(width, 500);
        showToast(m_host, QStringLiteral("Saved"), QStringLiteral("Your note is stored."),
                  ToastVariant::success, kStays);
        ToastView* view = viewsOf(m_host).value(0);
        QVERIFY(view);
        QVERIFY(view->progress() < 1.0);
        const QRect entering = inHost(view, m_host);
        QTRY_VERIFY_WITH_TIMEOUT(allIn(m_host), 2000);
        const QRect rest = inHost(view, m_host);

        QCOMPARE(rest.bottom() + 1, 500 - 16);
        if (wide) {
            QCOMPARE(rest.right() + 1, width - 16);
            QVERIFY2(rest.width() >= 280 && rest.width() <= 380,
                     qPrintable(QString::number(rest.width())));
            // Enters from the right, on its own row.
            QVERIFY(entering.left() > rest.left());
            QCOMPARE(entering.top(), rest.top());
        } else {
            QCOMPARE(rest.left(), 12);
            QCOMPARE(rest.width(), width - 24);
            // Enters from below, in its own column.
            QVERIFY(entering.top() > rest.top());
            QCOMPARE(entering.left(), rest.left());
        }
    }

    // Toasts stand clear of the composer's buttons: above a composer reaching into their band,
    // where they always are beside one that does not.
    void standsClearOfTheComposer_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("composer");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("toastFirst");
        QTest::newRow("wide, composer under the column")
            << 1200 << QRect(300, 500, 880, 80) << 500 - 8 << false;
        QTest::newRow("wide, composer left of the column")
            << 1200 << QRect(16, 500, 400, 80) << 600 - 16 << false;
        QTest::newRow("narrow, composer across the bottom")
            << 500 << QRect(0, 520, 500, 80) << 520 - 8 << false;
        // A toast of the sign-in is up before the home builds its composer.
        QTest::newRow("toast up before the composer shows")
            << 1200 << QRect(300, 500, 880, 80) << 500 - 8 << true;
    }
    void standsClearOfTheComposer()
    {
        QFETCH(int, width);
        QFETCH(QRect, composer);
        QFETCH(int, bottom);
        QFETCH(bool, toastFirst);
        m_host->resize(width, 600);
        const auto toast = [this] {
            showToast(m_host, QStringLiteral("Saved"), QStringLiteral("Your note is stored."),
                      ToastVariant::success, kStays);
        };
        if (toastFirst) {
            toast();
        }
        auto* bar = new QWidget(m_field);
        bar->setGeometry(composer);
        ToastStack::standClearOf(bar);
        bar->show();
        if (!toastFirst) {
            toast();
        }
        ToastView* view = viewsOf(m_host).value(0);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(allIn(m_host), 2000);
        QTRY_COMPARE(inHost(view, m_host).bottom() + 1, bottom);
        const QRect rest = inHost(view, m_host);
        QVERIFY(!rest.intersects(QRect(bar->mapTo(m_host, QPoint()), bar->size())));
    }

    void followsTheWindowAcrossTheBreakpoint()
    {
        showToast(m_host, QStringLiteral("Saved"), {}, ToastVariant::success, kStays);
        QTRY_VERIFY_WITH_TIMEOUT(allIn(m_host), 2000);
        m_host->resize(480, 600);
        const ToastView* view = viewsOf(m_host).value(0);
        QVERIFY(view);
        QCOMPARE(inHost(view, m_host),
                 QRect(12, 600 - 16 - view->height(), 480 - 24, view->height()));
    }

    void pressingDismisses_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<int>("actionRuns");
        QTest::newRow("close button") << Press::close << 0;
        QTest::newRow("action runs once, then closes") << Press::action << 1;
    }
    void pressingDismisses()
    {
        QFETCH(Press, press);
        QFETCH(int, actionRuns);
        int runs = 0;
        showToast(m_host, QStringLiteral("Deleted"), {}, ToastVariant::info, kStays,
                  {ToastAction{QStringLiteral("Undo"), [&runs] { ++runs; }}});
        QTRY_VERIFY_WITH_TIMEOUT(allIn(m_host), 2000);
        ToastCard* card = viewsOf(m_host).value(0)->card();
        QVERIFY(card);
        QAbstractButton* target = card->closeButton();
        if (press == Press::action) {
            QCOMPARE(card->actionButtons().size(), 1);
            target = card->actionButtons().first();
        }
        QTest::mouseClick(target, Qt::LeftButton);
        // A second press while it leaves changes nothing.
        QTest::mouseClick(target, Qt::LeftButton);
        QVERIFY(viewsOf(m_host).value(0)->isLeaving());

        QTRY_VERIFY_WITH_TIMEOUT(!stackOf(m_host), 2000);
        QCOMPARE(runs, actionRuns);
        QVERIFY(ToastQueue::items().isEmpty());
    }

    void neverTakesTheFocusOrEscape()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_host));
        m_field->setFocus();
        QCOMPARE(QApplication::focusWidget(), m_field.data());

        showToast(m_host, QStringLiteral("Sent"), {}, ToastVariant::success, kStays,
                  {ToastAction{QStringLiteral("View"), [] {}}});
        QTRY_VERIFY_WITH_TIMEOUT(allIn(m_host), 2000);
        QCOMPARE(QApplication::focusWidget(), m_field.data());

        QTest::keyClick(m_field, Qt::Key_Escape);
        ToastView* view = viewsOf(m_host).value(0);
        QVERIFY(view && !view->isLeaving());

        QTest::mouseClick(view->card()->closeButton(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), m_field.data());
        QTRY_VERIFY_WITH_TIMEOUT(!stackOf(m_host), 2000);
        QCOMPARE(QApplication::focusWidget(), m_field.data());
    }

    void pageStaysUsableBesideTheToasts()
    {
        auto* page = new QPushButton(QStringLiteral("page"));
        m_host->setPage(page);
        int clicks = 0;
        connect(page, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        // A narrow custom body above a full-width card: the column is wider than the body.
        showToast(m_host, QStringLiteral("narrow"), {}, ToastVariant::info, kStays, {},
                  [](std::function<void()>) { return new QLabel(QStringLiteral("narrow")); });
        showToast(m_host, QStringLiteral("Another notice"), {}, ToastVariant::info, kStays);
        QTRY_VERIFY_WITH_TIMEOUT(allIn(m_host), 2000);
        const QRect narrow = inHost(viewsOf(m_host).first(), m_host);
        const QRect wide = inHost(viewsOf(m_host).last(), m_host);
        QVERIFY(narrow.width() < wide.width());
        QWindow* window = m_host->windowHandle();

        // Inside the toast entry's rectangle, but away from every card: the page's.
        // Level with the narrow body's top, clear of the lower card's shadow room.
        const QPoint beside(narrow.left() - 40, narrow.top());
        QVERIFY(beside.x() > wide.left());
        QTest::mouseClick(window, Qt::LeftButton, {}, beside);
        QCOMPARE(clicks, 1);
        // On a card: the toast's (nothing on it reacts but its buttons).
        QTest::mouseClick(window, Qt::LeftButton, {}, wide.center());
        QCOMPARE(clicks, 1);
    }

    void lastLeavingRemovesTheEntry()
    {
        showToast(m_host, QStringLiteral("first"), {}, ToastVariant::info, 150ms);
        const QPointer<OverlayHost::Entry> first = m_host->topEntry(OverlayHost::Layer::toast);
        QVERIFY(first);
        QTRY_VERIFY_WITH_TIMEOUT(!first, 2000);
        QVERIFY(!m_host->topEntry(OverlayHost::Layer::toast));

        m_host->push(OverlayHost::Layer::sheet, new QLabel(QStringLiteral("sheet")));
        showToast(m_host, QStringLiteral("second"), {}, ToastVariant::info, kStays);
        OverlayHost::Entry* second = m_host->topEntry(OverlayHost::Layer::toast);
        QVERIFY(second);
        QCOMPARE(m_host->entries().last(), second);
        QCOMPARE(viewsOf(m_host).size(), 1);
    }

    void contentShowsWhatWasGiven_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("titleLines");
        QTest::addColumn<int>("messageLines");
        QTest::addColumn<bool>("cut");
        const QString longText =
            QStringLiteral("The quarterly digest could not be prepared because "
                           "one of the connected sources stopped answering "
                           "while it was being read, twice in a row, and the "
                           "service gave up after the third attempt today");
        QTest::newRow("title only")
            << QStringLiteral("Saved") << QString() << QStringList() << 1 << 0 << false;
        QTest::newRow("title, message and action")
            << QStringLiteral("Deleted") << QStringLiteral("One note was removed.")
            << QStringList{QStringLiteral("Undo")} << 1 << 1 << false;
        QTest::newRow("long title cut at two lines")
            << longText << QString() << QStringList() << 2 << 0 << true;
        QTest::newRow("long message cut at three lines")
            << QStringLiteral("Failed") << longText + longText << QStringList() << 1 << 3 << true;
    }
    void contentShowsWhatWasGiven()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, actions);
        QFETCH(int, titleLines);
        QFETCH(int, messageLines);
        QFETCH(bool, cut);
        QList<ToastAction> list;
        for (const auto& label : actions) {
            list.append({label, [] {}});
        }
        showToast(m_host, title, message, ToastVariant::warning, kStays, list);
        const ToastCard* card = viewsOf(m_host).value(0)->card();
        QVERIFY(card);
        const QStringList shownTitle = card->titleLabel()->shownLines();
        QCOMPARE(shownTitle.size(), titleLines);
        QCOMPARE(card->messageLabel() != nullptr, messageLines > 0);
        QStringList lastLines{shownTitle.last()};
        if (card->messageLabel()) {
            const QStringList shownMessage = card->messageLabel()->shownLines();
            QCOMPARE(shownMessage.size(), messageLines);
            lastLines = QStringList{shownMessage.last()};
        }
        QCOMPARE(lastLines.first().endsWith(QChar(0x2026)), cut);
        QStringList labels;
        for (const auto* button : card->actionButtons()) {
            labels.append(button->text());
        }
        QCOMPARE(labels, actions);
        // Nothing spills out of the card.
        for (const QWidget* child : card->findChildren<QWidget*>()) {
            QVERIFY2(card->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }

    void shortFormsStayFourSeconds_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<ToastVariant>("variant");
        QTest::newRow("showSuccess") << 0 << ToastVariant::success;
        QTest::newRow("showError") << 1 << ToastVariant::error;
        QTest::newRow("showWarning") << 2 << ToastVariant::warning;
        QTest::newRow("showInfo") << 3 << ToastVariant::info;
    }
    void shortFormsStayFourSeconds()
    {
        QFETCH(int, form);
        QFETCH(ToastVariant, variant);
        using Form = void (*)(QWidget*, const QString&, const QString&);
        const Form forms[] = {&showSuccess, &showError, &showWarning, &showInfo};
        forms[form](m_field, QStringLiteral("Failed to save"), QStringLiteral("Please try again."));

        const ToastView* view = viewsOf(m_host).value(0);
        QVERIFY(view && view->card());
        QCOMPARE(view->item()->duration, std::chrono::milliseconds(4s));
        QVERIFY(view->item()->actions.isEmpty());
        QVERIFY(view->isTimerRunning());
        QCOMPARE(view->card()->variant(), variant);
        const auto log = ToastLog::entries();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().variant, variant);
        QCOMPARE(log.first().message, QStringLiteral("Please try again."));
    }

    void errorIsRedWithTheCross()
    {
        QCOMPARE(ToastCard::accentOf(ToastVariant::error).rgba(), 0xFFE53E3E);
        QVERIFY(ToastCard::iconOf(ToastVariant::error) == AppIcons::close);
        QCOMPARE(ToastCard::accentOf(ToastVariant::success).rgba(), 0xFF0F7B0F);
        QCOMPARE(ToastCard::accentOf(ToastVariant::info).rgba(), 0xFF0078D4);
        QCOMPARE(ToastCard::accentOf(ToastVariant::warning).rgba(), 0xFFCA5D00);
    }

    void customBodyReplacesTheCard()
    {
        std::function<void()> dismissBody;
        showToast(m_host, QStringLiteral("Update ready"), {}, ToastVariant::info, kStays, {},
                  [&dismissBody](std::function<void()> dismiss) {
                      dismissBody = dismiss;
                      auto* body = new QLabel(QStringLiteral("Restart to update"));
                      body->setObjectName(QStringLiteral("customBody"));
                      return body;
                  });
        QTRY_VERIFY_WITH_TIMEOUT(allIn(m_host), 2000);
        const ToastView* view = viewsOf(m_host).value(0);
        QVERIFY(view);
        QVERIFY(!view->card());
        QCOMPARE(view->body()->objectName(), QStringLiteral("customBody"));
        // A small body is held at the narrowest wide width.
        QCOMPARE(view->width(), 280);
        dismissBody();
        QTRY_VERIFY_WITH_TIMEOUT(!stackOf(m_host), 2000);
        // Calling it after the toast has gone does nothing.
        dismissBody();
    }

    void droppedWithoutAnOverlay()
    {
        QWidget bare;
        showToast(&bare, QStringLiteral("Saved"));
        QVERIFY(ToastQueue::items().isEmpty());
        QVERIFY(ToastLog::entries().isEmpty());
    }

    void eachWindowShowsItsOwnToasts()
    {
        OverlayHost other;
        other.resize(700, 500);
        other.show();
        showInfo(m_field, QStringLiteral("here"));
        showInfo(&other, QStringLiteral("there"));
        QCOMPARE(titlesTopDown(m_host), QStringList{"here"});
        QCOMPARE(titlesTopDown(&other), QStringList{"there"});
    }

    void aClosedWindowTakesItsToastsAlong()
    {
        auto* other = new OverlayHost;
        other->resize(700, 500);
        other->show();
        showInfo(other, QStringLiteral("gone with the window"));
        delete other;
        QVERIFY(ToastQueue::items().isEmpty());
        showInfo(m_host, QStringLiteral("fresh"));
        QCOMPARE(titlesTopDown(m_host), QStringList{"fresh"});
    }

private:
    QPointer<OverlayHost> m_host;
    QPointer<QLineEdit> m_field;
};

KELD_TEST(TestToasts);
#include "tst_toasts.moc"
