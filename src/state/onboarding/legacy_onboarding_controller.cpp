#include "state/onboarding/legacy_onboarding_controller.h"

#include "repositories/onboarding_repository.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "state/onboarding_provider.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

const QString kIntroduction = QStringLiteral("introduction");
const QString kLinkedin = QStringLiteral("linkedin");

bool isFinished(OnboardingStepState state)
{
    return state == OnboardingStepState::completed || state == OnboardingStepState::failed ||
           state == OnboardingStepState::skipped;
}

} // namespace

LegacyOnboardingController::LegacyOnboardingController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    Q_ASSERT(m_inputs.repository);
    OnboardingScheduler& scheduler =
        m_inputs.scheduler ? *m_inputs.scheduler : OnboardingScheduler::system();
    m_provider = std::make_unique<OnboardingProvider>(m_inputs.repository, scheduler);
    connect(m_provider.get(), &OnboardingProvider::changed, this,
            &LegacyOnboardingController::onProviderChanged);
}

LegacyOnboardingController::~LegacyOnboardingController()
{
    m_provider->dispose();
}

LegacyOnboardingController::Phase LegacyOnboardingController::phase() const
{
    if (m_provider->isLoading()) {
        return Phase::loading;
    }
    if (m_provider->error()) {
        return Phase::error;
    }
    return Phase::content;
}

QString LegacyOnboardingController::errorText() const
{
    return m_provider->error().value_or(QString());
}

QList<OnboardingStep> LegacyOnboardingController::steps() const
{
    return m_provider->steps();
}

std::optional<OnboardingStep> LegacyOnboardingController::stepToShow() const
{
    if (std::optional<OnboardingStep> current = m_provider->currentStep()) {
        return current;
    }
    for (const OnboardingStep& step : m_provider->steps()) {
        if (!isFinished(m_provider->getStepStatus(step.id).status)) {
            return step;
        }
    }
    return std::nullopt;
}

bool LegacyOnboardingController::allStepsFinished() const
{
    return !m_provider->steps().isEmpty() && !stepToShow();
}

bool LegacyOnboardingController::canSubmit(const QString& stepId) const
{
    if (stepId != kIntroduction || !m_provider->platforms().contains(kLinkedin)) {
        return true;
    }
    const std::optional<QString>& username = m_provider->linkedinUsername();
    return username && !username->trimmed().isEmpty();
}

nlohmann::ordered_json LegacyOnboardingController::submitData(const QString& stepId,
                                                              const QString& text) const
{
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    if (stepId != kIntroduction) {
        data["input"] = text.toStdString();
        return data;
    }
    data["introduction"] = text.toStdString();
    nlohmann::ordered_json platforms = nlohmann::ordered_json::array();
    for (const QString& platform : m_provider->platforms()) {
        platforms.push_back(platform.toStdString());
    }
    data["onboardingPlatforms"] = std::move(platforms);
    const std::optional<QString>& username = m_provider->linkedinUsername();
    if (username && !username->isEmpty()) {
        data["linkedinUsername"] = username->toStdString();
    }
    return data;
}

QCoro::Task<void> LegacyOnboardingController::initialize()
{
    return m_provider->initialize();
}

QCoro::Task<void> LegacyOnboardingController::submit(QString stepId, QString text)
{
    QPointer self(this);
    auto submitting = m_provider->submitStep(stepId, submitData(stepId, text));
    const bool done = co_await std::move(submitting);
    if (self && !done) {
        Q_EMIT failureToast(failureOr(QStringLiteral("Failed to submit")));
    }
}

QCoro::Task<void> LegacyOnboardingController::skip(QString stepId)
{
    QPointer self(this);
    auto skipping = m_provider->skipStep(stepId);
    const bool done = co_await std::move(skipping);
    if (self && !done) {
        Q_EMIT failureToast(failureOr(QStringLiteral("Failed to skip step")));
    }
}

QCoro::Task<void> LegacyOnboardingController::retry(QString stepId)
{
    QPointer self(this);
    auto retrying = m_provider->retryStep(stepId);
    const bool done = co_await std::move(retrying);
    if (self && !done) {
        Q_EMIT failureToast(failureOr(QStringLiteral("Failed to retry step")));
    }
}

void LegacyOnboardingController::skipForNow()
{
    Q_EMIT navigateTo(m_inputs.windowHome ? m_inputs.windowHome() : QStringLiteral("/dashboard"));
}

QCoro::Task<void> LegacyOnboardingController::dontShowAgain()
{
    QPointer self(this);
    m_completing = true;
    auto completing = m_provider->completeOnboarding();
    const bool done = co_await std::move(completing);
    if (!self) {
        co_return;
    }
    m_completing = false;
    if (done) {
        skipForNow();
    } else {
        Q_EMIT failureToast(failureOr(QStringLiteral("Failed to complete onboarding")));
    }
}

void LegacyOnboardingController::togglePlatform(const QString& platform)
{
    m_provider->togglePlatform(platform);
}

void LegacyOnboardingController::setLinkedinUsername(QString username)
{
    m_provider->setLinkedinUsername(std::move(username));
}

void LegacyOnboardingController::onProviderChanged()
{
    Q_EMIT changed();
    const std::optional<OnboardingStatus>& status = m_provider->status();
    if (!m_leftForSummary && !m_completing && status &&
        status->overallStatus == OnboardingState::completed) {
        m_leftForSummary = true;
        Q_EMIT navigateTo(QStringLiteral("/onboarding/summary"));
    }
}

QString LegacyOnboardingController::failureOr(const QString& fallback) const
{
    const std::optional<QString>& error = m_provider->error();
    return error && !error->isEmpty() ? *error : fallback;
}
