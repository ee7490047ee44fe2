#pragma once

#include "repositories/supporter_repository.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

// The supporter's side of one support relationship: the level chosen (preselected from the
// relationship's category), its save, and the withdrawal. A save or withdrawal answered without
// a success is a failure. Saving and withdrawing each run once at a time, independently.
//
// Lifetime: owned by its page. Destroying it aborts what still runs; nothing is announced after.
// UI thread only.
class EditSupportController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        QString leaderId;
        QString leaderName;
        QString category;
        SupporterRepository repository = {};
    };

    explicit EditSupportController(Inputs inputs, QObject* parent = nullptr);
    ~EditSupportController() override;

    [[nodiscard]] const QString& leaderId() const { return m_in.leaderId; }
    [[nodiscard]] const QString& leaderName() const { return m_in.leaderName; }
    // "SENSITIVE", "REGULAR" or "FULL".
    [[nodiscard]] const QString& selectedLevel() const { return m_selected; }
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] bool isWithdrawing() const { return m_withdraw.isPending(); }

    void select(const QString& level);
    // Sends the selected level, changed or not; does nothing while a save runs.
    QCoro::Task<void> save();
    // Does nothing while a withdrawal runs.
    QCoro::Task<void> withdraw();

Q_SIGNALS:
    void changed();
    // "Support level updated to <label>".
    void saved(const QString& message);
    void withdrawn();
    // `title` is "Failed to update" or "Failed to withdraw"; `message` the reason for the user.
    void failed(const QString& title, const QString& message);

private:
    Inputs m_in;
    QString m_selected;
    PendingRequest m_save;
    PendingRequest m_withdraw;
};
