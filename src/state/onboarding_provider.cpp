#include "state/onboarding_provider.h"

#include "repositories/onboarding_repository.h"
#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/rest/auth/user_service.h"
#include "services/stores/file_logger.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/json_read.h"
#include "utils/settled.h"
#include "utils/shared_result.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;
using Loaded = std::pair<OnboardingConfig, OnboardingStatus>;

std::optional<std::chrono::milliseconds>& timeScale()
{
    static std::optional<std::chrono::milliseconds> perSecond;
    return perSecond;
}

std::optional<std::chrono::milliseconds>& loadLimitOverride()
{
    static std::optional<std::chrono::milliseconds> limit;
    return limit;
}

OnboardingProvider::ProfileSource& profileSource()
{
    static OnboardingProvider::ProfileSource source;
    return source;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds nominal)
{
    if (const auto perSecond = timeScale()) {
        return std::chrono::milliseconds(nominal.count() * perSecond->count() / 1000);
    }
    return nominal;
}

QString onboardingYesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString errorTextOf(const std::exception& error)
{
    return RepositoryConventions::errorText(error);
}

// Completes out with both replies, or fails it with the first failure.
QCoro::Task<void> loadBoth(std::shared_ptr<OnboardingRepository> repository,
                           SharedResult<Loaded> out)
{
    auto loading = settle([repository]() -> QCoro::Task<Loaded> {
        auto configRequest = repository->getConfig();
        auto statusRequest = repository->getStatus();
        OnboardingConfig config = co_await std::move(configRequest);
        OnboardingStatus status = co_await std::move(statusRequest);
        co_return Loaded(std::move(config), std::move(status));
    });
    Settled<Loaded> loaded = co_await std::move(loading);
    if (loaded.value) {
        out.complete(std::move(*loaded.value));
    } else {
        out.fail(loaded.failure);
    }
}

QCoro::Task<std::optional<Json>> fetchProfile()
{
    if (const auto& source = profileSource()) {
        co_return co_await source();
    }
    co_return co_await UserService::fetchUserProfile();
}

// One action of the provider under its busy flag. Refused (false) while another runs. Sets the
// flag, clears the error and notifies; runs `action`; then clears the flag, or on a failure
// sets the error to `errorPrefix` + the failure's text (logged through logError first), and
// notifies again. Once the provider is gone nothing is touched: a success still answers true.
QCoro::Task<bool> runBusyStep(QPointer<OnboardingProvider> self, bool& busy,
                              std::optional<QString>& error, std::function<void()> notify,
                              std::function<QCoro::Task<void>()> action, QString errorPrefix,
                              std::function<void(const QString&)> logError)
{
    if (busy) {
        co_return false;
    }
    busy = true;
    error.reset();
    notify();
    try {
        co_await action();
    } catch (const std::exception& failure) {
        if (!self) {
            co_return false;
        }
        const QString text = errorTextOf(failure);
        logError(text);
        error = errorPrefix + text;
        busy = false;
        notify();
        co_return false;
    }
    if (!self) {
        co_return true;
    }
    busy = false;
    notify();
    co_return true;
}

std::function<void(const QString&)> consoleError(const QString& what)
{
    return [what](const QString& text) {
        consolePrint(lcOnboarding(), QStringLiteral("[OnboardingProvider] ") + what + text);
    };
}

} // namespace

OnboardingProvider::OnboardingProvider(QObject* parent)
    : OnboardingProvider(std::make_shared<OnboardingRepository>(DioClient::instance()),
                         OnboardingScheduler::system(), parent)
{
}

OnboardingProvider::OnboardingProvider(std::shared_ptr<OnboardingRepository> repository,
                                       OnboardingScheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_scheduler(&scheduler)
{
}

OnboardingProvider::~OnboardingProvider()
{
    stopPolling();
}

void OnboardingProvider::setTimeScaleForTesting(std::optional<std::chrono::milliseconds> perSecond)
{
    timeScale() = perSecond;
}

void OnboardingProvider::setLoadTimeLimitForTesting(std::optional<std::chrono::milliseconds> limit)
{
    loadLimitOverride() = limit;
}

void OnboardingProvider::setProfileSourceForTesting(ProfileSource source)
{
    profileSource() = std::move(source);
}

std::chrono::milliseconds OnboardingProvider::pollDelay(int pollCount)
{
    using std::chrono::seconds;
    if (pollCount <= 0) {
        return seconds(20);
    }
    if (pollCount <= 3) {
        return seconds(15);
    }
    if (pollCount <= 8) {
        return seconds(10);
    }
    return seconds(5);
}

QList<OnboardingStep> OnboardingProvider::steps() const
{
    return m_config ? m_config->sortedSteps() : QList<OnboardingStep>();
}

std::optional<OnboardingStep> OnboardingProvider::currentStep() const
{
    if (!m_config || !m_status || !m_status->currentStepId) {
        return std::nullopt;
    }
    return m_config->getStepById(*m_status->currentStepId);
}

double OnboardingProvider::progress() const
{
    if (!m_config || !m_status || m_config->steps.isEmpty()) {
        return 0;
    }
    int done = 0;
    for (const OnboardingStep& step : m_config->steps) {
        done += m_status->getStepStatus(step.id).isDone() ? 1 : 0;
    }
    return double(done) / double(m_config->steps.size());
}

bool OnboardingProvider::hasInProgressStep() const
{
    return m_status && m_status->hasInProgressStep();
}

StepStatus OnboardingProvider::getStepStatus(const QString& stepId) const
{
    return m_status ? m_status->getStepStatus(stepId) : StepStatus();
}

void OnboardingProvider::notify()
{
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

QString OnboardingProvider::statusLine() const
{
    const QString current =
        m_status && m_status->currentStepId ? *m_status->currentStepId : QStringLiteral("null");
    const QString overall = m_status ? OnboardingEnums::diagnosticName(m_status->overallStatus)
                                     : QStringLiteral("null");
    return QStringLiteral("currentStepId=") + current + QStringLiteral(" overall=") + overall +
           QStringLiteral(" inProgress=") + onboardingYesNo(hasInProgressStep());
}

QCoro::Task<void> OnboardingProvider::initialize()
{
    if (m_loading) {
        co_return;
    }
    QPointer self(this);
    const auto repository = m_repository;
    FileLogger::logAndPrint(lcOnboarding(),
                            QStringLiteral("[Onboarding] ") + QStringLiteral("initialize: start"));
    m_loading = true;
    m_error.reset();
    notify();
    try {
        SharedResult<Loaded> joined;
        AsyncErrors::detach(loadBoth(repository, joined));
        const std::chrono::milliseconds limit = loadLimitOverride().value_or(kLoadTimeLimit);
        if (!co_await joined.waitFor(limit)) {
            throw std::runtime_error("Onboarding did not respond within 15s");
        }
        Loaded loaded = co_await joined.wait();
        if (!self) {
            co_return;
        }
        m_config = std::move(loaded.first);
        m_status = std::move(loaded.second);
        FileLogger::logAndPrint(lcOnboarding(), QStringLiteral("[Onboarding] ") +
                                                    QStringLiteral("initialize: loaded steps=") +
                                                    QString::number(m_config->steps.size()) +
                                                    QLatin1Char(' ') + statusLine());
        AsyncErrors::detach(prefillIntroduction());
        if (hasInProgressStep()) {
            FileLogger::logAndPrint(
                lcOnboarding(),
                QStringLiteral("[Onboarding] ") +
                    QStringLiteral("initialize: starting poll loop (in-progress step detected)"));
            startPolling();
        }
        m_error.reset();
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        m_error = QStringLiteral("Failed to load onboarding: ") + errorTextOf(error);
        FileLogger::logAndPrint(lcOnboarding(), QStringLiteral("[Onboarding] ") +
                                                    QStringLiteral("initialize: ERROR ") +
                                                    errorTextOf(error));
    }
    m_loading = false;
    notify();
    FileLogger::logAndPrint(lcOnboarding(),
                            QStringLiteral("[Onboarding] ") +
                                QStringLiteral("initialize: done isLoading=false hasError=") +
                                onboardingYesNo(m_error.has_value()));
}

QCoro::Task<void> OnboardingProvider::refreshStatus()
{
    QPointer self(this);
    const auto repository = m_repository;
    try {
        OnboardingStatus status = co_await repository->getStatus();
        if (!self) {
            co_return;
        }
        m_status = std::move(status);
        notify();
    } catch (const std::exception& error) {
        consolePrint(lcOnboarding(),
                     QStringLiteral("[OnboardingProvider] Refresh error: ") + errorTextOf(error));
    }
}

QCoro::Task<void> OnboardingProvider::fetchSummary()
{
    QPointer self(this);
    const auto repository = m_repository;
    try {
        (void)co_await repository->getSummary();
        if (self) {
            notify();
        }
    } catch (const std::exception& error) {
        consolePrint(lcOnboarding(),
                     QStringLiteral("[OnboardingProvider] Summary error: ") + errorTextOf(error));
    }
}

void OnboardingProvider::startPolling()
{
    stopPolling();
    m_polling = true;
    m_pollCount = 0;
    schedulePoll();
}

void OnboardingProvider::stopPolling()
{
    ++m_pollSession;
    m_polling = false;
    if (m_pollTimer != 0) {
        m_scheduler->cancel(m_pollTimer);
    }
    m_pollTimer = 0;
}

void OnboardingProvider::schedulePoll()
{
    if (m_pollTimer != 0) {
        m_scheduler->cancel(m_pollTimer);
    }
    const std::chrono::milliseconds delay = pollDelay(m_pollCount);
    const quint64 session = m_pollSession;
    m_pollTimer = m_scheduler->schedule(scaled(delay), this, [this, session] {
        m_pollTimer = 0;
        AsyncErrors::detach(pollTick(session));
    });
    Q_EMIT pollScheduled(delay);
}

QCoro::Task<void> OnboardingProvider::pollTick(quint64 session)
{
    QPointer self(this);
    const int count = ++m_pollCount;
    try {
        co_await refreshStatus();
        if (!self || session != m_pollSession) {
            co_return;
        }
        FileLogger::logAndPrint(lcOnboarding(),
                                QStringLiteral("[Onboarding] ") + QStringLiteral("poll #") +
                                    QString::number(count) + QStringLiteral(": ") + statusLine());
        const bool completed = m_status && m_status->overallStatus == OnboardingState::completed;
        if (!completed && hasInProgressStep()) {
            schedulePoll();
            co_return;
        }
        FileLogger::logAndPrint(lcOnboarding(), QStringLiteral("[Onboarding] ") +
                                                    QStringLiteral("poll: stopping (complete=") +
                                                    onboardingYesNo(completed) +
                                                    QStringLiteral(")"));
        stopPolling();
        if (completed) {
            co_await fetchSummary();
        }
    } catch (const std::exception& error) {
        if (!self || session != m_pollSession) {
            co_return;
        }
        FileLogger::logAndPrint(lcOnboarding(),
                                QStringLiteral("[Onboarding] ") + QStringLiteral("poll #") +
                                    QString::number(count) + QStringLiteral(": ERROR ") +
                                    errorTextOf(error));
        schedulePoll();
    }
}

QCoro::Task<bool> OnboardingProvider::submitStep(QString stepId, Json data)
{
    if (!m_busy) {
        QStringList keys;
        if (data.is_object()) {
            for (auto it = data.begin(); it != data.end(); ++it) {
                keys.append(QString::fromStdString(it.key()));
            }
        }
        FileLogger::logAndPrint(
            lcOnboarding(),
            QStringLiteral("[Onboarding] ") + QStringLiteral("submitStep: stepId=") + stepId +
                QStringLiteral(" dataKeys=[") + keys.join(QStringLiteral(", ")) + QLatin1Char(']'));
    }
    return runBusyStep(
        QPointer(this), m_busy, m_error, [this] { notify(); },
        [this, self = QPointer(this), repository = m_repository, stepId,
         data = std::move(data)]() mutable -> QCoro::Task<void> {
            co_await repository->kickOff(stepId, std::move(data));
            FileLogger::logAndPrint(lcOnboarding(),
                                    QStringLiteral("[Onboarding] ") +
                                        QStringLiteral("submitStep: kickoff accepted stepId=") +
                                        stepId);
            if (self) {
                co_await refreshStatus();
            }
            if (self) {
                startPolling();
            }
        },
        QStringLiteral("Failed to submit step: "),
        [stepId](const QString& error) {
            FileLogger::logAndPrint(lcOnboarding(),
                                    QStringLiteral("[Onboarding] ") +
                                        QStringLiteral("submitStep: ERROR stepId=") + stepId +
                                        QLatin1Char(' ') + error);
        });
}

QCoro::Task<bool> OnboardingProvider::retryStep(QString stepId)
{
    return runBusyStep(
        QPointer(this), m_busy, m_error, [this] { notify(); },
        [this, self = QPointer(this), repository = m_repository, stepId]() -> QCoro::Task<void> {
            OnboardingStatus status = co_await repository->retryStep(stepId);
            if (self) {
                m_status = std::move(status);
                startPolling();
            }
        },
        QStringLiteral("Failed to retry step: "), consoleError(QStringLiteral("Retry error: ")));
}

QCoro::Task<bool> OnboardingProvider::skipStep(QString stepId)
{
    return runBusyStep(
        QPointer(this), m_busy, m_error, [this] { notify(); },
        [this, self = QPointer(this), repository = m_repository, stepId]() -> QCoro::Task<void> {
            OnboardingStatus status = co_await repository->skipStep(stepId);
            if (self) {
                m_status = std::move(status);
            }
        },
        QStringLiteral("Failed to skip step: "), consoleError(QStringLiteral("Skip error: ")));
}

QCoro::Task<bool> OnboardingProvider::completeOnboarding()
{
    return runBusyStep(
        QPointer(this), m_busy, m_error, [this] { notify(); },
        [this, self = QPointer(this), repository = m_repository]() -> QCoro::Task<void> {
            OnboardingStatus status =
                co_await repository->completeOnboarding(QStringLiteral("user_skipped"));
            if (self) {
                m_status = std::move(status);
                stopPolling();
            }
        },
        QStringLiteral("Failed to complete onboarding: "),
        consoleError(QStringLiteral("Complete onboarding error: ")));
}

void OnboardingProvider::togglePlatform(const QString& platform)
{
    if (m_platforms.contains(platform)) {
        if (m_platforms.size() > 1) {
            m_platforms.removeAll(platform);
        }
    } else {
        m_platforms.append(platform);
    }
    notify();
}

void OnboardingProvider::setLinkedinUsername(QString username)
{
    m_linkedinUsername = std::move(username);
    notify();
}

void OnboardingProvider::dispose()
{
    stopPolling();
    m_disposed = true;
}

QCoro::Task<void> OnboardingProvider::prefillIntroduction()
{
    QPointer self(this);
    try {
        const std::optional<Json> profile = co_await fetchProfile();
        if (!self || !profile) {
            co_return;
        }
        const std::optional<QString> prefill = introPrefillFrom(*profile);
        if (!prefill) {
            co_return;
        }
        m_introPrefill = prefill;
        FileLogger::logAndPrint(lcOnboarding(),
                                QStringLiteral("[Onboarding] ") +
                                    QStringLiteral("initialize: prefilled intro length=") +
                                    QString::number(prefill->size()));
        notify();
    } catch (const std::exception& error) {
        FileLogger::logAndPrint(
            lcOnboarding(),
            QStringLiteral("[Onboarding] ") +
                QStringLiteral("initialize: profile fetch for prefill failed (non-fatal): ") +
                errorTextOf(error));
    }
}

std::optional<QString> OnboardingProvider::introPrefillFrom(const Json& profile)
{
    const Json* data = JsonRead::lenientObject(profile, "data");
    const Json& source = data ? *data : profile;
    const QString name = JsonRead::lenientText(source, "name").value_or(QString()).trimmed();
    QString introduction =
        JsonRead::lenientText(source, "introduction").value_or(QString()).trimmed();
    if (name.isEmpty() && introduction.isEmpty()) {
        return std::nullopt;
    }
    const QString separator = QStringLiteral(" - ");
    if (!name.isEmpty() && introduction.startsWith(name + separator)) {
        introduction = introduction.mid(name.size() + separator.size());
    }
    if (name.isEmpty()) {
        return introduction;
    }
    return name + separator + introduction;
}
