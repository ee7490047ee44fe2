#pragma once

#include "models/pending_action_snapshot.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

struct PendingActionsThreadState;

// The reply drafts ("DM_REPLY" pending actions) of one direct-message thread. One per open
// thread page, which disposes of it when it closes. Approve and decline change the draft's
// status at once and put it back when the service refuses. Notifies changed() on every change;
// after dispose() nothing it does notifies or changes. UI thread only.
//
// Calls under way keep what they need alive, so the object may be deleted while they run.
class PendingActionsForThreadService final : public QObject {
    Q_OBJECT
public:
    // platform goes out unchanged as the query value "platform".
    PendingActionsForThreadService(QString platform, QString threadId, QObject* parent = nullptr);
    ~PendingActionsForThreadService() override;

    [[nodiscard]] const QString& platform() const;
    [[nodiscard]] const QString& threadId() const;
    // In the service's order.
    [[nodiscard]] const QList<PendingActionSnapshot>& items() const;
    [[nodiscard]] bool hasLoaded() const;
    [[nodiscard]] bool isDisposed() const;
    [[nodiscard]] const QSet<QString>& inFlightIds() const;

    // Never fails; a failure keeps the items. A call while one runs joins it.
    [[nodiscard]] QCoro::Task<void> refresh();
    // Nothing when the id is unknown or already under way. Fails with PendingActionApiError
    // after putting the draft back (with the raw error after dispose()).
    [[nodiscard]] QCoro::Task<void> approve(QString id);
    // As approve; the reason goes out as {"reason": reason}.
    [[nodiscard]] QCoro::Task<void> decline(QString id,
                                            std::optional<QString> reason = std::nullopt);
    // Replaces the draft of the same id, or appends it; marks the list loaded.
    void upsertSnapshot(const PendingActionSnapshot& snapshot);
    void dispose();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PendingActionsThreadState> d;
};
