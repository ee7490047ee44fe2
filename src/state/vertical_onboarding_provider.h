#pragma once

#include "models/vertical_onboarding_state.h"
#include "utils/serial_turns.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <memory>

class VerticalConfig;
class VerticalOnboardingService;

// The user's answers to the vertical onboarding (the chosen vertical, one option per step, the
// completion time), kept through VerticalOnboardingService so that they survive restarts.
//
// Hydration starts in the constructor. Every operation waits for hydration and for the
// operations asked for before it, and builds its new state from the state those left, so a late
// hydration never overwrites an answer and overlapping operations never lose each other's
// changes. Changing operations set the new state, wait for the save, then notify; a failing save
// keeps the new state in memory, notifies nothing and reaches the caller. UI thread only.
class VerticalOnboardingProvider final : public QObject {
    Q_OBJECT
public:
    explicit VerticalOnboardingProvider(QObject* parent = nullptr);
    // Tests: another service (null: the preferences-backed one).
    explicit VerticalOnboardingProvider(std::shared_ptr<VerticalOnboardingService> service,
                                        QObject* parent = nullptr);
    ~VerticalOnboardingProvider() override;

    [[nodiscard]] static const VerticalConfig& config();
    [[nodiscard]] bool isHydrated() const { return m_hydrated; }
    [[nodiscard]] const VerticalOnboardingState& state() const { return m_state; }

    // A copy with that vertical and no selections (completedAt kept).
    QCoro::Task<void> selectVertical(QString verticalId);
    // A copy answering stepKey with optionId (an earlier answer to it is replaced).
    QCoro::Task<void> select(QString stepKey, QString optionId);
    // A copy completed now (local time).
    QCoro::Task<void> complete();
    // Undoes the latest answer: the last answered step of the vertical's chain, or, with the
    // first step unanswered or a vertical outside the catalogue, everything. Does nothing (and
    // notifies nothing) without a vertical.
    QCoro::Task<void> goBack();
    // Removes the stored state first, then empties the state and notifies.
    QCoro::Task<void> reset();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> hydrate();
    // Sets state, waits for its save, notifies.
    QCoro::Task<void> replaceState(VerticalOnboardingState next);

    std::shared_ptr<VerticalOnboardingService> m_service;
    bool m_hydrated = false;
    VerticalOnboardingState m_state;
    SerialTurns m_turns;
};
