#include "support/test_registry.h"

#include "animation_clock.h"
#include "theme/motion.h"
#include "theme/ui/sliding_page_stack.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
namespace SlidingPageStackTest {

// A page with one text field, named after its index.
QWidget* fieldPage(int index)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page %1").arg(index));
    auto* layout = new QVBoxLayout(page);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("field %1").arg(index));
    layout->addWidget(field);
    layout->addStretch(1);
    return page;
}

struct Host {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    SlidingPageStack* stack = nullptr;

    explicit Host(int pages, int current = 0)
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new SlidingPageStack;
        layout->addWidget(stack);
        stack->setPages(pages, fieldPage, current);
        window->resize(400, 300);
    }
};

// The indexes of the pages that show now.
QList<int> shownPages(const SlidingPageStack& stack)
{
    QList<int> shown;
    for (int i = 0; i < stack.count(); ++i) {
        if (QWidget* page = stack.page(i); page && page->isVisible()) {
            shown.append(i);
        }
    }
    return shown;
}

// Only `index` shows, filling the stack.
bool restsOn(const SlidingPageStack& stack, int index)
{
    QWidget* page = stack.page(index);
    return page && shownPages(stack) == QList<int>{index} && page->geometry() == stack.rect() &&
           stack.currentIndex() == index && !stack.isSliding();
}

} // namespace SlidingPageStackTest
} // namespace

class TestSlidingPageStack final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }

    // Each switch ends with the page chosen last filling the stack; with motion it slides (two
    // pages in view on the way), with less motion it is there at once. A switch during a slide,
    // on to a third page or back to the one leaving, ends on that choice.
    void switchesEndOnTheLastChoice_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<bool>("reduced");
        const QList<std::pair<const char*, QList<int>>> cases{
            {"next page", {1}},
            {"earlier page", {0}},
            {"far page", {4}},
            {"on to a third during a slide", {3, 1}},
            {"back during a slide", {3, 2}},
        };
        for (const auto& [name, choices] : cases) {
            QTest::newRow(name) << choices << false;
            QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", less motion")))
                << choices << true;
        }
    }
    void switchesEndOnTheLastChoice()
    {
        using namespace SlidingPageStackTest;
        QFETCH(QList<int>, choices);
        QFETCH(bool, reduced);
        AnimationClock::Driver clock;
        clock.take();
        Host host(5, 2);
        host.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
        QVERIFY(restsOn(*host.stack, 2));
        ReducedMotion::instance().setReducedForTesting(reduced);
        QSignalSpy settled(host.stack, &SlidingPageStack::settled);
        for (const int choice : std::as_const(choices)) {
            host.stack->setCurrentIndex(choice);
            if (reduced) {
                QVERIFY(restsOn(*host.stack, choice));
                continue;
            }
            QVERIFY(host.stack->isSliding());
            EventWaits::runQueued();
            clock.jump(SlidingPageStack::kDefaultSlideMs / 3);
            // On its way: the page chosen is in view, not yet in place.
            QVERIFY(shownPages(*host.stack).contains(choice));
            QVERIFY(shownPages(*host.stack).size() == 2);
            QVERIFY(host.stack->page(choice)->x() != 0);
        }
        AnimationClock::finishRunning();
        QVERIFY(restsOn(*host.stack, choices.last()));
        QCOMPARE(settled.last().first().toInt(), choices.last());
        if (choices == QList<int>{4}) {
            // The pages on the way are never built.
            QVERIFY(!host.stack->page(3));
        }
    }

    // The focus in the page that leaves goes into the page that comes in; coming back, the
    // first page's field has it again, with its text.
    void focusFollowsTheShownPage()
    {
        using namespace SlidingPageStackTest;
        ReducedMotion::instance().setReducedForTesting(true);
        Host host(3);
        host.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
        QApplication::setActiveWindow(host.window.get());
        auto* first = host.stack->page(0)->findChild<QLineEdit*>();
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("kept"));
        QTRY_VERIFY(first->hasFocus());
        host.stack->setCurrentIndex(1);
        auto* second = host.stack->page(1)->findChild<QLineEdit*>();
        QTRY_VERIFY(second->hasFocus());
        host.stack->setCurrentIndex(0);
        QCOMPARE(host.stack->page(0)->findChild<QLineEdit*>(), first);
        QTRY_VERIFY(first->hasFocus());
        QCOMPARE(first->text(), QStringLiteral("kept"));
    }

    // Starting over drops the pages built and shows the page asked for (held to the range) at
    // once, even with motion on.
    void startingOverShowsAtOnce()
    {
        using namespace SlidingPageStackTest;
        Host host(4);
        host.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
        const QPointer<QWidget> old = host.stack->page(0);
        host.stack->setCurrentIndex(3);
        host.stack->setPages(2, fieldPage, 3);
        QVERIFY(restsOn(*host.stack, 1));
        QTRY_VERIFY(!old);
    }
};

KELD_TEST(TestSlidingPageStack);
#include "tst_sliding_page_stack.moc"
