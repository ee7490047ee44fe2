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
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/pagination_footer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

using Tab = ContactsController::Tab;
using Filter = ContactsController::Filter;

constexpr int kContactsTrailing = 56;

QWidget* contactsTrailingIcons(bool isPrivate)
{
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(PeopleParts::mutedIcon(PeopleParts::visibilityIcon(isPrivate), 15));
    row->addWidget(PeopleParts::mutedIcon(AppIcons::chevronRight, 16));
    return box;
}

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
    for (Tab tab : {Tab::people, Tab::lists}) {
        auto* page = new QWidget;
        auto* slot = new QVBoxLayout(page);
        slot->setContentsMargins(0, 0, 0, 0);
        (tab == Tab::people ? m_peopleSlot : m_listsSlot) = slot;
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

    connect(m_controller.get(), &ContactsController::changed, this, &ContactsPage::refresh);
    refresh();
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

void ContactsPage::refresh()
{
    for (Tab tab : {Tab::people, Tab::lists}) {
        QPointer<QWidget>& shown = tab == Tab::people ? m_peopleBody : m_listsBody;
        if (shown) {
            shown->hide();
            shown->deleteLater();
        }
        shown = buildTab(tab);
        (tab == Tab::people ? m_peopleSlot : m_listsSlot)->addWidget(shown);
    }
}

QWidget* ContactsPage::buildTab(Tab tab)
{
    if (m_controller->isLoading(tab)) {
        return buildSkeleton(tab);
    }
    const bool people = tab == Tab::people;
    const bool empty =
        people ? m_controller->people().rows.isEmpty() : m_controller->lists().rows.isEmpty();
    if (empty) {
        const bool searched = !m_controller->appliedQuery().isEmpty();
        ElegantEmptyState::Options options;
        options.iconAsset = u"assets/icons/contacts.svg"_s;
        if (people) {
            options.title = searched ? u"No contacts found"_s : u"No contacts yet"_s;
            options.message = searched ? u"Try adjusting your search terms"_s
                                       : u"Create your first contact to get started"_s;
        } else {
            options.title = searched ? u"No lists found"_s : u"No contact lists yet"_s;
            options.message = searched ? u"Try adjusting your search terms"_s
                                       : u"Create your first contact list to get started"_s;
        }
        auto* state = new ElegantEmptyState(options);
        state->setObjectName(people ? u"contactsEmpty"_s : u"listsEmpty"_s);
        return state;
    }
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(contactsScrolling(people ? buildPeopleTable() : buildListsTable()), 1);
    const int page = people ? m_controller->people().page : m_controller->lists().page;
    const int total = people ? m_controller->people().totalPages : m_controller->lists().totalPages;
    if (total > 1) {
        const QPointer<ContactsPage> self(this);
        auto* footer = new PaginationFooter(page, total, [self, tab](int chosen) {
            if (self) {
                AsyncErrors::detach(self->m_controller->loadPage(tab, chosen));
            }
        });
        footer->setObjectName(people ? u"contactsFooter"_s : u"listsFooter"_s);
        column->addWidget(footer);
    }
    return host;
}

QWidget* ContactsPage::buildPeopleTable()
{
    auto* table = new QWidget;
    table->setObjectName(u"contactsTable"_s);
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<int> stretches{3, 3, 3, 2};
    column->addWidget(
        PeopleParts::tableHeader({u"Name"_s, u"Title / Organization"_s, u"Email"_s, u"Phone"_s},
                                 stretches, kContactsTrailing));
    const QList<Contact>& rows = m_controller->people().rows;
    const QPointer<ContactsPage> self(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Contact& contact = rows[i];
        auto* row = new PeopleParts::TableRow(i % 2 == 1, i == rows.size() - 1);
        row->setObjectName(u"contactRow"_s);
        row->setAccessibleName(contact.name());
        auto* name = new QWidget;
        auto* nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(10);
        nameRow->addWidget(
            PeopleParts::letterAvatar(PeopleRules::avatarLetter(contact.name()), 28));
        nameRow->addWidget(PeopleParts::mutedCell(contact.name(), true), 1, Qt::AlignVCenter);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addCell(name, 3);
        row->addCell(PeopleParts::mutedCell(contact.displayTitle()), 3);
        row->addCell(PeopleParts::mutedCell(contact.email().value_or(QString())), 3);
        row->addCell(PeopleParts::mutedCell(contact.phone().value_or(QString())), 2);
        row->addCell(contactsTrailingIcons(contact.type() == ContactType::Private), 0,
                     kContactsTrailing);
        const QString id = contact.id();
        row->setOnTap([self, id] {
            if (self && self->m_env.push) {
                self->m_env.push(u"/contacts/"_s + id);
            }
        });
        column->addWidget(row);
    }
    column->addStretch(1);
    return table;
}

QWidget* ContactsPage::buildListsTable()
{
    auto* table = new QWidget;
    table->setObjectName(u"listsTable"_s);
    auto* column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<int> stretches{3, 5, 2};
    column->addWidget(PeopleParts::tableHeader({u"Name"_s, u"Description"_s, u"Members"_s},
                                               stretches, kContactsTrailing));
    const QList<ContactList>& rows = m_controller->lists().rows;
    const QPointer<ContactsPage> self(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ContactList& list = rows[i];
        auto* row = new PeopleParts::TableRow(i % 2 == 1, i == rows.size() - 1);
        row->setObjectName(u"listRow"_s);
        row->setAccessibleName(list.name());
        auto* name = new QWidget;
        auto* nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(10);
        auto* badge = new LineIconView(AppIcons::users, 16, [](const QWidget* w) {
            return AppTheme::accentAdapted(w, QColor(PeopleColours::kIndigo));
        });
        nameRow->addWidget(badge);
        nameRow->addWidget(PeopleParts::mutedCell(list.name(), true), 1, Qt::AlignVCenter);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addCell(name, 3);
        row->addCell(PeopleParts::mutedCell(list.description().value_or(QString())), 5);
        row->addCell(PeopleParts::mutedCell(list.memberCountText()), 2);
        row->addCell(contactsTrailingIcons(list.type() == ContactListType::Private), 0,
                     kContactsTrailing);
        const QString id = list.id();
        row->setOnTap([self, id] {
            if (self && self->m_env.push) {
                self->m_env.push(u"/contact-lists/"_s + id);
            }
        });
        column->addWidget(row);
    }
    column->addStretch(1);
    return table;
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
