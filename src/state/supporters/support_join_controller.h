#pragma once

#include "models/morvesta_card.h"
#include "repositories/supporter_repository.h"
#include "services/net/request_scope.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// Joining a leader from their support card: loads the card of the route's id, pledges support,
// and may register the same person as the leader's office bot before sending them home. A pledge
// or registration answered without a success is a failure. The confirmed flag, once set, stays
// for the controller's life.
//
// Lifetime: owned by its page. Destroying it aborts the request still running; nothing is
// announced after. UI thread only.
class SupportJoinController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, error, initial, confirmed };

    struct Inputs {
        QString cardId;
        SupporterRepository repository = {};
        // Fetches the session context again (its answer is not read); required.
        std::function<QCoro::Task<void>()> refreshSession;
    };

    explicit SupportJoinController(Inputs inputs, QObject* parent = nullptr);
    ~SupportJoinController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const QString& cardId() const { return m_in.cardId; }
    [[nodiscard]] const std::optional<MorvestaCard>& card() const { return m_card; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] bool isBusy() const { return m_action.isPending() || m_leaving; }
    [[nodiscard]] bool isConfirmed() const { return m_confirmed; }
    // The leader's name; empty without a card.
    [[nodiscard]] QString leaderName() const;

    QCoro::Task<void> load();
    // "REGULAR", "General Supporter"; nothing without a card or while busy.
    QCoro::Task<void> pledge();
    // "SENSITIVE", "Office", then the session again; ends in upgraded().
    QCoro::Task<void> registerOfficeBot();
    // The session again, then leaveForHome().
    QCoro::Task<void> goHome();

Q_SIGNALS:
    void changed();
    // The registration went through: the page says so and leaves for home.
    void upgraded();
    void leaveForHome();

private:
    enum class Confirmation { done, alreadySupporting, failed, dropped };
    QCoro::Task<Confirmation> confirm(SupportLevel level, QString subcategory);

    Inputs m_in;
    bool m_loading = true;
    bool m_confirmed = false;
    bool m_leaving = false;
    std::optional<MorvestaCard> m_card;
    std::optional<QString> m_error;
    PendingRequest m_load;
    PendingRequest m_action;
    RequestScope m_session;
};
