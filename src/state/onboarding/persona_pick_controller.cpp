#include "state/onboarding/persona_pick_controller.h"

#include "services/net/onboarding_http_override.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/vertical_onboarding_provider.h"
#include "utils/async_errors.h"

#include <utility>

namespace Rules = PersonaPickRules;

PersonaPickController::PersonaPickController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

void PersonaPickController::save(const PersonaRole* role, std::optional<PersonaAccountType> type,
                                 std::function<void(Rules::Pick& pick)> details)
{
    if (!role || isSaving()) {
        return;
    }
    Rules::Pick pick;
    pick.role = role;
    pick.accountType = type;
    AsyncErrors::detach(runSave(std::move(pick), std::move(details)));
}

QCoro::Task<void> PersonaPickController::runSave(Rules::Pick pick,
                                                 std::function<void(Rules::Pick& pick)> details)
{
    m_error.reset();
    // The first request started is the busy state's start.
    bool announced = false;
    const auto started = [this, &announced] {
        if (!announced) {
            announced = true;
            Q_EMIT changed();
        }
    };
    const auto failed = [this] {
        m_error = QString::fromUtf8(kSaveFailed);
        Q_EMIT changed();
    };

    if (const QPointer<VerticalOnboardingProvider> provider = m_in.provider) {
        auto reset = m_save.run([provider] { return provider->reset(); });
        started();
        auto outcome = co_await std::move(reset);
        if (outcome.dropped()) {
            co_return;
        }
        if (outcome.failed()) {
            failed();
            co_return;
        }
        QList<std::pair<QString, QString>> selections{
            {QStringLiteral("role"), QString(pick.role->id)}};
        if (pick.accountType) {
            selections.append({QStringLiteral("accountType"), Rules::wireValue(*pick.accountType)});
        }
        if (provider) {
            auto vertical = m_save.run(
                [provider] { return provider->selectVertical(QStringLiteral("default")); });
            outcome = co_await std::move(vertical);
            if (outcome.dropped()) {
                co_return;
            }
            if (outcome.failed()) {
                failed();
                co_return;
            }
        }
        for (const auto& [key, value] : selections) {
            if (!provider) {
                break;
            }
            auto select = m_save.run(
                [provider, key = key, value = value] { return provider->select(key, value); });
            outcome = co_await std::move(select);
            if (outcome.dropped()) {
                co_return;
            }
            if (outcome.failed()) {
                failed();
                co_return;
            }
        }
        if (provider) {
            auto complete = m_save.run([provider] { return provider->complete(); });
            outcome = co_await std::move(complete);
            if (outcome.dropped()) {
                co_return;
            }
            if (outcome.failed()) {
                failed();
                co_return;
            }
        }
    }

    if (details) {
        details(pick);
    }
    // While a demonstration runs nothing reaches the shared client.
    DioClient* walkerClient =
        m_in.walkerClient ? m_in.walkerClient : &OnboardingHttpOverride::clientOrShared();
    if (!OnboardingHttpOverride::isActive()) {
        Q_ASSERT(m_in.profileClient);
        DioClient* profileClient = m_in.profileClient;
        auto profile =
            m_save.run([profileClient, pick] { return Rules::saveProfile(*profileClient, pick); });
        started();
        // The profile is a convenience; the introduction below is what counts.
        auto stored = co_await std::move(profile);
        if (stored.dropped()) {
            co_return;
        }
    }
    auto introduction =
        m_save.run([api = OnboardingWalkerApi(*walkerClient),
                    data = Rules::introductionData(pick)] { return api.markIntroComplete(data); });
    started();
    auto marked = co_await std::move(introduction);
    if (marked.dropped()) {
        co_return;
    }
    if (marked.failed()) {
        failed();
        co_return;
    }
    m_saved = true;
    Q_EMIT saved();
}
