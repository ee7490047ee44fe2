#include "support/test_registry.h"

#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The one host of a screen's phases: one widget per phase, built on entry, the old one gone.
class TestPageStates final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachPhaseBuildsOnceAndReplacesTheOld()
    {
        int contentBuilds = 0;
        PageStates states({.content = [&contentBuilds] {
            ++contentBuilds;
            return new QWidget;
        }});
        states.resize(400, 300);
        states.show();
        QSignalSpy phases(&states, &PageStates::phaseChanged);

        states.showLoading();
        QPointer<QWidget> loading = states.current();
        QVERIFY(loading);
        states.showLoading();
        QCOMPARE(states.current(), loading.data());

        states.showContent();
        states.showContent();
        QCOMPARE(contentBuilds, 1);
        QCOMPARE(states.phase(), PageStates::Phase::content);
        // The old phase is hidden at once and deleted from the event loop.
        QVERIFY(loading && loading->isHidden());
        QTRY_VERIFY(!loading);

        states.showContent(true);
        QCOMPARE(contentBuilds, 2);
        QCOMPARE(phases.size(), 3);
    }

    void errorOffersRetryOnlyWithOne()
    {
        int retries = 0;
        PageStates states({.content = [] { return new QWidget; }});
        states.show();

        states.showError(QStringLiteral("Failed to load tasks"), [&retries] { ++retries; });
        QCOMPARE(states.errorMessage(), QStringLiteral("Failed to load tasks"));
        auto* retry = states.current()->findChild<PrimaryButton*>();
        QVERIFY(retry);
        QCOMPARE(retry->accessibleName(), QStringLiteral("Retry"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(retries, 1);

        // Another message is another error panel; without a retry it has no button.
        states.showError(QStringLiteral("Not found"));
        QCOMPARE(states.errorMessage(), QStringLiteral("Not found"));
        QVERIFY(!states.current()->findChild<PrimaryButton*>());

        states.showEmpty();
        QVERIFY(states.errorMessage().isEmpty());
        QCOMPARE(states.phase(), PageStates::Phase::empty);
    }

    void focusOnThePhaseItselfStaysInThePage_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("built anew") << false;
        QTest::newRow("kept") << true;
    }
    void focusOnThePhaseItselfStaysInThePage()
    {
        // A phase that takes the focus itself (a list), with no name of its own.
        QFETCH(bool, kept);
        PageStates states({.content =
                               [] {
                                   auto* list = new QWidget;
                                   list->setFocusPolicy(Qt::StrongFocus);
                                   return list;
                               },
                           .keepContent = kept});
        states.resize(400, 300);
        states.show();
        QVERIFY(QTest::qWaitForWindowActive(&states));
        states.showContent();
        QPointer<QWidget> list = states.current();
        list->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), list.data());

        states.showLoading();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&states));
        states.showContent();
        QCOMPARE(states.current() == list.data(), kept);
    }

    void firstShownPhaseTakesTheFocusLeftOnLoading_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("rule");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("expected");
        QTest::newRow("on the loading phase") << u"loading"_s << true << false << u"first"_s;
        QTest::newRow("nowhere") << u"nowhere"_s << true << false << u"first"_s;
        QTest::newRow("empty, on the loading phase") << u"loading"_s << true << true << u"first"_s;
        QTest::newRow("elsewhere in the page") << u"field"_s << true << false << u"field"_s;
        QTest::newRow("on the loading phase, no rule")
            << u"loading"_s << false << false << u"host"_s;
    }
    void firstShownPhaseTakesTheFocusLeftOnLoading()
    {
        // A list whose rows arrive under the window's first focus: the first row takes it, as
        // a stack of views hands it on, unless the focus is on another control of the page.
        QFETCH(QString, focus);
        QFETCH(bool, rule);
        QFETCH(bool, empty);
        QFETCH(QString, expected);
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* field = new QLineEdit;
        field->setObjectName(u"field"_s);
        layout->addWidget(field);
        const PageStates::Build rows = [] {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            for (const QString& name : {u"first"_s, u"second"_s}) {
                auto* row = new QPushButton(name);
                row->setObjectName(name);
                column->addWidget(row);
            }
            return content;
        };
        auto* states = new PageStates({.loading =
                                           [] {
                                               auto* placeholder = new QWidget;
                                               placeholder->setObjectName(u"loading"_s);
                                               placeholder->setFocusPolicy(Qt::StrongFocus);
                                               return placeholder;
                                           },
                                       .empty = rows,
                                       .content = rows,
                                       .focusFirstShown = rule});
        layout->addWidget(states, 1);
        page.resize(400, 300);
        states->showLoading();
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        if (focus == u"loading"_s) {
            states->current()->setFocus(Qt::ActiveWindowFocusReason);
        } else if (focus == u"field"_s) {
            field->setFocus(Qt::OtherFocusReason);
        } else if (QApplication::focusWidget()) {
            QApplication::focusWidget()->clearFocus();
        }
        QVERIFY(focus != u"nowhere"_s || !page.focusWidget());

        empty ? states->showEmpty() : states->showContent();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused == states ? u"host"_s : focused->objectName(), expected);
    }

    void contentViewsSwapAndLiveOn()
    {
        // Two views of the same data, both made beforehand and filled while hidden.
        QWidget* shown = nullptr;
        PageStates states({.contentView = [&shown] { return shown; }});
        QPointer<QWidget> grid = new QWidget(&states);
        QPointer<QWidget> list = new QWidget(&states);
        grid->hide();
        list->hide();
        states.resize(400, 300);
        states.show();
        QSignalSpy phases(&states, &PageStates::phaseChanged);

        shown = grid;
        states.showContent();
        states.showContent();
        QCOMPARE(states.current(), grid.data());
        QVERIFY(grid->isVisible());
        QCOMPARE(phases.size(), 1);

        shown = list;
        states.showContent();
        QCOMPARE(states.current(), list.data());
        QCOMPARE(states.phase(), PageStates::Phase::content);
        states.showLoading();
        states.showError(QStringLiteral("Not found"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(grid && list);
        QVERIFY(grid->isHidden() && list->isHidden());

        shown = grid;
        states.showContent();
        QCOMPARE(states.current(), grid.data());
        QVERIFY(grid->isVisible());
        QVERIFY(list->isHidden());
        QTRY_COMPARE(grid->geometry(), states.rect());
    }

    void keptPhaseLivesThroughOtherPhases_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::newRow("loading") << true;
        QTest::newRow("empty") << false;
    }
    void keptPhaseLivesThroughOtherPhases()
    {
        QFETCH(bool, loading);
        int builds = 0;
        QPointer<QWidget> handed;
        const PageStates::Build build = [&builds, &handed]() -> QWidget* {
            // The first build hands over a widget made beforehand.
            return ++builds == 1 ? handed.data() : new QWidget;
        };
        PageStates states({.loading = loading ? build : PageStates::Build(),
                           .empty = loading ? PageStates::Build() : build,
                           .content = [] { return new QWidget; },
                           .keepLoading = loading,
                           .keepEmpty = !loading});
        handed = new QWidget(&states);
        handed->hide();
        states.resize(400, 300);
        states.show();
        const auto enter = [&states, loading] {
            loading ? states.showLoading() : states.showEmpty();
        };

        enter();
        QCOMPARE(states.current(), handed.data());
        QVERIFY(handed->isVisible());
        states.showContent();
        states.showError(QStringLiteral("Not found"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Hidden while another phase shows, not deleted.
        QVERIFY(handed);
        QVERIFY(handed->isHidden());
        enter();
        QCOMPARE(states.current(), handed.data());
        QVERIFY(handed->isVisible());
        QCOMPARE(builds, 1);

        if (!loading) {
            // A changed text builds the empty phase anew; the kept one goes.
            states.showEmpty(true);
            QCOMPARE(builds, 2);
            QVERIFY(states.current() != handed.data());
            QTRY_VERIFY(!handed);
        }
    }
};

KELD_TEST(TestPageStates);
#include "tst_page_states.moc"
