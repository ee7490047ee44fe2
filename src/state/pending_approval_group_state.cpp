#include "state/pending_approval_group_state.h"

#include <nlohmann/json.hpp>

namespace {

int approvalGroupIndexOfId(const QList<Message>& members, const QString& id)
{
    for (int i = 0; i < members.size(); ++i) {
        if (members.at(i).id() == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

void PendingApprovalGroupState::start(const QList<Message>& members)
{
    m_activeId = firstWaitingId(members);
    if (!m_activeId && !members.isEmpty()) {
        m_activeId = members.first().id();
    }
}

void PendingApprovalGroupState::reconcile(const QList<Message>& members)
{
    const int index = m_activeId ? approvalGroupIndexOfId(members, *m_activeId) : -1;
    if (!m_started || index < 0) {
        start(members);
    } else if (const int before = approvalGroupIndexOfId(m_previous, *m_activeId); before >= 0) {
        const Message& now = members.at(index);
        if (isWaiting(m_previous.at(before)) && !isWaiting(now) && isFinished(now)) {
            if (const auto next = nextWaitingIdAfter(members, index)) {
                m_activeId = next;
            }
        }
    }
    m_started = true;
    m_previous = members;
}

int PendingApprovalGroupState::activeIndex(const QList<Message>& members) const
{
    if (m_activeId) {
        if (const int index = approvalGroupIndexOfId(members, *m_activeId); index >= 0) {
            return index;
        }
    }
    for (int i = 0; i < members.size(); ++i) {
        if (isWaiting(members.at(i))) {
            return i;
        }
    }
    return 0;
}

std::optional<QString> PendingApprovalGroupState::firstWaitingId(const QList<Message>& members)
{
    for (const Message& member : members) {
        if (isWaiting(member)) {
            return member.id();
        }
    }
    return std::nullopt;
}

std::optional<QString> PendingApprovalGroupState::nextWaitingIdAfter(const QList<Message>& members,
                                                                     int index)
{
    const int count = int(members.size());
    for (int step = 1; step <= count; ++step) {
        const Message& candidate = members.at(((index + step) % count + count) % count);
        if (isWaiting(candidate)) {
            return candidate.id();
        }
    }
    return std::nullopt;
}

bool PendingApprovalGroupState::isWaiting(const Message& message)
{
    const nlohmann::ordered_json* value =
        message.metadata() ? message.metadata()->find("interruptStatus") : nullptr;
    const QString status = value && value->is_string()
                               ? QString::fromStdString(value->get<std::string>()).toUpper()
                               : QString();
    return status.isEmpty() || status == QLatin1String("PENDING");
}

bool PendingApprovalGroupState::isFinished(const Message& message)
{
    const nlohmann::ordered_json* value =
        message.metadata() ? message.metadata()->find("resolutionKind") : nullptr;
    if (!value || !value->is_string()) {
        return true;
    }
    const QString kind = QString::fromStdString(value->get<std::string>()).toLower();
    return kind != QLatin1String("refined") && kind != QLatin1String("refining") &&
           kind != QLatin1String("blocked");
}
