#include "support/test_registry.h"

#include "services/stores/preferences_store.h"
#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/library/template_library_grid.h"
#include "theme/ui/shell/template_library_scaffold.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

struct Goal {
    QString title;
    QString summary;
    QString category;
    QString cadence;
};

const QList<Goal> kGoals = {
    {QStringLiteral("Grow repeat orders by 15%"),
     QStringLiteral("Bring last quarter's buyers back with a loyalty offer and a follow-up "
                    "after every second order."),
     QStringLiteral("revenue"), QStringLiteral("Reviewed weekly")},
    {QStringLiteral("Answer every review within a day"),
     QStringLiteral("Keep the rating up by replying to each new review, good or bad."),
     QStringLiteral("customer-care"), QStringLiteral("Checked daily")},
    {QStringLiteral("Hold a monthly town hall"),
     QStringLiteral("Meet residents in person and collect the three most raised issues."),
     QStringLiteral("community_outreach"), QStringLiteral("Monthly")},
    {QStringLiteral("Cut average delivery time to 30 minutes"),
     QStringLiteral("Track kitchen-to-door time per branch and act on the slowest one."),
     QStringLiteral("revenue"), QStringLiteral("Reviewed weekly")},
    {QStringLiteral("Thank every new donor personally"), QStringLiteral("   "), QString(),
     QStringLiteral("After each gift")},
    {QStringLiteral("Reach 2,000 newsletter readers"),
     QStringLiteral("Grow the list through the website, events and the shop counter."),
     QStringLiteral("community_outreach"), QStringLiteral("Monthly")},
};

TemplateLibraryScaffold::Params goalLibrary(const QList<Goal>& goals, bool loading = false,
                                            std::optional<QString> error = std::nullopt)
{
    TemplateLibraryEntries::Accessors<Goal> with;
    with.titleOf = [](const Goal& g) { return g.title; };
    with.summaryOf = [](const Goal& g) { return g.summary; };
    with.categoryOf = [](const Goal& g) { return g.category; };
    with.metaLineBuilder = [](QWidget*, const Goal& g) -> QWidget* {
        return new StyledTextLabel(g.cadence, AppTheme::caption, &AppTheme::txtTertiary);
    };
    with.actionBuilder = [](QWidget*, const Goal&) -> QWidget* {
        return PrimaryButton::topBar(QStringLiteral("Use this goal"), [] {});
    };
    TemplateLibraryScaffold::Params p;
    p.title = QStringLiteral("Goal library");
    p.description = QStringLiteral(
        "Goals other operators track. Pick one and we'll shape it to your business in chat.");
    p.introId = QStringLiteral("goals.library");
    p.searchHint = QStringLiteral("Search goals");
    p.icon = AppIcons::trendingUp;
    p.entries = TemplateLibraryEntries::of(goals, with);
    p.loading = loading;
    p.error = std::move(error);
    p.onRefresh = []() -> QCoro::Task<void> { co_return; };
    return p;
}

// The page under a top bar as the shell draws it on a wide window (the page publishes its title
// there); narrow pages draw their own app bar.
QWidget* framed(TemplateLibraryScaffold* scaffold, bool expanded)
{
    auto* root = new Gallery::Backdrop;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (expanded) {
        PageTopBar::Params bar;
        bar.title = QStringLiteral("Goal library");
        bar.showBack = true;
        column->addWidget(new PageTopBar(bar));
    }
    column->addWidget(scaffold, 1);
    return root;
}

void galleryTemplateLibrarySettle(QWidget* root)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        for (auto* list : root->findChildren<LazyListView*>()) {
            list->layoutNow();
        }
    }
}

} // namespace

class TestGalleryTemplateLibrary final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void library_data();
    void library();
    void states_data();
    void states();

private:
    QTemporaryDir m_dir;
};
KELD_TEST(TestGalleryTemplateLibrary);

void TestGalleryTemplateLibrary::initTestCase()
{
    AppFonts::ensureLoaded();
    QVERIFY(m_dir.isValid());
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
}

void TestGalleryTemplateLibrary::library_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::newRow("light 700") << false << 700;
    QTest::newRow("dark 700") << true << 700;
    QTest::newRow("light 1000") << false << 1000;
    QTest::newRow("dark 1000") << true << 1000;
}

void TestGalleryTemplateLibrary::library()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    auto* scaffold = new TemplateLibraryScaffold(goalLibrary(kGoals));
    std::unique_ptr<QWidget> root(framed(scaffold, width >= 840));
    Gallery::applyLook(root.get(), dark, 1.0);
    root->resize(width, 1100);
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    galleryTemplateLibrarySettle(root.get());

    auto* grid = qobject_cast<TemplateLibraryGrid*>(scaffold->content());
    QVERIFY(grid);
    QCOMPARE(grid->columnCount(), width >= 840 ? 2 : 1);
    const QString name = QStringLiteral("template_library_%1_%2")
                             .arg(width)
                             .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(QFileInfo(Gallery::save(root.get(), name, root->size())).size() > 0);
}

void TestGalleryTemplateLibrary::states_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestGalleryTemplateLibrary::states()
{
    QFETCH(bool, dark);
    auto* root = new Gallery::Backdrop;
    std::unique_ptr<QWidget> owner(root);
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QList<TemplateLibraryScaffold*> pages = {
        new TemplateLibraryScaffold(goalLibrary(kGoals, true)),
        new TemplateLibraryScaffold(
            goalLibrary(kGoals, false, QStringLiteral("Could not load the goal library."))),
        new TemplateLibraryScaffold(goalLibrary({})),
        new TemplateLibraryScaffold(goalLibrary(kGoals)),
    };
    for (auto* page : pages) {
        row->addWidget(page, 1);
    }
    Gallery::applyLook(root, dark, 1.0);
    // Each page is narrow: the window (not the page) is wide, so the controls sit in a card.
    root->resize(1640, 760);
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root));
    pages.last()->searchController()->setText(QStringLiteral("kiosk"));
    galleryTemplateLibrarySettle(root);
    QCOMPARE(pages.last()->content()->objectName(), QStringLiteral("TemplateLibraryNoMatch"));
    const QString name = QStringLiteral("template_library_states_") +
                         (dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(QFileInfo(Gallery::save(root, name, root->size())).size() > 0);
}

#include "tst_gallery_template_library.moc"
