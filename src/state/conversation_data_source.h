#pragma once

#include "models/conversation_message.h"
#include "models/pending_action_snapshot.h"
#include "models/screen_snapshot.h"
#include "models/setup_session_context.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

// The display hints of one approval cell: the drafted reply it shows (none: the cell draws as
// nothing) and whether the card is drawn faded.
struct HitlCellMetadata {
    std::optional<PendingActionSnapshot> snapshot = {};
    bool dimmed = false;
};

// One approval cell to interleave with a transcript's messages by time. The id goes back to
// handleHitlAction (for a messaging thread: the pending action's id).
struct HitlInterruptCell {
    QString id;
    QDateTime createdAt;
    HitlCellMetadata metadata;
};

enum class HitlAction { approve, reject };

// Where a transcript row comes from: a message (its index among the messages) or a cell (its
// index among the cells); the other index is -1.
struct TranscriptEntry {
    QDateTime time;
    int sequence = 0;
    int messageIndex = -1;
    int cellIndex = -1;
    [[nodiscard]] bool isCell() const { return cellIndex >= 0; }
};

// Messages and cells in one list by time; on equal times by sequence (the messages first, in
// their order, then the cells in theirs), so a message sorts before a cell of the same time.
// Without cells the messages keep their order and no time is read (an entry's time is unset).
[[nodiscard]] QList<TranscriptEntry> interleaveTranscript(const ConversationMessageList& messages,
                                                          const QList<HitlInterruptCell>& cells);

// What a conversation view draws, wherever it comes from. Every change is announced through
// changed(); the view reads the members again then. The host that creates a source disposes
// it; the view never does. UI thread only.
class ConversationDataSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ConversationDataSource() override;

    // Oldest first.
    [[nodiscard]] virtual QList<ConversationMessage> messages() const = 0;
    // The same messages for a reader that takes them one at a time (a view building the rows it
    // shows); a source over a long store hands out the store instead of converting every message.
    [[nodiscard]] virtual ConversationMessageList messageList() const { return messages(); }
    [[nodiscard]] virtual QList<HitlInterruptCell> hitlCells() const { return {}; }
    // The first load runs and there is nothing to show yet.
    [[nodiscard]] virtual bool isInitialLoading() const = 0;
    // A failure to show instead of the transcript; none while the source has messages to show.
    [[nodiscard]] virtual std::optional<QString> errorMessage() const = 0;
    [[nodiscard]] virtual bool isLoadingOlder() const { return false; }
    [[nodiscard]] virtual bool hasOlderMessages() const { return false; }
    // A background wait, shown as the transcript's last row.
    [[nodiscard]] virtual std::optional<QString> pollingLabel() const { return std::nullopt; }
    [[nodiscard]] virtual std::optional<ScreenSnapshot> screenSnapshot() const
    {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<SetupSessionContext> setupSessionContext() const
    {
        return std::nullopt;
    }
    // The running turn's status line, for the newest message only.
    [[nodiscard]] virtual std::optional<QString> workflowStatus() const { return std::nullopt; }

    // Called once by the view after its first frame.
    [[nodiscard]] virtual QCoro::Task<void> initialLoad() = 0;
    // Answers one approval cell; a failure reaches the caller.
    [[nodiscard]] virtual QCoro::Task<void> handleHitlAction(QString cellId, HitlAction action) = 0;
    // The application came back to the foreground while a view showed this source.
    virtual void onAppResumed() {}
    // Stops listening to what the source wraps; it notifies nothing afterwards.
    virtual void dispose() = 0;

Q_SIGNALS:
    void changed();
};
