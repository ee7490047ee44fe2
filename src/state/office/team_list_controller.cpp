#include "state/office/team_list_controller.h"

#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

using namespace Qt::Literals::StringLiterals;

TeamListController::TeamListController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
}

TeamListController::~TeamListController() = default;

void TeamListController::start()
{
    AsyncErrors::detach(load());
}

QCoro::Task<void> TeamListController::load()
{
    // A further page of the list being replaced would land in the new one.
    m_more.cancel();
    m_phase = Phase::loading;
    m_errorText.clear();
    m_page = 1;
    m_hasMore = true;
    Q_EMIT changed();
    consolePrint(lcPeople(), u"[TeamPage] Loading team members..."_s);
    auto loading = m_first.run([fetch = m_inputs.fetchPage] {
        return fetch(PaginationParams{.page = 1, .limit = kPageSize});
    });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcPeople(), u"[TeamPage] Error loading team members: "_s +
                                     AsyncErrors::describe(outcome.error()));
        m_phase = Phase::error;
        m_errorText = u"Failed to load team members"_s;
        Q_EMIT changed();
        co_return;
    }
    const PaginatedResponse<TeamMember>& reply = outcome.value();
    m_members = reply.items();
    m_hasMore = reply.pagination().hasNext();
    m_phase = m_members.isEmpty() ? Phase::empty : Phase::content;
    Q_EMIT changed();
    consolePrint(lcPeople(),
                 u"[TeamPage] Loaded "_s + QString::number(m_members.size()) + u" team members"_s);
}

QCoro::Task<void> TeamListController::loadMore()
{
    if (m_more.isPending() || m_first.isPending() || !m_hasMore || m_phase != Phase::content) {
        co_return;
    }
    const int next = m_page + 1;
    auto loading = m_more.run([fetch = m_inputs.fetchPage, next] {
        return fetch(PaginationParams{.page = next, .limit = kPageSize});
    });
    Q_EMIT changed();
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        const PaginatedResponse<TeamMember>& reply = outcome.value();
        m_page = next;
        m_members.append(reply.items());
        m_hasMore = reply.pagination().hasNext();
    }
    Q_EMIT changed();
}

TeamListController::RoleCounts TeamListController::roleCounts() const
{
    RoleCounts counts;
    counts.total = int(m_members.size());
    for (const TeamMember& member : m_members) {
        if (member.role() == u"ADMIN"_s) {
            ++counts.admins;
        } else if (member.role() == u"MEMBER"_s) {
            ++counts.members;
        } else if (member.role() == u"VIEWER"_s) {
            ++counts.viewers;
        }
    }
    return counts;
}
