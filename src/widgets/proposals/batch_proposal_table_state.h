#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

// The keep-or-drop flags of one batch table, one per row, all kept at the start; their number
// is fixed for the life of the state. A batch body keeps this object in its record across the
// card's redraws, so the flags (and which rows are unfolded) survive until the interrupt is
// answered. The table widget that shows the state mounts itself here; a composer only reads
// the flags of a mounted table.
class BatchProposalTableState final : public QObject {
    Q_OBJECT
public:
    explicit BatchProposalTableState(int rowCount, QObject* parent = nullptr);

    [[nodiscard]] int rowCount() const { return int(m_keepFlags.size()); }
    // False for an index out of range.
    [[nodiscard]] bool isKept(int index) const;
    // The rows set to drop, ascending.
    [[nodiscard]] QList<int> droppedIndices() const;
    // True when no row is kept, also for a state without rows.
    [[nodiscard]] bool allDropped() const;
    // Flips the flag of `index` and emits changed(); an index out of range does nothing.
    void toggleKeep(int index);

    [[nodiscard]] bool isUnfolded(int index) const;
    // Remembers a row's unfolded flag for the next table drawn on this state; emits nothing.
    void setUnfolded(int index, bool unfolded);

    // The table that shows this state now (the last one mounted while it lives), or null.
    [[nodiscard]] bool isMounted() const { return !m_mounted.isNull(); }
    void mount(QWidget* table);

Q_SIGNALS:
    void changed();

private:
    QList<bool> m_keepFlags;
    QList<bool> m_unfolded;
    QPointer<QWidget> m_mounted;
};
