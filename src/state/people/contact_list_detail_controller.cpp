#include "state/people/contact_list_detail_controller.h"

#include "services/net/logged_call.h"
#include "services/net/translate_error.h"
#include "state/people/people_rules.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QPointer>

namespace {

const QString kListsNoPermission = QStringLiteral("You don't have permission to do this.");

std::optional<QString> membersQueryOf(const QString& applied)
{
    return applied.isEmpty() ? std::nullopt : std::optional<QString>(applied);
}

} // namespace

ContactListDetailController::ContactListDetailController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDelayMs);
    connect(&m_debounce, &QTimer::timeout, this, &ContactListDetailController::applyPendingSearch);
}

ContactListDetailController::~ContactListDetailController() = default;

QList<ContactListMember> ContactListDetailController::rows() const
{
    return PeopleRules::distinctMembers(m_members);
}

void ContactListDetailController::startSelection(const QString& contactId)
{
    m_selecting = true;
    if (!m_selection.contains(contactId)) {
        m_selection.append(contactId);
    }
    Q_EMIT changed();
}

void ContactListDetailController::toggleSelection(const QString& contactId)
{
    if (m_selection.contains(contactId)) {
        m_selection.removeAll(contactId);
    } else {
        m_selection.append(contactId);
    }
    if (m_selection.isEmpty()) {
        m_selecting = false;
    }
    Q_EMIT changed();
}

void ContactListDetailController::selectAllOnPage()
{
    m_selecting = true;
    m_selection.clear();
    for (const ContactListMember& member : m_members) {
        const QString key = PeopleRules::memberKey(member);
        if (!m_selection.contains(key)) {
            m_selection.append(key);
        }
    }
    Q_EMIT changed();
}

void ContactListDetailController::clearSelection()
{
    m_selecting = false;
    m_selection.clear();
    Q_EMIT changed();
}

void ContactListDetailController::setSearchText(const QString& text)
{
    m_typed = text.trimmed();
    m_debounce.start();
}

void ContactListDetailController::applyPendingSearch()
{
    if (m_typed == m_applied) {
        return;
    }
    m_applied = m_typed;
    AsyncErrors::detach([](ContactListDetailController* self) -> QCoro::Task<void> {
        auto loading = self->loadMembers(1);
        co_await std::move(loading);
    }(this));
}

void ContactListDetailController::clearSearch()
{
    m_debounce.stop();
    m_typed.clear();
    if (m_applied.isEmpty()) {
        return;
    }
    m_applied.clear();
    applyPendingSearch();
}

QCoro::Task<void> ContactListDetailController::load()
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto record = co_await m_pageLoad.run([&] { return m_inputs.getList(m_inputs.listId); });
    if (record.dropped()) {
        co_return;
    }
    if (record.failed()) {
        m_error = RestCall::plainText(record.error());
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    const PaginationParams request{.page = 1, .limit = kPageSize};
    const std::optional<QString> search = membersQueryOf(m_applied);
    auto members = co_await m_membersLoad.run(
        [&] { return m_inputs.getMembers(m_inputs.listId, request, search); });
    if (members.dropped()) {
        co_return;
    }
    if (members.failed()) {
        m_error = RestCall::plainText(members.error());
    } else {
        m_list = record.value();
        m_members = members.value().items();
        m_page = 1;
        m_totalPages = int(members.value().pagination().totalPages());
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> ContactListDetailController::loadMembers(int page)
{
    m_debounce.stop();
    const PaginationParams request{.page = page, .limit = kPageSize};
    const std::optional<QString> search = membersQueryOf(m_applied);
    auto running =
        m_membersLoad.run([&] { return m_inputs.getMembers(m_inputs.listId, request, search); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        const QString message = friendlyErrorMessage(outcome.error());
        Q_EMIT changed();
        Q_EMIT membersFailed(message);
        co_return message;
    }
    m_members = outcome.value().items();
    m_page = page;
    m_totalPages = int(outcome.value().pagination().totalPages());
    Q_EMIT changed();
    co_return std::nullopt;
}

QCoro::Task<void> ContactListDetailController::loadRecord()
{
    auto outcome = co_await m_recordLoad.run([&] { return m_inputs.getList(m_inputs.listId); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcPeople(), QStringLiteral("Error reloading list metadata: ") +
                                     RestCall::plainText(outcome.error()));
        co_return;
    }
    m_list = outcome.value();
    Q_EMIT changed();
}

QCoro::Task<void> ContactListDetailController::reloadAfterChange(int page)
{
    auto record = loadRecord();
    auto members = loadMembers(page);
    co_await std::move(record);
    co_await std::move(members);
}

QCoro::Task<std::optional<ContactListDetailController::Result>>
ContactListDetailController::removeMember(QString contactId)
{
    if (!m_inputs.mayManage) {
        co_return Result{false, kListsNoPermission};
    }
    auto outcome =
        co_await m_actions.run([&] { return m_inputs.removeMember(m_inputs.listId, contactId); });
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        co_return Result{false, friendlyErrorMessage(outcome.error())};
    }
    const int target = PeopleRules::pageAfterRemoval(m_page, int(m_members.size()), 1);
    auto reloading = reloadAfterChange(target);
    co_await std::move(reloading);
    co_return Result{true, {}};
}

QCoro::Task<std::optional<ContactListDetailController::Result>>
ContactListDetailController::removeSelected()
{
    if (m_selection.isEmpty() || m_removing) {
        co_return std::nullopt;
    }
    if (!m_inputs.mayManage) {
        co_return Result{false, kListsNoPermission};
    }
    m_removing = true;
    Q_EMIT changed();
    const QStringList ids = m_selection;
    auto outcome =
        co_await m_actions.run([&] { return m_inputs.removeMembers(m_inputs.listId, ids); });
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        m_removing = false;
        Q_EMIT changed();
        co_return Result{false, {}};
    }
    m_selecting = false;
    m_selection.clear();
    const int target =
        PeopleRules::pageAfterRemoval(m_page, int(m_members.size()), int(ids.size()));
    const QPointer<ContactListDetailController> self(this);
    auto reloading = reloadAfterChange(target);
    co_await std::move(reloading);
    if (!self) {
        co_return std::nullopt;
    }
    m_removing = false;
    Q_EMIT changed();
    co_return Result{true, QString::number(ids.size())};
}

QCoro::Task<std::optional<ContactListDetailController::Result>>
ContactListDetailController::addMembers(QStringList contactIds)
{
    if (contactIds.isEmpty()) {
        co_return std::nullopt;
    }
    if (!m_inputs.mayManage) {
        co_return Result{false, kListsNoPermission};
    }
    auto outcome =
        co_await m_actions.run([&] { return m_inputs.addMembers(m_inputs.listId, contactIds); });
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        co_return Result{false, friendlyErrorMessage(outcome.error())};
    }
    const QPointer<ContactListDetailController> self(this);
    auto record = loadRecord();
    co_await std::move(record);
    if (!self) {
        co_return std::nullopt;
    }
    auto members = loadMembers(m_page);
    co_await std::move(members);
    co_return Result{true, {}};
}

QCoro::Task<std::optional<ContactListDetailController::Result>>
ContactListDetailController::deleteList()
{
    if (!m_inputs.mayManage) {
        co_return Result{false, kListsNoPermission};
    }
    auto outcome = co_await m_actions.run([&] { return m_inputs.deleteList(m_inputs.listId); });
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    if (outcome.failed()) {
        co_return Result{false, friendlyErrorMessage(outcome.error())};
    }
    co_return Result{true, {}};
}
