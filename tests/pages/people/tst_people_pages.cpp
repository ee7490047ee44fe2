#include "support/dialog_wait.h"
#include "support/overlay_window.h"
#include "support/skeleton_reading.h"
#include "support/test_clock.h"
#include "support/test_registry.h"
#include "support/wheel_pull.h"

#include "people_page_rig.h"

#include "pages/contacts/people_table_view.h"
#include "state/people/people_rules.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "widgets/pagination_footer.h"
#include "widgets/pagination_page_button.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList shownButtons(QWidget* page)
{
    QStringList names;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget->inherits("TopBarIconButton") && widget->isVisibleTo(page)) {
            names.append(widget->accessibleName());
        }
    }
    return names;
}

// Three pages of contacts: 25, 25 and 7.
QCoro::Task<PaginatedResponse<Contact>> threePages(PaginationParams request, std::optional<QString>)
{
    const int page = int(request.page);
    QList<Contact> items;
    const int count = page == 3 ? 7 : page >= 1 && page < 3 ? 25 : 0;
    for (int i = 0; i < count; ++i) {
        const int n = (page - 1) * 25 + i;
        items.append(Contact::fromJson(
            nlohmann::ordered_json{{"id", "c" + std::to_string(n)},
                                   {"name", "Person " + std::to_string(n)},
                                   {"type", n % 2 == 0 ? "PRIVATE" : "PUBLIC"},
                                   {"email", "p" + std::to_string(n) + "@example.org"}}));
    }
    co_return PeopleFixtures::pageOf(std::move(items), page, 3);
}

QStringList shownNames(const PeopleTableView* table)
{
    QStringList names;
    const PeopleTableModel* model = table->tableModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QStringList cells =
            model->index(row).data(PeopleTableModel::cellsRole).toStringList();
        names.append(cells.value(0) + u'|' + cells.value(2));
    }
    return names;
}

QStringList expectedNames(int page)
{
    QStringList names;
    for (int i = 0; i < (page == 3 ? 7 : 25); ++i) {
        const int n = (page - 1) * 25 + i;
        names.append(u"Person %1|p%1@example.org"_s.arg(n));
    }
    return names;
}

void tapPage(PaginationFooter* footer, const QString& label)
{
    for (PaginationPageButton* button : footer->buttons()) {
        if (button->label() == label) {
            button->tap();
            return;
        }
    }
    QFAIL(qPrintable(u"no footer button "_s + label));
}

// The icon buttons shown in the bar of the list page, left to right, and its selection count
// ("" while hidden).
struct ListBar {
    // Left to right.
    QStringList buttons;
    QStringList tabs;
    QString count;
};
ListBar listBar(const QWidget* page)
{
    auto* count = page->findChild<StyledTextLabel*>(u"selectionCount"_s);
    if (!count) {
        return {};
    }
    QWidget* bar = count->parentWidget();
    bar->layout()->activate();
    QList<TopBarIconButton*> shown;
    for (TopBarIconButton* button : bar->findChildren<TopBarIconButton*>()) {
        if (button->isVisibleTo(page)) {
            shown.append(button);
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    ListBar read;
    for (const TopBarIconButton* button : shown) {
        read.buttons.append(button->accessibleName());
    }
    read.count = count->isVisibleTo(page) ? count->text() : QString();
    // The shown buttons in the order Tab reaches them.
    QWidget* next = bar->nextInFocusChain();
    for (int steps = 0; next != bar && steps < 10000; ++steps, next = next->nextInFocusChain()) {
        if (auto* button = qobject_cast<TopBarIconButton*>(next); shown.contains(button)) {
            read.tabs.append(button->accessibleName());
        }
    }
    return read;
}

// The icon button of that accessible name under `root`, if any.
TopBarIconButton* barButton(const QWidget* root, const QString& name)
{
    for (TopBarIconButton* button : root->findChildren<TopBarIconButton*>()) {
        if (button->accessibleName() == name) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

class TestPeoplePages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A form's top bar holds its save check while nothing saves, and "Hide keyboard" only while
    // one of the form's fields has the focus; "Hide keyboard" takes the focus away.
    void formTopBarFollowsTheFieldsFocus_data()
    {
        QTest::addColumn<bool>("contact");
        QTest::addColumn<QString>("save");
        QTest::newRow("new contact") << true << u"Save contact"_s;
        QTest::newRow("new list") << false << u"Save list"_s;
    }
    void formTopBarFollowsTheFieldsFocus()
    {
        QFETCH(bool, contact);
        QFETCH(QString, save);
        PeopleRig::FormRig rig;
        QWidget* page = contact ? static_cast<QWidget*>(rig.make(QString()).release())
                                : PeopleRig::newListScreen().release();
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(600, 800)));
        QVERIFY(host);
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        const auto button = [&host](const QString& name) -> QAbstractButton* {
            return barButton(host.get(), name);
        };
        ElegantTextField* field = nullptr;
        QTRY_VERIFY((field = page->findChild<ElegantTextField*>()));
        QTRY_VERIFY(button(save) && button(save)->isVisible());
        QAbstractButton* hide = button(u"Hide keyboard"_s);
        QVERIFY(hide);
        QVERIFY(!hide->isVisible());
        field->editor()->setFocus();
        QTRY_VERIFY(hide->isVisible());
        QVERIFY(button(save)->isVisible());
        hide->click();
        QTRY_VERIFY(!field->editor()->hasFocus());
        QTRY_VERIFY(!hide->isVisible());
    }

    // The edit page's save sits where Delete appears when this page shows again after the
    // save: the second click of a double click on the save finds Delete held and opens nothing.
    // A press after that asks with Cancel in the focus, so Enter deletes nothing either.
    void detailDeleteAfterEditSave()
    {
        TestClock clock;
        auto deletes = std::make_shared<int>(0);
        ContactDetailController::Inputs inputs;
        inputs.contactId = u"c1"_s;
        inputs.getContact = PeopleRig::storedContact;
        inputs.deleteContact = [deletes](QString) -> QCoro::Task<void> {
            ++*deletes;
            co_return;
        };
        ContactDetailPage::Environment environment;
        environment.controller = std::make_unique<ContactDetailController>(std::move(inputs));
        environment.openEdit = [](QWidget*, QString) -> QCoro::Task<bool> { co_return true; };
        auto* page = new ContactDetailPage(std::move(environment));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(760, 900)));
        QVERIFY(host);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        clock.advance(QApplication::doubleClickInterval());
        QWidget* remove = nullptr;
        QTRY_VERIFY((remove = host->findChild<QWidget*>(u"contactDelete"_s)) != nullptr);
        const QPoint deleteAt = remove->mapTo(host.get(), remove->rect().center());

        // The save ends: the page reads the contact again and shows its actions.
        AsyncErrors::detach(page->openEdit());
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QTRY_VERIFY(remove->isVisible());
        QCOMPARE(remove->mapTo(host.get(), remove->rect().center()), deleteAt);
        clock.advance(QApplication::doubleClickInterval() / 2);
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(!host->findChild<ElegantDialogSurface*>());

        clock.advance(QApplication::doubleClickInterval());
        QTest::mouseClick(remove, Qt::LeftButton);
        ElegantDialogSurface* dialog = waitForShownDialog(host.get());
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isSettled());
        QCOMPARE(QApplication::focusWidget(), dialog->findChild<QWidget*>(u"dialogCancel"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!host->findChild<ElegantDialogSurface*>());
        QCOMPARE(*deletes, 0);
    }

    // Special days 0, 1, 7, 8 and 31 days away against the injected clock: the badges and
    // their tones; the network glyphs.
    void detailCountdownsAndNetworks()
    {
        const TestClock clock(QDateTime(QDate(2024, 1, 1), QTime(10, 0)).toMSecsSinceEpoch() *
                              1000);
        auto page = PeopleRig::detailScreen();
        page->resize(900, 1600);
        page->show();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QStringList badges;
        QList<ElegantTone> tones;
        for (auto* chip : page->findChildren<ElegantToneChip*>(u"countdownBadge"_s)) {
            badges.append(chip->label());
            tones.append(chip->tone());
        }
        QCOMPARE(badges, (QStringList{u"Today!"_s, u"Tomorrow"_s, u"In 7 days"_s, u"In 8 days"_s}));
        QCOMPARE(tones, (QList<ElegantTone>{ElegantTone::warning, ElegantTone::warning,
                                            ElegantTone::warning, ElegantTone::success}));
        QVERIFY(page->findChild<QWidget*>(u"socialGlyph_linkedin"_s));
        QVERIFY(page->findChild<QWidget*>(u"contactInfoCard"_s));
    }

    // The 88-pixel avatar sits on the brand gradient, #3D4A94 at the top left to #6A3D94 at the
    // bottom right, not on a flat disc.
    void detailAvatarOnTheBrandGradient()
    {
        auto page = PeopleRig::detailScreen();
        page->resize(900, 1200);
        page->show();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        auto* avatar = page->findChild<QWidget*>(u"contactAvatar"_s);
        QVERIFY(avatar);
        QCOMPARE(avatar->size(), QSize(88, 88));
        const QImage painted = avatar->grab().toImage();
        // Inside the disc near each end of the diagonal, clear of the letters.
        const QColor start = painted.pixelColor(20, 20);
        const QColor end = painted.pixelColor(68, 68);
        QVERIFY2(std::abs(start.red() - 0x3D) < 24 && std::abs(start.green() - 0x4A) < 12,
                 qPrintable(start.name()));
        QVERIFY2(std::abs(end.red() - 0x6A) < 24 && std::abs(end.green() - 0x3D) < 12,
                 qPrintable(end.name()));
        QVERIFY2(end.red() - start.red() > 15, qPrintable(start.name() + u' ' + end.name()));
    }

    // Inside a workspace without the management keys no change is offered.
    void permissions_data()
    {
        QTest::addColumn<bool>("mayManage");
        QTest::newRow("may manage") << true;
        QTest::newRow("view only") << false;
    }
    void permissions()
    {
        QFETCH(bool, mayManage);
        auto detail = PeopleRig::detailScreen(mayManage);
        detail->resize(700, 1200);
        detail->show();
        QTRY_COMPARE(detail->states()->phase(), PageStates::Phase::content);
        const QStringList actions = shownButtons(detail.get());
        QCOMPARE(actions.contains(u"Edit"_s), mayManage);
        QCOMPARE(actions.contains(u"Delete"_s), mayManage);
        QCOMPARE(actions.contains(u"Add to list"_s), mayManage);
        QCOMPARE(actions.contains(u"Remove from Vendors"_s), mayManage);

        auto list = PeopleRig::listScreen(mayManage);
        list->resize(700, 800);
        list->show();
        QTRY_COMPARE(list->states()->phase(), PageStates::Phase::content);
        const QStringList listActions = shownButtons(list.get());
        QCOMPARE(listActions.contains(u"Remove from list"_s), mayManage);
        QCOMPARE(listActions.contains(u"Delete list"_s), mayManage);
        QCOMPARE(listActions.contains(u"Add members"_s), mayManage);
    }

    // The list's bar follows the selection: browsing it offers Add members, Reload and Delete
    // list (Reload alone without the management keys); selecting, Select all, Clear selection
    // and Remove selected beside the count. Tab reaches them in the order they stand in.
    void listBarFollowsTheSelection_data()
    {
        QTest::addColumn<bool>("mayManage");
        QTest::addColumn<bool>("selecting");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("count");
        QTest::newRow("browsing, may manage")
            << true << false << QStringList{u"Add members"_s, u"Reload"_s, u"Delete list"_s}
            << QString();
        QTest::newRow("browsing, view only")
            << false << false << QStringList{u"Reload"_s} << QString();
        QTest::newRow("selecting")
            << true << true
            << QStringList{u"Select all"_s, u"Clear selection"_s, u"Remove selected"_s}
            << u"1 selected"_s;
    }
    void listBarFollowsTheSelection()
    {
        QFETCH(bool, mayManage);
        QFETCH(bool, selecting);
        QFETCH(QStringList, buttons);
        QFETCH(QString, count);
        auto list = PeopleRig::listScreen(mayManage);
        list->resize(700, 800);
        list->show();
        QTRY_COMPARE(list->states()->phase(), PageStates::Phase::content);
        if (selecting) {
            list->controller()->startSelection(u"c1"_s);
        }
        const ListBar bar = listBar(list.get());
        QCOMPARE(bar.buttons, buttons);
        QCOMPARE(bar.tabs, buttons);
        QCOMPARE(bar.count, count);
    }

    // The bar's Select all takes every member of the page, and Clear selection ends the
    // selection: the bar offers the list's own buttons again.
    void listBarPressesReachTheSelection()
    {
        auto list = PeopleRig::listScreen();
        list->resize(700, 800);
        list->show();
        QTRY_COMPARE(list->states()->phase(), PageStates::Phase::content);
        ContactListDetailController* controller = list->controller();
        controller->startSelection(u"c1"_s);
        TopBarIconButton* selectAll = barButton(list.get(), u"Select all"_s);
        QVERIFY(selectAll);
        selectAll->click();
        QStringList everyone;
        for (const ContactListMember& member : controller->rows()) {
            if (!everyone.contains(PeopleRules::memberKey(member))) {
                everyone.append(PeopleRules::memberKey(member));
            }
        }
        QCOMPARE(controller->selection(), everyone);
        QCOMPARE(listBar(list.get()).count, QString::number(everyone.size()) + u" selected"_s);
        TopBarIconButton* clear = barButton(list.get(), u"Clear selection"_s);
        QVERIFY(clear);
        clear->click();
        QVERIFY(!controller->isSelecting());
        QCOMPARE(listBar(list.get()).buttons,
                 (QStringList{u"Add members"_s, u"Reload"_s, u"Delete list"_s}));
    }

    // The shell's top bar builds a page's controls from the factory the page publishes, outside
    // the page: those buttons act while the page lives, reach nothing once it is gone, and the
    // factory then builds no bar.
    void barBuiltOutsideThePageOutlivesIt_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("press");
        QTest::newRow("contact") << false << u"Edit"_s;
        QTest::newRow("contact list") << true << u"Reload"_s;
    }
    void barBuiltOutsideThePageOutlivesIt()
    {
        QFETCH(bool, list);
        QFETCH(QString, press);
        auto reached = std::make_shared<int>(0);
        std::unique_ptr<QWidget> page;
        PageStates* states = nullptr;
        if (list) {
            ContactListDetailController::Inputs inputs;
            inputs.listId = u"l1"_s;
            inputs.getList = [reached](QString id) {
                ++*reached;
                return PeopleRig::storedList(std::move(id));
            };
            inputs.getMembers = PeopleRig::membersPage;
            ContactListDetailPage::Environment environment;
            environment.controller =
                std::make_unique<ContactListDetailController>(std::move(inputs));
            auto* built = new ContactListDetailPage(std::move(environment));
            states = built->states();
            page.reset(built);
        } else {
            ContactDetailController::Inputs inputs;
            inputs.contactId = u"c1"_s;
            inputs.getContact = PeopleRig::storedContact;
            ContactDetailPage::Environment environment;
            environment.controller = std::make_unique<ContactDetailController>(std::move(inputs));
            environment.openEdit = [reached](QWidget*, QString) -> QCoro::Task<bool> {
                ++*reached;
                co_return false;
            };
            auto* built = new ContactDetailPage(std::move(environment));
            states = built->states();
            page.reset(built);
        }
        page->resize(700, 1200);
        page->show();
        QTRY_COMPARE(states->phase(), PageStates::Phase::content);
        auto* scaffold = page->findChild<AppScaffold*>();
        QVERIFY(scaffold);
        const PageChrome::ActionFactory factory = scaffold->params().actions.last();
        std::unique_ptr<QWidget> bar(factory(nullptr));
        QVERIFY(bar);
        TopBarIconButton* pressed = barButton(bar.get(), press);
        QVERIFY(pressed);
        const int before = *reached;
        pressed->click();
        QTRY_COMPARE(*reached, before + 1);

        page.reset();
        for (TopBarIconButton* button : bar->findChildren<TopBarIconButton*>()) {
            button->setEnabled(true);
            button->click();
        }
        QCoreApplication::processEvents();
        QCOMPARE(*reached, before + 1);
        QCOMPARE(factory(nullptr), nullptr);
    }

    // Validation runs on save only; a bad address stops the save before any call.
    void formValidatesOnSave()
    {
        PeopleRig::FormRig rig;
        auto page = rig.make({});
        page->show();
        page->field(u"name"_s)->setText(u"Leena"_s);
        page->field(u"description"_s)->setText(u"Designer"_s);
        page->field(u"email"_s)->setText(u"x@y"_s);
        QVERIFY(page->field(u"email"_s)->shownError().isEmpty());
        AsyncErrors::detach(page->saveContact());
        QCOMPARE(page->field(u"email"_s)->shownError(), u"Invalid email format"_s);
        QCOMPARE(*rig.saves, 0);
        page->field(u"email"_s)->setText(u" leena@rao.in "_s);
        AsyncErrors::detach(page->saveContact());
        QTRY_COMPARE(*rig.saves, 1);
    }

    // Leaving an untouched edit asks nothing and answers no save (with nothing to pop back to,
    // it goes to the contacts).
    void untouchedEditLeavesWithoutAsking()
    {
        PeopleRig::FormRig rig;
        auto page = rig.make(u"c1"_s);
        page->show();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->field(u"tags"_s)->text(), u"design, vendor, vip"_s);
        AsyncErrors::detach(page->handleBackPress());
        QTRY_COMPARE(*rig.wentTo, QStringList{u"/contacts"_s});
        QVERIFY(!page->findChild<ElegantDialogSurface*>());
        QCOMPARE(*rig.saves, 0);
    }

    // The contacts table moved to a shorter page, a longer one and one of the same length shows
    // that page's rows, no row keeping the keyboard, and its footer reports pages from there.
    void contactsPageChanges()
    {
        ContactsController::Inputs inputs;
        inputs.combinedContacts = threePages;
        inputs.publicContacts = threePages;
        inputs.myContacts = threePages;
        inputs.combinedLists = PeopleRig::noLists;
        inputs.publicLists = PeopleRig::noLists;
        inputs.myLists = PeopleRig::noLists;
        ContactsPage::Environment environment;
        environment.controller = std::make_unique<ContactsController>(std::move(inputs));
        environment.push = [](const QString&) {};
        ContactsPage page(std::move(environment));
        page.resize(1200, 900);
        page.show();
        auto* table = page.findChild<PeopleTableView*>(u"contactsTable"_s);
        QVERIFY(table);
        QTRY_COMPARE(shownNames(table), expectedNames(1));
        for (const auto& [label, shown] : QList<std::pair<QString, int>>{
                 {u"3"_s, 3}, {u"Prev"_s, 2}, {u"1"_s, 1}, {u"Next"_s, 2}}) {
            table->setCurrentIndex(table->tableModel()->index(4));
            auto* footer = page.findChild<PaginationFooter*>(u"contactsFooter"_s);
            QVERIFY(footer);
            tapPage(footer, label);
            QTRY_COMPARE(page.controller()->people().page, shown);
            QTRY_COMPARE(shownNames(table), expectedNames(shown));
            QVERIFY(!table->currentIndex().isValid());
            footer = page.findChild<PaginationFooter*>(u"contactsFooter"_s);
            QVERIFY(footer);
            QCOMPARE(footer->texts().join(u' '), u"Prev 1 2 3 Next"_s);
            for (PaginationPageButton* button : footer->buttons()) {
                QCOMPARE(button->isSelected(), button->label() == QString::number(shown));
            }
        }
    }

    // Coming back from the form reloads nothing: a contact created there shows after a pull on
    // either table, which asks for both tabs again at the pages they show.
    void pullShowsACreatedContact_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("over the people table") << int(ContactsController::Tab::people);
        QTest::newRow("over the lists table") << int(ContactsController::Tab::lists);
    }
    void pullShowsACreatedContact()
    {
        QFETCH(int, tab);
        auto contactReads = std::make_shared<int>(0);
        auto listReads = std::make_shared<int>(0);
        ContactsController::Fetch<ContactsController::ContactsPage> contacts =
            [contactReads](PaginationParams,
                           std::optional<QString>) -> QCoro::Task<PaginatedResponse<Contact>> {
            QList<Contact> items{Contact::fromJson(
                nlohmann::ordered_json{{"id", "c1"}, {"name", "Ada"}, {"type", "PUBLIC"}})};
            if (++*contactReads > 1) {
                items.append(Contact::fromJson(
                    nlohmann::ordered_json{{"id", "c2"}, {"name", "Bea"}, {"type", "PUBLIC"}}));
            }
            co_return PeopleFixtures::pageOf(std::move(items));
        };
        ContactsController::Fetch<ContactsController::ListsPage> lists =
            [listReads](PaginationParams,
                        std::optional<QString>) -> QCoro::Task<PaginatedResponse<ContactList>> {
            ++*listReads;
            co_return PeopleFixtures::pageOf(QList<ContactList>{PeopleFixtures::list()});
        };
        ContactsController::Inputs inputs;
        inputs.combinedContacts = contacts;
        inputs.publicContacts = contacts;
        inputs.myContacts = contacts;
        inputs.combinedLists = lists;
        inputs.publicLists = lists;
        inputs.myLists = lists;
        ContactsPage::Environment environment;
        environment.controller = std::make_unique<ContactsController>(std::move(inputs));
        environment.push = [](const QString&) {};
        ContactsPage page(std::move(environment));
        page.resize(1200, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* people = page.findChild<PeopleTableView*>(u"contactsTable"_s);
        QVERIFY(people);
        QTRY_COMPARE(shownNames(people), QStringList{u"Ada|"_s});
        QTRY_COMPARE(*listReads, 1);
        page.setCurrentTab(ContactsController::Tab(tab));
        auto* table = page.findChild<PeopleTableView*>(
            tab == int(ContactsController::Tab::people) ? u"contactsTable"_s : u"listsTable"_s);
        QVERIFY(table);
        QTRY_VERIFY(table->isVisible());
        WheelPull::pullDown(table->viewport());
        QTRY_COMPARE(*contactReads, 2);
        QTRY_COMPARE(*listReads, 2);
        QTRY_COMPARE(shownNames(people), (QStringList{u"Ada|"_s, u"Bea|"_s}));
    }

    // A pull with the wheel past the top loads the contact again, over the contact and over
    // the error card: a change made elsewhere shows without reopening it.
    void detailPullLoadsTheContactAgain_data()
    {
        QTest::addColumn<bool>("failFirst");
        QTest::newRow("over the contact") << false;
        QTest::newRow("over the error card") << true;
    }
    void detailPullLoadsTheContactAgain()
    {
        QFETCH(bool, failFirst);
        auto reads = std::make_shared<int>(0);
        ContactDetailController::Inputs inputs;
        inputs.contactId = u"c1"_s;
        inputs.getContact = [reads, failFirst](QString) -> QCoro::Task<Contact> {
            if (++*reads == 1 && failFirst) {
                throw std::runtime_error("down");
            }
            nlohmann::ordered_json json = PeopleFixtures::fullContact().toJson();
            if (*reads > 1) {
                json["name"] = "Ada Byron";
            }
            co_return Contact::fromJson(json);
        };
        ContactDetailPage::Environment environment;
        environment.controller = std::make_unique<ContactDetailController>(std::move(inputs));
        auto* page = new ContactDetailPage(std::move(environment));
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(760, 900)));
        QVERIFY(host);
        const PageStates::Phase first =
            failFirst ? PageStates::Phase::error : PageStates::Phase::content;
        QTRY_COMPARE(page->states()->phase(), first);
        WheelPull::pullDown(page->states());
        QTRY_COMPARE(*reads, 2);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->controller()->contact()->name(), u"Ada Byron"_s);
    }

    // While a contacts table loads it shows eight rows of the table's kind: the avatar's disc
    // (28) and one 12-high bar per column in the columns' proportions; while a contact loads,
    // the header card's 80 disc over bars of 180 x 24 and 120 x 16, then a card of four rows,
    // each a 40 square beside a 60 x 12 bar over a bar 16 high across the card. Every shape is
    // painted.
    void contactsLoadingShowsTheirShapes_data()
    {
        QTest::addColumn<int>("screen"); // 0: people table, 1: lists table, 2: a contact
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("columns"); // the tables' column proportions
        QTest::newRow("people table") << 0 << u"contactsSkeleton"_s << QList<int>{3, 3, 3, 2};
        QTest::newRow("lists table") << 1 << u"listsSkeleton"_s << QList<int>{3, 5, 2};
        QTest::newRow("contact") << 2 << u"contactSkeleton"_s << QList<int>();
    }
    void contactsLoadingShowsTheirShapes()
    {
        QFETCH(int, screen);
        QFETCH(QString, name);
        QFETCH(QList<int>, columns);
        std::unique_ptr<QWidget> page;
        if (screen == 2) {
            page = PeopleRig::slowDetailScreen();
        } else {
            auto contacts = PeopleRig::slowContactsScreen();
            if (screen == 1) {
                contacts->setCurrentTab(ContactsController::Tab::lists);
            }
            page = std::move(contacts);
        }
        page->resize(900, 900);
        page->show();
        QWidget* skeleton = nullptr;
        QTRY_VERIFY((skeleton = page->findChild<QWidget*>(name)) && skeleton->isVisible());
        using Kind = SkeletonShape::Kind;
        const QList<SkeletonReading::Placed> shapes = SkeletonReading::shapes(skeleton);
        if (screen == 2) {
            QList<QSize> sizes{{80, 80}, {180, 24}, {120, 16}};
            QList<Kind> kinds{Kind::circle, Kind::bar, Kind::bar};
            const int across = qRound(shapes.last().rect.width());
            QVERIFY(across > 500);
            for (int i = 0; i < 4; ++i) {
                sizes << QSize(40, 40) << QSize(60, 12) << QSize(across, 16);
                kinds << Kind::block << Kind::bar << Kind::bar;
            }
            QCOMPARE(SkeletonReading::sizes(shapes), sizes);
            for (int i = 0; i < shapes.size(); ++i) {
                QCOMPARE(shapes.at(i).kind, kinds.at(i));
            }
            // The header's shapes are centred on one line; each row's bars start 12 past its
            // square.
            for (int i = 1; i < 3; ++i) {
                QCOMPARE(shapes.at(i).rect.center().x(), shapes.at(0).rect.center().x());
            }
            for (int i = 3; i < shapes.size(); i += 3) {
                QCOMPARE(shapes.at(i + 1).rect.left() - shapes.at(i).rect.right(), 12.0);
                QCOMPARE(shapes.at(i + 2).rect.left(), shapes.at(i + 1).rect.left());
            }
        } else {
            const int perRow = 1 + int(columns.size());
            QCOMPARE(shapes.size(), 8 * perRow);
            const int units = std::accumulate(columns.begin(), columns.end(), 0);
            for (int row = 0; row < 8; ++row) {
                const SkeletonReading::Placed& disc = shapes.at(row * perRow);
                QCOMPARE(disc.kind, Kind::circle);
                QCOMPARE(disc.rect.size(), QSizeF(28, 28));
                double barWidths = 0;
                for (int c = 0; c < columns.size(); ++c) {
                    barWidths += shapes.at(row * perRow + 1 + c).rect.width();
                }
                for (int c = 0; c < columns.size(); ++c) {
                    const SkeletonReading::Placed& bar = shapes.at(row * perRow + 1 + c);
                    QCOMPARE(bar.kind, Kind::bar);
                    QCOMPARE(bar.rect.height(), 12.0);
                    QVERIFY2(std::abs(bar.rect.width() - barWidths * columns.at(c) / units) < 3,
                             qPrintable(QString::number(bar.rect.width())));
                }
            }
        }
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(), shapes), -1);
    }

    // Two members of one contact give one row; a member without its contact shows its id.
    // While the pipeline loads the page shows five cards 8 apart, each with two bars (200 x 18
    // over 260 x 14, 8 apart), painted.
    void pipelineLoadingShowsFiveCards()
    {
        auto page = PeopleRig::pipelineScreen(PeopleRig::slowPipeline);
        page->resize(800, 900);
        page->show();
        QWidget* skeleton = nullptr;
        QTRY_VERIFY((skeleton = page->findChild<QWidget*>(u"pipelineSkeleton"_s)) &&
                    skeleton->isVisible());
        const QList<SkeletonBlock*> cards = SkeletonReading::blocks(skeleton);
        QCOMPARE(cards.size(), 5);
        QList<QSize> sizes;
        for (int i = 0; i < 5; ++i) {
            sizes << QSize(200, 18) << QSize(260, 14);
        }
        const QList<SkeletonReading::Placed> shapes = SkeletonReading::shapes(skeleton);
        QCOMPARE(SkeletonReading::sizes(shapes), sizes);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(shapes.at(2 * i + 1).rect.top() - shapes.at(2 * i).rect.bottom(), 8.0);
        }
        QCOMPARE(SkeletonReading::firstUnpainted(skeleton->grab().toImage(), shapes), -1);
    }

    void memberRows()
    {
        auto list = PeopleRig::listScreen();
        list->show();
        QTRY_COMPARE(list->states()->phase(), PageStates::Phase::content);
        QStringList names;
        for (QWidget* row : list->findChildren<QWidget*>(u"memberRow"_s)) {
            names.append(row->accessibleName());
        }
        QCOMPARE(names.size(), 5);
        QCOMPARE(names.count(u"Leena Rao"_s), 1);
        QVERIFY(names.contains(u"c-bare"_s));
        list->controller()->selectAllOnPage();
        QCOMPARE(list->controller()->selection().count(u"c1"_s), 1);
    }
};

KELD_TEST(TestPeoplePages);
#include "tst_people_pages.moc"
