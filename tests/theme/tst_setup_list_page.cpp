#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "services/stores/preferences_store.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestSetupListPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bodyByState_data();
    void bodyByState();
    void errorCardShowsTheTextAndPullsToRefresh();
    void boundPageFollowsItsSourceInPlace();
    void controlsAreReplacedInPlace();
    void errorBuilderReplacesTheCard();
    void scrollRepaintsOnlyTheStripScrolledIn();
    void searchCardLinesUpWithTheRows_data();
    void searchCardLinesUpWithTheRows();

private:
    QTemporaryDir m_dir;
};
KELD_TEST(TestSetupListPage);

namespace {
SetupListPage::Options options(bool loading, std::optional<QString> error, bool showControls)
{
    SetupListPage::Options o;
    o.title = QStringLiteral("Message templates");
    o.pageId = QStringLiteral("email-templates");
    o.introTitle = QStringLiteral("Message templates");
    o.description = QStringLiteral("Reusable messages for your replies.");
    o.isLoading = loading;
    o.error = std::move(error);
    o.itemCount = 5;
    o.itemBuilder = [](QWidget*, int index) {
        return new StyledTextLabel(QStringLiteral("Template %1").arg(index), AppTheme::bodyMedium);
    };
    o.skeletonCount = 4;
    o.controls = new ElegantListControls({});
    o.showControls = showControls;
    return o;
}
// A row of a fixed height in a colour of its own that counts its paints.
class PaintCountingRow final : public QWidget {
public:
    explicit PaintCountingRow(int index)
        : m_index(index)
    {
    }
    [[nodiscard]] QSize sizeHint() const override { return {200, 40}; }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter p(this);
        p.fillRect(rect().adjusted(0, 2, 0, -2), QColor::fromHsv((m_index * 37) % 360, 160, 220));
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_index));
    }

private:
    int m_index;
};
} // namespace

void TestSetupListPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
}

void TestSetupListPage::bodyByState_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<std::optional<QString>>("error");
    QTest::addColumn<bool>("showControls");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<int>("rows");
    QTest::newRow("loaded with controls") << false << std::optional<QString>() << true << true << 5;
    QTest::newRow("showControls off hides the bar")
        << false << std::optional<QString>() << false << false << 5;
    QTest::newRow("loading: placeholder cards, no bar")
        << true << std::optional<QString>() << true << false << 4;
    QTest::newRow("error: one error card, no bar")
        << false << std::optional<QString>("Could not load templates") << true << false << 1;
}

void TestSetupListPage::bodyByState()
{
    QFETCH(bool, loading);
    QFETCH(std::optional<QString>, error);
    QFETCH(bool, showControls);
    QFETCH(bool, controls);
    QFETCH(int, rows);
    SetupListPage page(options(loading, error, showControls));
    page.resize(1000, 800);
    page.show();
    QCOMPARE(page.showsControls(), controls);
    QVERIFY(page.list());
    QCOMPARE(page.list()->rowCount(), rows);
    QCOMPARE(page.errorCard() != nullptr, error.has_value());
}

void TestSetupListPage::errorCardShowsTheTextAndPullsToRefresh()
{
    int refreshes = 0;
    SetupListPage::Options o = options(false, QStringLiteral("I couldn't load your kits."), true);
    o.onRefresh = [&refreshes]() -> QCoro::Task<void> {
        ++refreshes;
        co_return;
    };
    SetupListPage page(o);
    page.resize(800, 600);
    page.show();
    QCOMPARE(page.errorText(), QStringLiteral("I couldn't load your kits."));
    const QList<StyledTextLabel*> labels = page.errorCard()->findChildren<StyledTextLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QStringLiteral("I couldn't load your kits."));
    page.list()->triggerRefresh();
    QCOMPARE(refreshes, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!page.list()->isRefreshing(), 1000);
}

void TestSetupListPage::boundPageFollowsItsSourceInPlace()
{
    // A bound page stays the same widget through every phase; its controls stand over the
    // content only, its rows come from the count read when the content is built, and a content
    // list that was left builds no more rows.
    SetupListPage::Options o = options(false, std::nullopt, true);
    int rowCount = 0;
    int built = 0;
    o.rowCount = [&rowCount] { return rowCount; };
    o.itemBuilder = [&built](QWidget*, int index) {
        ++built;
        return new StyledTextLabel(QStringLiteral("Row %1").arg(index), AppTheme::bodyMedium);
    };
    SetupListPage page(o);
    page.resize(1000, 800);
    page.show();
    PageStates::Phase phase = PageStates::Phase::loading;
    QString error;
    PhaseSource source;
    source.phase = [&phase] { return phase; };
    source.errorText = [&error] { return error; };
    source.rebuildContent = true;
    page.follow(std::move(source));

    struct Step {
        const char* name;
        PageStates::Phase phase;
        int rows;
        QString error;
        bool controls;
        int listRows;
    };
    const QList<Step> steps = {
        {"loading", PageStates::Phase::loading, 0, {}, false, 4},
        {"content", PageStates::Phase::content, 3, {}, true, 3},
        {"content again, more rows", PageStates::Phase::content, 6, {}, true, 6},
        {"error", PageStates::Phase::error, 6, QStringLiteral("Could not load"), false, 1},
        {"content after the error", PageStates::Phase::content, 2, {}, true, 2},
    };
    for (const Step& step : steps) {
        QPointer<LazyListView> before = page.list();
        phase = step.phase;
        rowCount = step.rows;
        error = step.error;
        page.refresh();
        QVERIFY2(page.list(), step.name);
        QCOMPARE(page.showsControls(), step.controls);
        QCOMPARE(page.list()->rowCount(), step.listRows);
        if (step.phase == PageStates::Phase::error) {
            QCOMPARE(page.errorText(), step.error);
        }
        if (before && before != page.list()) {
            // The list left behind lays its rows out again before it goes: none is built.
            const int builtBefore = built;
            before->rebuildRow(0);
            QCOMPARE(built, builtBefore);
        }
    }
}

void TestSetupListPage::controlsAreReplacedInPlace()
{
    // The bar is filled, replaced and emptied in place; the focus in it moves to the new bar, and
    // the bar stands over the content only.
    TextController search;
    const auto controls = [&search](const QString& name) {
        ElegantListControls::Params params;
        params.searchController = &search;
        params.searchHint = QStringLiteral("Search templates");
        auto* bar = new ElegantListControls(std::move(params));
        bar->setObjectName(name);
        return bar;
    };
    const auto tabStop = [](QWidget* part) -> QWidget* {
        for (QWidget* child : part->findChildren<QWidget*>()) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isVisible()) {
                return child;
            }
        }
        return nullptr;
    };
    SetupListPage::Options o = options(false, std::nullopt, true);
    delete o.controls;
    o.controls = nullptr;
    SetupListPage page(o);
    page.resize(1000, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    PageStates::Phase phase = PageStates::Phase::content;
    PhaseSource source;
    source.phase = [&phase] { return phase; };
    page.follow(std::move(source));
    QVERIFY(!page.showsControls());

    page.setControls(controls(QStringLiteral("first")));
    QVERIFY(page.showsControls());
    auto* first = page.findChild<QWidget*>(QStringLiteral("first"));
    QVERIFY(first);
    QTRY_VERIFY(first->isVisible());
    QWidget* field = tabStop(first);
    QVERIFY(field);
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());

    page.setControls(controls(QStringLiteral("second")));
    auto* second = page.findChild<QWidget*>(QStringLiteral("second"));
    QVERIFY(second);
    QTRY_VERIFY(second->isVisible());
    QTRY_VERIFY(QApplication::focusWidget() && second->isAncestorOf(QApplication::focusWidget()));
    QTRY_VERIFY(!page.findChild<QWidget*>(QStringLiteral("first")));

    phase = PageStates::Phase::loading;
    page.refresh();
    QVERIFY(!page.showsControls());
    phase = PageStates::Phase::content;
    page.refresh();
    QVERIFY(page.showsControls());

    page.setControls(nullptr);
    QVERIFY(!page.showsControls());
    QTRY_VERIFY(!page.findChild<QWidget*>(QStringLiteral("second")));
}

void TestSetupListPage::errorBuilderReplacesTheCard()
{
    SetupListPage::Options o = options(false, QStringLiteral("offline"), false);
    QString built;
    o.errorBuilder = [&built](const QString& error) {
        built = error;
        return new QWidget;
    };
    SetupListPage page(o);
    page.resize(800, 600);
    page.show();
    QCOMPARE(built, QStringLiteral("offline"));
    QVERIFY(!page.errorCard());
}

void TestSetupListPage::scrollRepaintsOnlyTheStripScrolledIn()
{
    SetupListPage::Options o = options(false, std::nullopt, false);
    o.itemCount = 200;
    QHash<int, QPointer<PaintCountingRow>> rows;
    o.itemBuilder = [&rows](QWidget*, int index) {
        auto* row = new PaintCountingRow(index);
        rows.insert(index, row);
        return row;
    };
    SetupListPage page(o);
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    LazyListView* list = page.list();
    QTRY_VERIFY(rows.value(0) && rows.value(0)->paints > 0);
    const auto inView = [list](const QWidget* row) {
        return QRect(row->mapTo(list->viewport(), QPoint()), row->size());
    };

    for (const int step : {96, 96, -40}) {
        for (PaintCountingRow* row : std::as_const(rows)) {
            if (row) {
                row->paints = 0;
            }
        }
        const int vw = list->viewport()->width();
        const int vh = list->viewport()->height();
        // After the step: the part of the view that shows what it showed before, and the strip
        // scrolled in.
        const QRect kept = step > 0 ? QRect(0, 0, vw, vh - step) : QRect(0, -step, vw, vh + step);
        const QRect strip = step > 0 ? QRect(0, vh - step, vw, step) : QRect(0, 0, vw, -step);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + step);
        QTRY_VERIFY(std::any_of(rows.cbegin(), rows.cend(), [&](const auto& row) {
            return row && row->isVisible() && inView(row).intersects(strip) && row->paints > 0;
        }));
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            const PaintCountingRow* row = it.value();
            if (row && row->isVisible() && kept.contains(inView(row))) {
                QVERIFY2(row->paints == 0,
                         qPrintable(QStringLiteral("row %1 painted again").arg(it.key())));
            }
        }
        // What the copy left in the window is what a full paint gives.
        const QImage shown = page.screen()->grabWindow(page.winId()).toImage();
        const QImage painted = page.grab().toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 painted.convertToFormat(QImage::Format_RGB32));
    }
}

#include "tst_setup_list_page.moc"

void TestSetupListPage::searchCardLinesUpWithTheRows_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide, the band at its widest") << 1600;
    QTest::newRow("wide") << 1100;
    QTest::newRow("narrow, no card") << 700;
}

// The search card above the list spans exactly the rows under it; on a narrow page, where the
// controls lose their card, the bar lines up with the rows' edges.
void TestSetupListPage::searchCardLinesUpWithTheRows()
{
    QFETCH(int, width);
    TextController search;
    SetupListPage::Options o = options(false, std::nullopt, true);
    delete o.controls;
    ElegantListControls::Params params;
    params.searchController = &search;
    params.searchHint = QStringLiteral("Search templates");
    o.controls = new ElegantListControls(std::move(params));
    o.controls->setObjectName(QStringLiteral("templateControls"));
    SetupListPage page(o);
    page.resize(width, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(page.list()->rowWidget(0) && page.list()->rowWidget(0)->isVisible());
    QApplication::processEvents();
    QWidget* card = page.findChild<QWidget*>(QStringLiteral("controlsCard"));
    const QWidget* band =
        card && card->isVisible() ? card : page.findChild<QWidget*>("templateControls");
    QVERIFY(band);
    const QWidget* row = page.list()->rowWidget(0);
    const int bandLeft = band->mapTo(&page, QPoint(0, 0)).x();
    const int rowLeft = row->mapTo(&page, QPoint(0, 0)).x();
    QCOMPARE(bandLeft, rowLeft);
    QCOMPARE(bandLeft + band->width(), rowLeft + row->width());
}
