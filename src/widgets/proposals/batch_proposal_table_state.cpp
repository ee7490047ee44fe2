#include "widgets/proposals/batch_proposal_table_state.h"

#include <QWidget>

BatchProposalTableState::BatchProposalTableState(int rowCount, QObject* parent)
    : QObject(parent)
    , m_keepFlags(qMax(0, rowCount), true)
    , m_unfolded(qMax(0, rowCount), false)
{
}

bool BatchProposalTableState::isKept(int index) const
{
    return index >= 0 && index < m_keepFlags.size() && m_keepFlags.at(index);
}

QList<int> BatchProposalTableState::droppedIndices() const
{
    QList<int> dropped;
    for (int i = 0; i < m_keepFlags.size(); ++i) {
        if (!m_keepFlags.at(i)) {
            dropped.append(i);
        }
    }
    return dropped;
}

bool BatchProposalTableState::allDropped() const
{
    return !m_keepFlags.contains(true);
}

void BatchProposalTableState::toggleKeep(int index)
{
    if (index < 0 || index >= m_keepFlags.size()) {
        return;
    }
    m_keepFlags[index] = !m_keepFlags.at(index);
    Q_EMIT changed();
}

bool BatchProposalTableState::isUnfolded(int index) const
{
    return index >= 0 && index < m_unfolded.size() && m_unfolded.at(index);
}

void BatchProposalTableState::setUnfolded(int index, bool unfolded)
{
    if (index >= 0 && index < m_unfolded.size()) {
        m_unfolded[index] = unfolded;
    }
}

void BatchProposalTableState::mount(QWidget* table)
{
    m_mounted = table;
}
