#pragma once

#include "models/desktop_context_event.h"
#include "services/stores/key_value_box.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

#include <utility>

// The on-disk queue of captured screen events, kept until the service has accepted them: the
// box "desktop_context_buffer" in the data folder, each event under a key the box assigns, so
// key order is capture order. Holds at most 500 events; beyond that the oldest are dropped.
// Deleted events leave no copy of their text in the box's files: deletions overwrite the values
// and empty the write-ahead file. Every operation but length() opens the buffer first. Failures of
// the box (opening it, a read, a write or a deletion) throw std::runtime_error. UI thread only.
class DesktopContextBuffer final {
public:
    static constexpr qint64 kCapacity = 500;
    static inline const QString kBoxName = QStringLiteral("desktop_context_buffer");

    using Entry = std::pair<qint64, DesktopContextEvent>;

    DesktopContextBuffer() = default;
    DesktopContextBuffer(const DesktopContextBuffer&) = delete;
    DesktopContextBuffer& operator=(const DesktopContextBuffer&) = delete;

    // Opens the buffer once: starts the store (a failure there is a diagnostic line and does not
    // stop the opening), then opens the box. Later calls do nothing.
    [[nodiscard]] QCoro::Task<void> initialize();
    [[nodiscard]] bool isOpen() const { return m_box.isOpen(); }

    // The number of stored events; 0 while the buffer is not open (it does not open it).
    [[nodiscard]] qint64 length();

    // Stores the event (a sensitive one without its page title and text), drops the oldest
    // beyond 500 and answers the event's key.
    [[nodiscard]] QCoro::Task<qint64> push(DesktopContextEvent event);
    // The oldest n events in key order, not removed. An entry that does not read as an event
    // is deleted and not replaced by a later one, so a batch may hold fewer than n.
    [[nodiscard]] QCoro::Task<QList<Entry>> peekBatch(qint64 n);
    // Deletes these keys; keys already gone are passed over.
    [[nodiscard]] QCoro::Task<void> remove(QList<qint64> keys);
    // Deletes every event captured before the cut-off, and every entry that is not an event
    // object or whose capture time is not text. Events whose time is absent or does not parse
    // stay.
    [[nodiscard]] QCoro::Task<void> purgeOlderThan(Timestamp cutoff);
    // Deletes every stored event.
    [[nodiscard]] QCoro::Task<void> clear();

private:
    [[nodiscard]] KeyValueBox& requireBox();
    [[nodiscard]] QList<qint64> sortedKeys();
    // Deletes the keys, then empties the write-ahead file (see dropDeletedCopies()).
    void deleteKeys(const QList<qint64>& keys);
    // Deleted values are overwritten in the box file as they go; the write-ahead file's older
    // copies of them go with a checkpoint.
    void dropDeletedCopies();
    void evictOverCapacity();

    KeyValueBox m_box;
};
