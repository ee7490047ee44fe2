#include "pages/contacts/contacts_page.h"

#include "pages/contacts/people_page_parts.h"
#include "pages/contacts/people_table_view.h"
#include "state/people/people_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/kit/list_host.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/page_states.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/pagination_footer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

using Tab = ContactsController::Tab;
using Filter = ContactsController::Filter;

constexpr int kContactsTrailing = 56;

} // namespace

// One tab's body: its phases, the table with its footer built once and kept while the skeleton
// or the empty state shows; a load fills the rows in place.
struct ContactsPage::TabView {
    ListHost* host = nullptr;
    PageStates* states = nullptr;
    QString emptyTitle;
    QString emptyMessage;
    QWidget* tableHost = nullptr;
    PeopleTableView* table = nullptr;
    QVBoxLayout* footerSlot = nullptr;
    QPointer<QWidget> footer;
    int footerPage = -1;
    int footerTotal = -1;
    bool refreshQueued = false;
};

ContactsPage::ContactsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
    , m_searchText(std::make_unique<TextController>())
{
    setObjectName(u"ContactsPage"_s);
    Q_ASSERT(m_controller);
    const QPointer<ContactsPage> self(this);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 8);
    column->setSpacing(12);
    m_tabs = new ElegantSegmentedControl(
        {{QVariant(int(Tab::people)), u"People"_s}, {QVariant(int(Tab::lists)), u"Lists"_s}});
    m_tabs->setObjectName(u"contactsTabs"_s);
    m_tabs->setAccessibleName(u"Contacts tabs"_s);
    m_tabs->setValue(int(Tab::people));
    connect(m_tabs, &ElegantSegmentedControl::changed, this,
            [this](const QVariant& value) { setCurrentTab(Tab(value.toInt())); });
    column->addWidget(m_tabs, 0, Qt::AlignLeft);
    m_search = new PageSearchField(m_searchText.get(), u"Search contacts..."_s);
    m_search->setObjectName(u"contactsSearch"_s);
    m_search->setAccessibleName(u"Search"_s);
    m_search->setOnClear([self] {
        if (self) {
            self->m_controller->clearSearch();
        }
    });
    connect(m_searchText.get(), &TextController::textChanged, this,
            [this](const QString& text) { m_controller->setSearchText(text); });
    column->addWidget(m_search);
    auto* stackHost = new QWidget;
    m_stack = new QStackedLayout(stackHost);
    m_people = std::make_unique<TabView>();
    m_lists = std::make_unique<TabView>();
    for (Tab tab : {Tab::people, Tab::lists}) {
        TabView& view = viewOf(tab);
        view.host = new ListHost({
            .loading =
                [tab] {
                    auto* skeleton = new QWidget;
                    skeleton->setObjectName(tab == Tab::people ? u"contactsSkeleton"_s
                                                               : u"listsSkeleton"_s);
                    skeleton->setAccessibleName(u"Loading"_s);
                    auto* column = new QVBoxLayout(skeleton);
                    column->setContentsMargins(0, 8, 0, 0);
                    column->setSpacing(0);
                    // Rows of the table's own kind (every second one striped): the avatar's disc,
                    // then one bar per column, in the columns' proportions.
                    QList<SkeletonRowCell> cells{{SkeletonShape::circle({0, 0, 28, 28})}};
                    for (int stretch :
                         tab == Tab::people ? QList<int>{3, 3, 3, 2} : QList<int>{3, 5, 2}) {
                        cells.append({SkeletonShape::bar({0, 8, 0, 12}), stretch});
                    }
                    const QList<SkeletonShape> shapes = skeletonRow(cells, 12);
                    for (int i = 0; i < 8; ++i) {
                        auto* row = new PeopleParts::TableRow(i % 2 == 1, i == 7);
                        row->addCell(new SkeletonBlock(shapes, SkeletonStyles::shimmer, 28), 1);
                        column->addWidget(row);
                    }
                    column->addStretch(1);
                    return skeleton;
                },
            .empty =
                [&view, tab] {
                    auto* state =
                        new ElegantEmptyState({.iconAsset = u"assets/icons/contacts.svg"_s,
                                               .title = view.emptyTitle,
                                               .message = view.emptyMessage});
                    state->setObjectName(tab == Tab::people ? u"contactsEmpty"_s : u"listsEmpty"_s);
                    return state;
                },
            .content = [&view] { return view.tableHost; },
            .keepContent = true,
        });
        view.states = view.host->states();
        // A pull on either tab reloads both at the pages they show.
        view.host->setOnRefresh(
            PullToRefresh::whileAlive(self, [self] { return self->m_controller->refresh(); }));
        view.tableHost = new QWidget(view.states);
        view.tableHost->hide();
        auto* tableColumn = new QVBoxLayout(view.tableHost);
        tableColumn->setContentsMargins(0, 0, 0, 0);
        tableColumn->setSpacing(0);
        tableColumn->addWidget(
            tab == Tab::people
                ? PeopleParts::tableHeader(
                      {u"Name"_s, u"Title / Organization"_s, u"Email"_s, u"Phone"_s}, {3, 3, 3, 2},
                      kContactsTrailing)
                : PeopleParts::tableHeader({u"Name"_s, u"Description"_s, u"Members"_s}, {3, 5, 2},
                                           kContactsTrailing));
        view.table =
            new PeopleTableView(tab == Tab::people ? QList<int>{3, 3, 3, 2} : QList<int>{3, 5, 2});
        view.table->setObjectName(tab == Tab::people ? u"contactsTable"_s : u"listsTable"_s);
        view.table->setAccessibleName(tab == Tab::people ? u"Contacts"_s : u"Contact lists"_s);
        const QPointer<ContactsPage> opener(this);
        view.table->setOnOpen([opener, tab](int row) {
            if (!opener || !opener->m_env.push) {
                return;
            }
            if (tab == Tab::people) {
                const QList<Contact>& shown = opener->m_controller->people().rows;
                if (row < shown.size()) {
                    opener->m_env.push(u"/contacts/"_s + shown[row].id());
                }
            } else {
                const QList<ContactList>& shown = opener->m_controller->lists().rows;
                if (row < shown.size()) {
                    opener->m_env.push(u"/contact-lists/"_s + shown[row].id());
                }
            }
        });
        tableColumn->addWidget(view.table, 1);
        view.footerSlot = new QVBoxLayout;
        view.footerSlot->setContentsMargins(0, 0, 0, 0);
        tableColumn->addLayout(view.footerSlot);
        m_stack->addWidget(view.host);
    }
    column->addWidget(stackHost, 1);

    connect(qApp, &QApplication::focusChanged, this, [self](QWidget*, QWidget* now) {
        if (!self) {
            return;
        }
        const bool focused = now && (now == self->m_search || self->m_search->isAncestorOf(now));
        if (focused != self->m_searchFocused) {
            self->m_searchFocused = focused;
            Q_EMIT self->searchFocusChanged(focused);
        }
    });

    // Nothing to create without either management key.
    const bool mayCreate = m_controller->mayManageContacts() || m_controller->mayManageLists();
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Contacts"_s,
         .intro =
             PageIntroCard::Params{
                 .pageId = u"contacts"_s,
                 .title = u"Contacts"_s,
                 .description = u"Phone numbers, emails, addresses \u2014 anyone you've ever "
                                "wanted to reach out to."_s,
                 .eyebrow = u"Who are your"_s,
                 .example = u"the 320 ward presidents in your constituency, organized by area."_s,
             },
         .showBack = true,
         .maxContentWidth = AppScaffold::kNoWidthLimit,
         .fullWidth = true,
         .actions = {{.icon = AppIcons::chevronDown,
                      .accessibleName = u"Hide keyboard"_s,
                      .onPressed =
                          [this] {
                              if (m_search->editor()) {
                                  m_search->editor()->clearFocus();
                              }
                          },
                      .visible = [this] { return m_searchFocused; }},
                     {.icon = AppIcons::slidersHorizontal,
                      .accessibleName = u"Filter"_s,
                      .onPressed = [this] { AsyncErrors::detach(showFilterOptions()); }},
                     {.icon = AppIcons::plus,
                      .accessibleName = u"Add new"_s,
                      .onPressed = [this] { AsyncErrors::detach(showCreateOptions()); },
                      .visible = [mayCreate] { return mayCreate; }}},
         .states = {.content = [body] { return body; }}});
    m_frame->states()->showContent();
    connect(this, &ContactsPage::searchFocusChanged, m_frame, &ScreenFrame::refreshActions);

    // Changes of one turn are drawn once, after it: a load that ends at once never shows the
    // skeleton.
    connect(m_controller.get(), &ContactsController::tabChanged, this, [this](Tab tab) {
        TabView& view = viewOf(tab);
        if (view.refreshQueued) {
            return;
        }
        view.refreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this, tab] {
                viewOf(tab).refreshQueued = false;
                refreshTab(tab);
            },
            Qt::QueuedConnection);
    });
    refreshTab(Tab::people);
    refreshTab(Tab::lists);
    m_controller->start();
}

ContactsPage::~ContactsPage() = default;

void ContactsPage::setCurrentTab(Tab tab)
{
    m_tab = tab;
    m_tabs->setValue(int(tab));
    m_stack->setCurrentIndex(int(tab));
    m_search->setHint(tab == Tab::people ? u"Search contacts..."_s : u"Search lists..."_s);
}

ContactsPage::TabView& ContactsPage::viewOf(Tab tab)
{
    return tab == Tab::people ? *m_people : *m_lists;
}

void ContactsPage::refreshTab(Tab tab)
{
    TabView& view = viewOf(tab);
    if (m_controller->isLoading(tab)) {
        view.states->showLoading();
        return;
    }
    const bool people = tab == Tab::people;
    const bool empty =
        people ? m_controller->people().rows.isEmpty() : m_controller->lists().rows.isEmpty();
    if (empty) {
        showEmpty(view, tab);
        return;
    }
    if (people) {
        fillPeople(view);
    } else {
        fillLists(view);
    }
    placeFooter(view, tab);
    // The rows were changed in place: the row that had the keyboard is another record now.
    if (view.table->currentIndex().isValid()) {
        view.table->setCurrentIndex(QModelIndex());
    }
    view.table->scrollToTop();
    view.states->showContent();
}

void ContactsPage::showEmpty(TabView& view, Tab tab)
{
    const bool searched = !m_controller->appliedQuery().isEmpty();
    const bool people = tab == Tab::people;
    QString title;
    QString message;
    if (people) {
        title = searched ? u"No contacts found"_s : u"No contacts yet"_s;
        message = searched ? u"Try adjusting your search terms"_s
                           : u"Create your first contact to get started"_s;
    } else {
        title = searched ? u"No lists found"_s : u"No contact lists yet"_s;
        message = searched ? u"Try adjusting your search terms"_s
                           : u"Create your first contact list to get started"_s;
    }
    const bool changed = title != view.emptyTitle;
    view.emptyTitle = title;
    view.emptyMessage = message;
    view.states->showEmpty(changed);
}

void ContactsPage::placeFooter(TabView& view, Tab tab)
{
    const bool people = tab == Tab::people;
    const int page = people ? m_controller->people().page : m_controller->lists().page;
    const int total = people ? m_controller->people().totalPages : m_controller->lists().totalPages;
    if (view.footer && view.footerPage == page && view.footerTotal == total) {
        return;
    }
    // Moved in place: a footer built anew lays the table's column out again and repaints it.
    if (auto* shown = qobject_cast<PaginationFooter*>(view.footer.data()); shown && total > 1) {
        shown->setPages(page, total);
        view.footerPage = page;
        view.footerTotal = total;
        return;
    }
    if (view.footer) {
        view.footer->hide();
        view.footer->deleteLater();
    }
    view.footerPage = page;
    view.footerTotal = total;
    if (total <= 1) {
        view.footer = nullptr;
        return;
    }
    const QPointer<ContactsPage> self(this);
    auto* footer = new PaginationFooter(page, total, [self, tab](int chosen) {
        if (self) {
            AsyncErrors::detach(self->m_controller->loadPage(tab, chosen));
        }
    });
    footer->setObjectName(people ? u"contactsFooter"_s : u"listsFooter"_s);
    view.footer = footer;
    view.footerSlot->addWidget(footer);
}

void ContactsPage::fillPeople(TabView& view)
{
    QList<PeopleTableRow> rows;
    for (const Contact& contact : m_controller->people().rows) {
        rows.append({{contact.name(), contact.displayTitle(), contact.email().value_or(QString()),
                      contact.phone().value_or(QString())},
                     PeopleRules::avatarLetter(contact.name()),
                     contact.type() == ContactType::Private});
    }
    view.table->tableModel()->setRows(std::move(rows));
}

void ContactsPage::fillLists(TabView& view)
{
    QList<PeopleTableRow> rows;
    for (const ContactList& list : m_controller->lists().rows) {
        rows.append({{list.name(), list.description().value_or(QString()), list.memberCountText()},
                     QString(),
                     list.type() == ContactListType::Private});
    }
    view.table->tableModel()->setRows(std::move(rows));
}

QCoro::Task<void> ContactsPage::showFilterOptions()
{
    if (m_sheetOpen) {
        co_return;
    }
    m_sheetOpen = true;
    const QPointer<ContactsPage> self(this);
    const Tab tab = m_tab;
    auto choosing =
        PeopleParts::chooseFromSheet(this, u"Filter Options"_s,
                                     {{PeopleParts::visibilityIcon(false), u"Public Only"_s, {}},
                                      {PeopleParts::visibilityIcon(true), u"Private Only"_s, {}},
                                      {AppIcons::close, u"Clear Filter"_s, {}}});
    const std::optional<int> choice = co_await std::move(choosing);
    if (!self) {
        co_return;
    }
    m_sheetOpen = false;
    if (!choice) {
        co_return;
    }
    const Filter filter = *choice == 0   ? Filter::publicOnly
                          : *choice == 1 ? Filter::privateOnly
                                         : Filter::none;
    m_controller->setFilter(tab, filter);
}

QCoro::Task<void> ContactsPage::showCreateOptions()
{
    if (m_sheetOpen) {
        co_return;
    }
    m_sheetOpen = true;
    const QPointer<ContactsPage> self(this);
    QList<PeopleParts::SheetEntry> entries;
    QList<int> kinds;
    if (m_controller->mayManageContacts()) {
        entries.append({AppIcons::user, u"New Contact"_s, u"Add a person to your contacts"_s});
        kinds.append(0);
    }
    if (m_controller->mayManageLists()) {
        entries.append({AppIcons::users, u"New Contact List"_s, u"Create a group of contacts"_s});
        kinds.append(1);
    }
    if (m_controller->mayManageContacts()) {
        entries.append(
            {AppIcons::smartphone, u"Import from Phone"_s, u"Sync contacts from your device"_s});
        kinds.append(2);
    }
    auto choosing = PeopleParts::chooseFromSheet(this, QString(), entries);
    const std::optional<int> choice = co_await std::move(choosing);
    if (!self) {
        co_return;
    }
    m_sheetOpen = false;
    if (!choice || *choice < 0 || *choice >= kinds.size()) {
        co_return;
    }
    switch (kinds[*choice]) {
    case 0:
        m_env.push(u"/contacts/new"_s);
        break;
    case 1:
        m_env.push(u"/contact-lists/new"_s);
        break;
    default:
        showInfo(this, u"Not available on desktop"_s, u"Phone contacts import is mobile-only."_s);
        break;
    }
}
