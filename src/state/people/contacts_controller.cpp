#include "state/people/contacts_controller.h"

#include "services/net/logged_call.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

std::optional<QString> contactsQueryOf(const QString& applied)
{
    return applied.isEmpty() ? std::nullopt : std::optional<QString>(applied);
}

} // namespace

ContactsController::ContactsController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDelayMs);
    connect(&m_debounce, &QTimer::timeout, this, &ContactsController::applyPendingSearch);
}

ContactsController::~ContactsController() = default;

void ContactsController::start()
{
    AsyncErrors::detach(loadPage(Tab::people, 1));
    AsyncErrors::detach(loadPage(Tab::lists, 1));
}

bool ContactsController::isLoading(Tab tab) const
{
    return tab == Tab::people ? m_people.loading : m_lists.loading;
}

ContactsController::Filter ContactsController::filter(Tab tab) const
{
    return tab == Tab::people ? m_people.filter : m_lists.filter;
}

void ContactsController::setSearchText(const QString& text)
{
    m_typed = text.trimmed();
    m_debounce.start();
}

void ContactsController::applyPendingSearch()
{
    if (m_typed == m_applied) {
        return;
    }
    m_applied = m_typed;
    AsyncErrors::detach(loadPage(Tab::people, 1));
    AsyncErrors::detach(loadPage(Tab::lists, 1));
}

void ContactsController::clearSearch()
{
    m_debounce.stop();
    m_typed.clear();
    if (m_applied.isEmpty()) {
        return;
    }
    m_applied.clear();
    AsyncErrors::detach(loadPage(Tab::people, 1));
    AsyncErrors::detach(loadPage(Tab::lists, 1));
}

void ContactsController::setFilter(Tab tab, Filter filter)
{
    if (tab == Tab::people) {
        m_people.filter = filter;
    } else {
        m_lists.filter = filter;
    }
    AsyncErrors::detach(loadPage(tab, 1));
}

QCoro::Task<void> ContactsController::loadPage(Tab tab, int page)
{
    if (tab == Tab::people) {
        auto loading = loadPeople(page);
        co_await std::move(loading);
    } else {
        auto loading = loadLists(page);
        co_await std::move(loading);
    }
}

QCoro::Task<void> ContactsController::loadPeople(int page)
{
    m_debounce.stop();
    m_people.loading = true;
    Q_EMIT tabChanged(Tab::people);
    Q_EMIT changed();
    const Fetch<ContactsPage>& fetch =
        m_people.filter == Filter::publicOnly    ? m_inputs.publicContacts
        : m_people.filter == Filter::privateOnly ? m_inputs.myContacts
                                                 : m_inputs.combinedContacts;
    const PaginationParams request{.page = page, .limit = kPageSize};
    const std::optional<QString> search = contactsQueryOf(m_applied);
    auto outcome = co_await m_peopleLoad.run([&] { return fetch(request, search); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcPeople(), QStringLiteral("Error loading contacts: ") +
                                     RestCall::plainText(outcome.error()));
    } else {
        m_people.rows = outcome.value().items();
        m_people.page = page;
        m_people.totalPages = int(outcome.value().pagination().totalPages());
    }
    m_people.loading = false;
    Q_EMIT tabChanged(Tab::people);
    Q_EMIT changed();
}

QCoro::Task<void> ContactsController::loadLists(int page)
{
    m_debounce.stop();
    m_lists.loading = true;
    Q_EMIT tabChanged(Tab::lists);
    Q_EMIT changed();
    const Fetch<ListsPage>& fetch = m_lists.filter == Filter::publicOnly ? m_inputs.publicLists
                                    : m_lists.filter == Filter::privateOnly
                                        ? m_inputs.myLists
                                        : m_inputs.combinedLists;
    const PaginationParams request{.page = page, .limit = kPageSize};
    const std::optional<QString> search = contactsQueryOf(m_applied);
    auto outcome = co_await m_listsLoad.run([&] { return fetch(request, search); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcPeople(), QStringLiteral("Error loading contact lists: ") +
                                     RestCall::plainText(outcome.error()));
    } else {
        m_lists.rows = outcome.value().items();
        m_lists.page = page;
        m_lists.totalPages = int(outcome.value().pagination().totalPages());
    }
    m_lists.loading = false;
    Q_EMIT tabChanged(Tab::lists);
    Q_EMIT changed();
}

QCoro::Task<void> ContactsController::refresh()
{
    auto people = loadPeople(m_people.page);
    auto lists = loadLists(m_lists.page);
    co_await std::move(people);
    co_await std::move(lists);
}
