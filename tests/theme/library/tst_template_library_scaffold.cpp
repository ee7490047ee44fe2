#include "support/test_registry.h"
#include "../../services/event_waits.h"

#include "services/stores/preferences_store.h"
#include "support/overlay_window.h"
#include "support/test_metatypes.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/library/template_library_filter.h"
#include "theme/ui/library/template_library_grid.h"
#include "theme/ui/shell/template_library_scaffold.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotimer.h>

#include <memory>

namespace {

struct SampleEntry {
    QString title;
    QString summary;
    QString category;
};

const QList<SampleEntry> kLibrary = {
    {QStringLiteral("Weekly pipeline review"), QStringLiteral("Look over open deals."),
     QStringLiteral("follow-up")},
    {QStringLiteral("Grow repeat orders"), QStringLiteral("Bring back last month's buyers."),
     QStringLiteral("sales")},
    {QStringLiteral("Thank new donors"), QStringLiteral("   "), QString()},
    {QStringLiteral("Chase unpaid invoices"), QStringLiteral("Nudge clients after 30 days."),
     QStringLiteral("follow_up")},
    {QStringLiteral("Quarterly town hall"), QStringLiteral("Meet residents, then follow up."),
     QStringLiteral("sales")},
};

TemplateLibraryEntries entriesOf(const QList<SampleEntry>& list,
                                 std::function<void(const SampleEntry&)> onOpen = {},
                                 int* actionPresses = nullptr)
{
    TemplateLibraryEntries::Accessors<SampleEntry> with;
    with.titleOf = [](const SampleEntry& e) { return e.title; };
    with.summaryOf = [](const SampleEntry& e) { return e.summary; };
    with.categoryOf = [](const SampleEntry& e) { return e.category; };
    with.actionBuilder = [actionPresses](QWidget*, const SampleEntry& e) -> QWidget* {
        auto* button = new PrimaryButton(QStringLiteral("Add"), [actionPresses] {
            if (actionPresses) {
                ++*actionPresses;
            }
        });
        button->setAccessibleName(QStringLiteral("Add ") + e.title);
        return button;
    };
    with.onOpen = std::move(onOpen);
    return TemplateLibraryEntries::of(list, with);
}

TemplateLibraryScaffold::Params params(const QList<SampleEntry>& list, bool loading = false,
                                       std::optional<QString> error = std::nullopt)
{
    TemplateLibraryScaffold::Params p;
    p.title = QStringLiteral("Goal library");
    p.description = QStringLiteral("Goals other operators track.");
    p.introId = QStringLiteral("goals.library");
    p.searchHint = QStringLiteral("Search goals");
    p.icon = AppIcons::star;
    p.entries = entriesOf(list);
    p.loading = loading;
    p.error = std::move(error);
    return p;
}

// The titles of the cards shown now.
QStringList cardTitles(const TemplateLibraryScaffold& scaffold)
{
    QStringList titles;
    if (auto* grid = qobject_cast<TemplateLibraryGrid*>(scaffold.content())) {
        for (QWidget* card : grid->cards()) {
            titles.append(card->accessibleName());
        }
    }
    return titles;
}

void layOut(TemplateLibraryScaffold& scaffold)
{
    QCoreApplication::processEvents();
    if (scaffold.page() && scaffold.page()->list()) {
        scaffold.page()->list()->layoutNow();
    }
}

// Opens the category menu and picks its row `row` (0 is "All categories").
void pickCategory(OverlayHost* host, TemplateLibraryScaffold& scaffold, int row)
{
    QVERIFY(scaffold.controls());
    ElegantDropdownButton* pill = scaffold.controls()->filterPills().value(0);
    QVERIFY(pill);
    // A rebuilt bar places its pills on the next layout pass.
    QTRY_VERIFY_WITH_TIMEOUT(!pill->size().isEmpty() && pill->isVisible(), 2000);
    QTest::mouseClick(pill, Qt::LeftButton);
    OverlayHost::Entry* entry = host->topEntry(OverlayHost::Layer::popup);
    QVERIFY(entry);
    auto* menu = qobject_cast<ElegantPopupMenu*>(entry->content());
    QVERIFY(menu);
    QTest::mouseClick(menu->rowWidget(row), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!host->topEntry(OverlayHost::Layer::popup), 2000);
    layOut(scaffold);
}

} // namespace

class TestTemplateLibraryScaffold final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void categoryLabels_data();
    void categoryLabels();
    void categoryOrderKeepsFirstOccurrenceAndOtherLast();
    void filterAndSearch_data();
    void filterAndSearch();
    void bodyFollowsHostState_data();
    void bodyFollowsHostState();
    void tryAgainRunsTheRefreshOnceAtATime();
    void gridColumnsFollowTheWindow_data();
    void gridColumnsFollowTheWindow();
    void blankSummaryShowsNoLine();
    void searchAndCategorySurviveAReload();
    void cardsOpenOnlyWithOnOpen();

private:
    QTemporaryDir m_dir;
};
KELD_TEST(TestTemplateLibraryScaffold);

void TestTemplateLibraryScaffold::initTestCase()
{
    QVERIFY(m_dir.isValid());
    PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
}

void TestTemplateLibraryScaffold::categoryLabels_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::newRow("empty key reads Other") << QString() << QStringLiteral("Other");
    QTest::newRow("hyphen") << QStringLiteral("follow-up") << QStringLiteral("Follow Up");
    QTest::newRow("underscore, same label")
        << QStringLiteral("follow_up") << QStringLiteral("Follow Up");
    QTest::newRow("empty pieces dropped")
        << QStringLiteral("__sales--team_") << QStringLiteral("Sales Team");
    QTest::newRow("rest lower-cased")
        << QStringLiteral("HIRING-NOW") << QStringLiteral("Hiring Now");
    QTest::newRow("single word") << QStringLiteral("retention") << QStringLiteral("Retention");
}

void TestTemplateLibraryScaffold::categoryLabels()
{
    QFETCH(QString, key);
    QFETCH(QString, label);
    QCOMPARE(TemplateLibraryFilter::categoryLabel(key), label);
}

void TestTemplateLibraryScaffold::categoryOrderKeepsFirstOccurrenceAndOtherLast()
{
    const QStringList order = TemplateLibraryFilter::categoryOrder(entriesOf(kLibrary));
    QCOMPARE(order, QStringList({QStringLiteral("follow-up"), QStringLiteral("sales"),
                                 QStringLiteral("follow_up"), QString()}));

    // The dropdown offers them in that order after "All categories", with their labels.
    TemplateLibraryScaffold scaffold(params(kLibrary));
    scaffold.resize(1000, 800);
    scaffold.show();
    layOut(scaffold);
    QVERIFY(scaffold.controls());
    ElegantDropdownButton* pill = scaffold.controls()->filterPills().value(0);
    QVERIFY(pill);
    QCOMPARE(pill->label(), QStringLiteral("All categories"));
}

void TestTemplateLibraryScaffold::filterAndSearch_data()
{
    QTest::addColumn<std::optional<QString>>("category");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("shown");
    const std::optional<QString> all;
    QTest::newRow("nothing chosen shows all") << all << QString() << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("spaces only is no query") << std::optional<QString>(QStringLiteral("sales"))
                                             << QStringLiteral("   ") << QList<int>{1, 4};
    QTest::newRow("title, any case, trimmed") << all << QStringLiteral("  TOWN ") << QList<int>{4};
    QTest::newRow("raw key with its hyphen") << all << QStringLiteral("follow-up") << QList<int>{0};
    QTest::newRow("key words with a space do not match the key")
        << all << QStringLiteral("follow up") << QList<int>{4};
    QTest::newRow("summary") << all << QStringLiteral("30 days") << QList<int>{3};
    QTest::newRow("empty key selects Other")
        << std::optional<QString>(QString()) << QString() << QList<int>{2};
    QTest::newRow("hyphen and underscore keys are apart")
        << std::optional<QString>(QStringLiteral("follow_up")) << QString() << QList<int>{3};
    QTest::newRow("category and search together") << std::optional<QString>(QStringLiteral("sales"))
                                                  << QStringLiteral("orders") << QList<int>{1};
    QTest::newRow("category no longer present")
        << std::optional<QString>(QStringLiteral("gone")) << QString() << QList<int>{};
}

void TestTemplateLibraryScaffold::filterAndSearch()
{
    QFETCH(std::optional<QString>, category);
    QFETCH(QString, search);
    QFETCH(QList<int>, shown);
    QCOMPARE(TemplateLibraryFilter::filtered(entriesOf(kLibrary), category, search), shown);
}

void TestTemplateLibraryScaffold::bodyFollowsHostState_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<std::optional<QString>>("error");
    QTest::addColumn<bool>("withEntries");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<QString>("content");
    QTest::newRow("loading: four placeholder cards, no controls")
        << true << std::optional<QString>() << true << false << QString();
    QTest::newRow("failed: error panel, no controls")
        << false << std::optional<QString>(QStringLiteral("Could not load the goal library."))
        << true << false << QStringLiteral("TemplateLibraryError");
    QTest::newRow("no entries: empty view, no controls")
        << false << std::optional<QString>() << false << false
        << QStringLiteral("TemplateLibraryEmpty");
    QTest::newRow("entries: grid under the controls")
        << false << std::optional<QString>() << true << true
        << QStringLiteral("TemplateLibraryGrid");
}

void TestTemplateLibraryScaffold::bodyFollowsHostState()
{
    QFETCH(bool, loading);
    QFETCH(std::optional<QString>, error);
    QFETCH(bool, withEntries);
    QFETCH(bool, controls);
    QFETCH(QString, content);
    TemplateLibraryScaffold scaffold(
        params(withEntries ? kLibrary : QList<SampleEntry>{}, loading, error));
    scaffold.resize(1000, 800);
    scaffold.show();
    layOut(scaffold);
    QCOMPARE(scaffold.page()->showsControls(), controls);
    QCOMPARE(scaffold.controls() != nullptr, controls);
    if (loading) {
        QCOMPARE(scaffold.page()->list()->rowCount(), TemplateLibraryScaffold::kSkeletonCount);
        QVERIFY(!scaffold.content());
        return;
    }
    if (error) {
        auto* panel = scaffold.findChild<ElegantCard*>(content);
        QVERIFY(panel);
        auto* text = panel->findChild<StyledTextLabel*>(QStringLiteral("TemplateLibraryErrorText"));
        QVERIFY(text);
        QCOMPARE(text->text(), *error);
        auto* retry = panel->findChild<PrimaryButton*>(QStringLiteral("TemplateLibraryRetry"));
        QVERIFY(retry && retry->isEnabled());
        QCOMPARE(retry->text(), QStringLiteral("Try again"));
        return;
    }
    QVERIFY(scaffold.content());
    QCOMPARE(scaffold.content()->objectName(), content);
    if (!withEntries) {
        const QList<StyledTextLabel*> texts = scaffold.content()->findChildren<StyledTextLabel*>();
        QStringList shown;
        for (const auto* label : texts) {
            shown.append(label->text());
        }
        QCOMPARE(shown, QStringList({QStringLiteral("Nothing available right now"),
                                     QStringLiteral("I couldn't find anything to show. Try "
                                                    "again in a moment.")}));
    }
}

void TestTemplateLibraryScaffold::tryAgainRunsTheRefreshOnceAtATime()
{
    int refreshes = 0;
    auto release = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    TemplateLibraryScaffold::Params p =
        params(kLibrary, false, QStringLiteral("Could not load the goal library."));
    p.onRefresh = [&refreshes, release, ended]() -> QCoro::Task<void> {
        ++refreshes;
        *ended = false;
        while (!*release) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        }
        *ended = true;
    };
    TemplateLibraryScaffold scaffold(p);
    scaffold.resize(800, 600);
    scaffold.show();
    layOut(scaffold);
    auto* retry = scaffold.findChild<PrimaryButton*>(QStringLiteral("TemplateLibraryRetry"));
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(refreshes, 1);
    *release = true;
    // The retry that ran it is over once the refresh has returned.
    QVERIFY(EventWaits::waitFor([&ended] { return *ended; }));
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(refreshes, 2);
}

void TestTemplateLibraryScaffold::gridColumnsFollowTheWindow_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("columns");
    QTest::newRow("839: one card per row") << 839 << 1;
    QTest::newRow("840: two cards per row") << 840 << 2;
    QTest::newRow("1200: two cards per row") << 1200 << 2;
}

void TestTemplateLibraryScaffold::gridColumnsFollowTheWindow()
{
    QFETCH(int, windowWidth);
    QFETCH(int, columns);
    TemplateLibraryScaffold scaffold(params(kLibrary));
    scaffold.resize(windowWidth, 900);
    scaffold.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scaffold));
    layOut(scaffold);
    auto* grid = qobject_cast<TemplateLibraryGrid*>(scaffold.content());
    QVERIFY(grid);
    QCOMPARE(grid->columnCount(), columns);
    const QList<QWidget*> cards = grid->cards();
    QCOMPARE(cards.size(), kLibrary.size());
    const int cardWidth = (grid->width() - 16 * (columns - 1)) / columns;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QRect box = cards.at(i)->geometry();
        QCOMPARE(box.width(), cardWidth);
        QCOMPARE(box.x(), int(i % columns) * (cardWidth + 16));
    }
    if (columns == 2) {
        // A row shares one top and one height; the next row starts 16 below it.
        QCOMPARE(cards.at(1)->y(), cards.at(0)->y());
        QCOMPARE(cards.at(1)->height(), cards.at(0)->height());
        QCOMPARE(cards.at(2)->y(), cards.at(0)->geometry().bottom() + 1 + 16);
    } else {
        QCOMPARE(cards.at(1)->y(), cards.at(0)->geometry().bottom() + 1 + 16);
    }
}

void TestTemplateLibraryScaffold::blankSummaryShowsNoLine()
{
    TemplateLibraryScaffold scaffold(params(kLibrary));
    scaffold.resize(1000, 900);
    scaffold.show();
    layOut(scaffold);
    auto* grid = qobject_cast<TemplateLibraryGrid*>(scaffold.content());
    QVERIFY(grid);
    const auto summaryOf = [](QWidget* card) {
        return card->findChild<ClampedTextLabel*>(QStringLiteral("TemplateLibraryCardSummary"));
    };
    const auto titleOf = [](QWidget* card) {
        return card->findChild<ClampedTextLabel*>(QStringLiteral("TemplateLibraryCardTitle"));
    };
    // "Thank new donors" has a summary of spaces: the title and the "Other" chip, no summary.
    QWidget* blank = grid->cards().at(2);
    QVERIFY(titleOf(blank));
    QCOMPARE(titleOf(blank)->text(), QStringLiteral("Thank new donors"));
    QVERIFY(!summaryOf(blank));
    QCOMPARE(blank->findChild<ElegantToneChip*>()->label(), QStringLiteral("Other"));
    QVERIFY(summaryOf(grid->cards().at(0)));
    QCOMPARE(summaryOf(grid->cards().at(0))->maxLines(), std::optional<int>(2));
    QCOMPARE(titleOf(grid->cards().at(0))->maxLines(), std::optional<int>(2));
}

void TestTemplateLibraryScaffold::searchAndCategorySurviveAReload()
{
    auto* scaffold = new TemplateLibraryScaffold(params(kLibrary));
    std::unique_ptr<OverlayHost> host(openOverlayWindow(scaffold, QSize(1000, 800)));
    QVERIFY(host);
    host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.get()));
    layOut(*scaffold);

    // Typing filters in place: the search field stays the same widget and keeps the focus.
    PageSearchField* field = scaffold->controls()->searchField();
    QVERIFY(field);
    field->editor()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field->editor(), QStringLiteral("follow"));
    layOut(*scaffold);
    QCOMPARE(scaffold->controls()->searchField(), field);
    QVERIFY(field->editor()->hasFocus());
    // Two keys hold the word, one summary does.
    QCOMPARE(cardTitles(*scaffold), QStringList({QStringLiteral("Weekly pipeline review"),
                                                 QStringLiteral("Chase unpaid invoices"),
                                                 QStringLiteral("Quarterly town hall")}));

    // "Sales" is the second category option (row 2 after "All categories").
    pickCategory(host.get(), *scaffold, 2);
    QCOMPARE(scaffold->selectedCategory(), std::optional<QString>(QStringLiteral("sales")));
    QCOMPARE(scaffold->controls()->filterPills().value(0)->label(), QStringLiteral("Sales"));
    QCOMPARE(cardTitles(*scaffold), QStringList({QStringLiteral("Quarterly town hall")}));

    // A silent reload with the same entries keeps both, and the field.
    scaffold->setParams(params(kLibrary));
    layOut(*scaffold);
    QCOMPARE(scaffold->searchController()->text(), QStringLiteral("follow"));
    QCOMPARE(scaffold->controls()->searchField(), field);
    QCOMPARE(cardTitles(*scaffold), QStringList({QStringLiteral("Quarterly town hall")}));

    // A reload through the loading state keeps them too; the chosen category no longer occurs:
    // it stays chosen and the no-match view shows.
    scaffold->setParams(params(kLibrary, true));
    scaffold->setParams(params(kLibrary.mid(0, 1)));
    layOut(*scaffold);
    QCOMPARE(scaffold->searchController()->text(), QStringLiteral("follow"));
    QCOMPARE(scaffold->selectedCategory(), std::optional<QString>(QStringLiteral("sales")));
    QCOMPARE(scaffold->controls()->filterPills().value(0)->label(), QStringLiteral("Sales"));
    QCOMPARE(scaffold->controls()->searchField()->editor()->text(), QStringLiteral("follow"));
    QVERIFY(scaffold->content());
    QCOMPARE(scaffold->content()->objectName(), QStringLiteral("TemplateLibraryNoMatch"));

    // "All categories" brings the entry back.
    pickCategory(host.get(), *scaffold, 0);
    QCOMPARE(scaffold->selectedCategory(), std::nullopt);
    QCOMPARE(cardTitles(*scaffold), QStringList({QStringLiteral("Weekly pipeline review")}));
}

void TestTemplateLibraryScaffold::cardsOpenOnlyWithOnOpen()
{
    for (const bool withOpen : {false, true}) {
        QStringList opened;
        int actionPresses = 0;
        TemplateLibraryScaffold::Params p = params(kLibrary);
        std::function<void(const SampleEntry&)> onOpen;
        if (withOpen) {
            onOpen = [&opened](const SampleEntry& e) { opened.append(e.title); };
        }
        p.entries = entriesOf(kLibrary, onOpen, &actionPresses);
        TemplateLibraryScaffold scaffold(p);
        scaffold.resize(1000, 900);
        scaffold.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scaffold));
        layOut(scaffold);
        auto* grid = qobject_cast<TemplateLibraryGrid*>(scaffold.content());
        QVERIFY(grid);
        auto* card = qobject_cast<ElegantCard*>(grid->cards().at(1));
        QVERIFY(card);
        QCOMPARE(card->isTappable(), withOpen);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 4));
        QCOMPARE(opened,
                 withOpen ? QStringList{QStringLiteral("Grow repeat orders")} : QStringList{});
        auto* action = card->findChild<PrimaryButton*>();
        QVERIFY(action);
        QCOMPARE(action->accessibleName(), QStringLiteral("Add Grow repeat orders"));
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(actionPresses, 1);
        QCOMPARE(opened.size(), withOpen ? 1 : 0);
    }
}

#include "tst_template_library_scaffold.moc"
