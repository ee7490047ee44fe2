#pragma once

#include "data/persona_role.h"
#include "services/net/request_scope.h"
#include "state/onboarding/persona_pick_rules.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class DioClient;
class VerticalOnboardingProvider;

// The persona pick's Continue: rebuilds the vertical onboarding state from scratch (reset,
// vertical "default", "role", "accountType", completed), stores the profession on the profile
// (never during an onboarding demonstration; its failure is ignored) and marks the introduction
// complete with everything collected, then announces saved(). A failure of the state writes or of
// the introduction shows kSaveFailed. The save is the busy state, and stays on once saved (the
// page is leaving). UI thread only.
//
// Lifetime: owned by the page. Destroying the controller aborts the request still running; its
// answer is dropped and nothing is announced after.
class PersonaPickController final : public QObject {
    Q_OBJECT
public:
    static constexpr auto kSaveFailed = "We couldn't save your pick. Try again.";

    struct Inputs {
        // The vertical onboarding state rebuilt; may be null (nothing is rebuilt).
        QPointer<VerticalOnboardingProvider> provider = {};
        // The walker client; null: the onboarding client (the demonstration's while one runs).
        DioClient* walkerClient = nullptr;
        // The profile client; required once the pick is saved outside a demonstration.
        DioClient* profileClient = nullptr;
    };

    explicit PersonaPickController(Inputs inputs, QObject* parent = nullptr);

    [[nodiscard]] bool isSaving() const { return m_save.isPending() || m_saved; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    // Forgets the error (a new choice was made); announces nothing.
    void clearError() { m_error.reset(); }

    // Saves the pick of `role` with `type`; `details` adds the texts and the platforms once the
    // state is written. Not awaited; returns at once while saving.
    void save(const PersonaRole* role, std::optional<PersonaAccountType> type,
              std::function<void(PersonaPickRules::Pick& pick)> details);

Q_SIGNALS:
    // The saving state or the error changed.
    void changed();
    // The introduction is marked complete: the page goes to the walker.
    void saved();

private:
    QCoro::Task<void> runSave(PersonaPickRules::Pick pick,
                              std::function<void(PersonaPickRules::Pick& pick)> details);

    Inputs m_in;
    PendingRequest m_save;
    std::optional<QString> m_error;
    bool m_saved = false;
};
