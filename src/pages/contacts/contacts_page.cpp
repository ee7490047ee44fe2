#include "pages/contacts/contacts_page.h"

#include "pages/contacts/people_page_parts.h"
#include "state/people/people_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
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

QWidget* contactsScrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

} // namespace

struct ContactsPage::ContactRowParts {
    PeopleParts::TableRow* row = nullptr;
    PeopleParts::LetterAvatar* avatar = nullptr;
    StyledTextLabel* cells[4] = {};
    LineIconView* visibility = nullptr;
};

struct ContactsPage::ListRowParts {
    PeopleParts::TableRow* row = nullptr;
    StyledTextLabel* cells[3] = {};
    LineIconView* visibility = nullptr;
};

// One tab's body: the skeleton, the empty state and the table with its footer, built once; a
// load fills the rows in place.
struct ContactsPage::TabView {
    QStackedLayout* stack = nullptr;
    QWidget* skeleton = nullptr;
    QWidget* emptyHost = nullptr;
    QVBoxLayout* emptySlot = nullptr;
    QPointer<QWidget> empty;
    QString emptyTitle;
    QWidget* tableHost = nullptr;
    QScrollArea* scroll = nullptr;
    QVBoxLayout* rows = nullptr;
    QVBoxLayout* footerSlot = nullptr;
    QPointer<QWidget> footer;
    int footerPage = -1;
    int footerTotal = -1;
    bool refreshQueued = false;
    QList<ContactRowParts> contactRows;
    QList<ListRowParts> listRows;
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
        auto* page = new QWidget;
        view.stack = new QStackedLayout(page);
        view.skeleton = buildSkeleton(tab);
        view.stack->addWidget(view.skeleton);
        view.emptyHost = new QWidget;
        view.emptySlot = new QVBoxLayout(view.emptyHost);
        view.emptySlot->setContentsMargins(0, 0, 0, 0);
        view.stack->addWidget(view.emptyHost);
        view.tableHost = new QWidget;
        auto* tableColumn = new QVBoxLayout(view.tableHost);
        tableColumn->setContentsMargins(0, 0, 0, 0);
        tableColumn->setSpacing(0);
        auto* table = new QWidget;
        table->setObjectName(tab == Tab::people ? u"contactsTable"_s : u"listsTable"_s);
        view.rows = new QVBoxLayout(table);
        view.rows->setContentsMargins(0, 0, 0, 0);
        view.rows->setSpacing(0);
        view.rows->addWidget(
            tab == Tab::people
                ? PeopleParts::tableHeader(
                      {u"Name"_s, u"Title / Organization"_s, u"Email"_s, u"Phone"_s}, {3, 3, 3, 2},
                      kContactsTrailing)
                : PeopleParts::tableHeader({u"Name"_s, u"Description"_s, u"Members"_s}, {3, 5, 2},
                                           kContactsTrailing));
        view.rows->addStretch(1);
        view.scroll = static_cast<QScrollArea*>(contactsScrolling(table));
        tableColumn->addWidget(view.scroll, 1);
        view.footerSlot = new QVBoxLayout;
        view.footerSlot->setContentsMargins(0, 0, 0, 0);
        tableColumn->addLayout(view.footerSlot);
        view.stack->addWidget(view.tableHost);
        m_stack->addWidget(page);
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

    AppScaffold::Params params;
    params.title = u"Contacts"_s;
    params.body = body;
    params.showBack = true;
    params.fullWidth = true;
    params.maxContentWidth = AppScaffold::kNoWidthLimit;
    params.intro = PageIntroCard::Params{
        .pageId = u"contacts"_s,
        .title = u"Contacts"_s,
        .description = u"Phone numbers, emails, addresses \u2014 anyone you've ever wanted to "
                       "reach out to."_s,
        .eyebrow = u"Who are your"_s,
        .example = u"the 320 ward presidents in your constituency, organized by area."_s,
    };
    params.actions = {
        [self](QWidget* parent) -> QWidget* {
            auto* hide = new TopBarIconButton(
                AppIcons::chevronDown, u"Hide keyboard"_s,
                [self] {
                    if (self && self->m_search->editor()) {
                        self->m_search->editor()->clearFocus();
                    }
                },
                parent);
            hide->setVisible(self && self->m_searchFocused);
            if (self) {
                connect(self, &ContactsPage::searchFocusChanged, hide, &QWidget::setVisible);
            }
            return hide;
        },
        [self](QWidget* parent) -> QWidget* {
            return new TopBarIconButton(
                AppIcons::slidersHorizontal, u"Filter"_s,
                [self] {
                    if (self) {
                        AsyncErrors::detach(self->showFilterOptions());
                    }
                },
                parent);
        },
        [self](QWidget* parent) -> QWidget* {
            return new TopBarIconButton(
                AppIcons::plus, u"Add new"_s,
                [self] {
                    if (self) {
                        AsyncErrors::detach(self->showCreateOptions());
                    }
                },
                parent);
        },
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(params)));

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
        view.stack->setCurrentWidget(view.skeleton);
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
    view.scroll->verticalScrollBar()->setValue(0);
    view.stack->setCurrentWidget(view.tableHost);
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
    if (title != view.emptyTitle) {
        if (view.empty) {
            view.empty->hide();
            view.empty->deleteLater();
        }
        ElegantEmptyState::Options options;
        options.iconAsset = u"assets/icons/contacts.svg"_s;
        options.title = title;
        options.message = message;
        auto* state = new ElegantEmptyState(options);
        state->setObjectName(people ? u"contactsEmpty"_s : u"listsEmpty"_s);
        view.empty = state;
        view.emptyTitle = title;
        view.emptySlot->addWidget(state);
    }
    view.stack->setCurrentWidget(view.emptyHost);
}

void ContactsPage::placeFooter(TabView& view, Tab tab)
{
    const bool people = tab == Tab::people;
    const int page = people ? m_controller->people().page : m_controller->lists().page;
    const int total = people ? m_controller->people().totalPages : m_controller->lists().totalPages;
    if (view.footer && view.footerPage == page && view.footerTotal == total) {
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
    const QList<Contact>& rows = m_controller->people().rows;
    const QPointer<ContactsPage> self(this);
    while (view.contactRows.size() < rows.size()) {
        const int index = int(view.contactRows.size());
        ContactRowParts parts;
        parts.row = new PeopleParts::TableRow(index % 2 == 1, false);
        parts.row->setObjectName(u"contactRow"_s);
        auto* name = new QWidget;
        auto* nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(10);
        parts.avatar =
            static_cast<PeopleParts::LetterAvatar*>(PeopleParts::letterAvatar(QString(), 28));
        nameRow->addWidget(parts.avatar);
        parts.cells[0] = PeopleParts::mutedCell(QString(), true);
        nameRow->addWidget(parts.cells[0], 1, Qt::AlignVCenter);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        parts.row->addCell(name, 3);
        for (int c = 1; c < 4; ++c) {
            parts.cells[c] = PeopleParts::mutedCell(QString());
            parts.row->addCell(parts.cells[c], c == 3 ? 2 : 3);
        }
        auto* trailing = new QWidget;
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* trailingRow = new QHBoxLayout(trailing);
        trailingRow->setContentsMargins(0, 0, 0, 0);
        trailingRow->setSpacing(6);
        parts.visibility =
            new LineIconView(PeopleParts::visibilityIcon(false), 15,
                             [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        trailingRow->addWidget(parts.visibility);
        trailingRow->addWidget(PeopleParts::mutedIcon(AppIcons::chevronRight, 16));
        parts.row->addCell(trailing, 0, kContactsTrailing);
        parts.row->setOnTap([self, index] {
            if (!self || !self->m_env.push) {
                return;
            }
            const QList<Contact>& shown = self->m_controller->people().rows;
            if (index < shown.size()) {
                self->m_env.push(u"/contacts/"_s + shown[index].id());
            }
        });
        view.rows->insertWidget(1 + index, parts.row);
        view.contactRows.append(parts);
    }
    for (qsizetype i = 0; i < view.contactRows.size(); ++i) {
        ContactRowParts& parts = view.contactRows[i];
        if (i >= rows.size()) {
            parts.row->hide();
            continue;
        }
        const Contact& contact = rows[i];
        parts.row->setAccessibleName(contact.name());
        parts.row->setLast(i == rows.size() - 1);
        parts.avatar->setLetters(PeopleRules::avatarLetter(contact.name()));
        PeopleParts::setMutedText(parts.cells[0], contact.name());
        PeopleParts::setMutedText(parts.cells[1], contact.displayTitle());
        PeopleParts::setMutedText(parts.cells[2], contact.email().value_or(QString()));
        PeopleParts::setMutedText(parts.cells[3], contact.phone().value_or(QString()));
        parts.visibility->setIcon(
            PeopleParts::visibilityIcon(contact.type() == ContactType::Private),
            [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        parts.row->show();
    }
}

void ContactsPage::fillLists(TabView& view)
{
    const QList<ContactList>& rows = m_controller->lists().rows;
    const QPointer<ContactsPage> self(this);
    while (view.listRows.size() < rows.size()) {
        const int index = int(view.listRows.size());
        ListRowParts parts;
        parts.row = new PeopleParts::TableRow(index % 2 == 1, false);
        parts.row->setObjectName(u"listRow"_s);
        auto* name = new QWidget;
        auto* nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(10);
        nameRow->addWidget(new LineIconView(AppIcons::users, 16, [](const QWidget* w) {
            return AppTheme::accentAdapted(w, QColor(PeopleColours::kIndigo));
        }));
        parts.cells[0] = PeopleParts::mutedCell(QString(), true);
        nameRow->addWidget(parts.cells[0], 1, Qt::AlignVCenter);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        parts.row->addCell(name, 3);
        parts.cells[1] = PeopleParts::mutedCell(QString());
        parts.row->addCell(parts.cells[1], 5);
        parts.cells[2] = PeopleParts::mutedCell(QString());
        parts.row->addCell(parts.cells[2], 2);
        auto* trailing = new QWidget;
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* trailingRow = new QHBoxLayout(trailing);
        trailingRow->setContentsMargins(0, 0, 0, 0);
        trailingRow->setSpacing(6);
        parts.visibility =
            new LineIconView(PeopleParts::visibilityIcon(true), 15,
                             [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        trailingRow->addWidget(parts.visibility);
        trailingRow->addWidget(PeopleParts::mutedIcon(AppIcons::chevronRight, 16));
        parts.row->addCell(trailing, 0, kContactsTrailing);
        parts.row->setOnTap([self, index] {
            if (!self || !self->m_env.push) {
                return;
            }
            const QList<ContactList>& shown = self->m_controller->lists().rows;
            if (index < shown.size()) {
                self->m_env.push(u"/contact-lists/"_s + shown[index].id());
            }
        });
        view.rows->insertWidget(1 + index, parts.row);
        view.listRows.append(parts);
    }
    for (qsizetype i = 0; i < view.listRows.size(); ++i) {
        ListRowParts& parts = view.listRows[i];
        if (i >= rows.size()) {
            parts.row->hide();
            continue;
        }
        const ContactList& list = rows[i];
        parts.row->setAccessibleName(list.name());
        parts.row->setLast(i == rows.size() - 1);
        PeopleParts::setMutedText(parts.cells[0], list.name());
        PeopleParts::setMutedText(parts.cells[1], list.description().value_or(QString()));
        PeopleParts::setMutedText(parts.cells[2], list.memberCountText());
        parts.visibility->setIcon(
            PeopleParts::visibilityIcon(list.type() == ContactListType::Private),
            [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        parts.row->show();
    }
}

QWidget* ContactsPage::buildSkeleton(Tab tab)
{
    auto* skeleton = new QWidget;
    skeleton->setObjectName(tab == Tab::people ? u"contactsSkeleton"_s : u"listsSkeleton"_s);
    auto* column = new QVBoxLayout(skeleton);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < 8; ++i) {
        auto* row = new PeopleParts::TableRow(i % 2 == 1, i == 7);
        auto* avatar = PeopleParts::letterAvatar(
            QString(), 28, [](const QWidget* w) { return AppTheme::shimmerBg(w); });
        row->addCell(avatar, 0, 28);
        for (int stretch : tab == Tab::people ? QList<int>{3, 3, 3, 2} : QList<int>{3, 5, 2}) {
            auto* bar = new QWidget;
            bar->setFixedHeight(12);
            bar->setAutoFillBackground(true);
            QPalette palette = bar->palette();
            palette.setColor(QPalette::Window, AppTheme::shimmerBg(skeleton));
            bar->setPalette(palette);
            row->addCell(bar, stretch);
        }
        column->addWidget(row);
    }
    column->addStretch(1);
    return skeleton;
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
