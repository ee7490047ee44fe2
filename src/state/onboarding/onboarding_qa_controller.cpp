#include "state/onboarding/onboarding_qa_controller.h"

#include "models/oauth_connection.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/connections/oauth_connect_launcher.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/text_controller.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::ordered_json;

DioClient& qaClient(DioClient* client)
{
    return client ? *client : OnboardingHttpOverride::clientOrShared();
}

std::shared_ptr<const Json> qaAnswerOf(Json value)
{
    return std::make_shared<const Json>(std::move(value));
}
} // namespace

std::optional<OnboardingQAController::ProviderLink>
OnboardingQAController::providerLink(const QString& provider)
{
    const QString key = provider.toLower();
    if (key == QLatin1String("twitter") || key == QLatin1String("x")) {
        return ProviderLink{QStringLiteral("X"), QStringLiteral("/auth/twitter/connect")};
    }
    if (key == QLatin1String("linkedin")) {
        return ProviderLink{QStringLiteral("LinkedIn"), QStringLiteral("/auth/linkedin/connect")};
    }
    if (key == QLatin1String("meta")) {
        return ProviderLink{QStringLiteral("Meta"), QStringLiteral("/auth/facebook/connect")};
    }
    return std::nullopt;
}

OnboardingQAController::OnboardingQAController(Params params, QObject* parent)
    : QObject(parent)
    , m_params(std::move(params))
    , m_repository(qaClient(m_params.client))
    , m_tellMe(new TextController({}, this))
{
}

OnboardingQAController::~OnboardingQAController() = default;

void OnboardingQAController::start()
{
    fetchNext();
}

void OnboardingQAController::fetchNext()
{
    if (m_fetching) {
        return;
    }
    AsyncErrors::detach(runFetch());
}

QCoro::Task<void> OnboardingQAController::runFetch()
{
    QPointer<OnboardingQAController> self(this);
    m_fetching = true;
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    const QString stepId = m_params.stepId;
    const QString substepId = m_params.substepId;
    std::optional<QANextResponse> reply;
    try {
        reply = co_await m_repository.getQANext(stepId, substepId);
    } catch (...) {
        reply.reset();
    }
    if (!self) {
        co_return;
    }
    m_fetching = false;
    m_loading = false;
    if (!reply) {
        m_error = QString::fromUtf8(kLoadFailed);
        Q_EMIT changed();
        co_return;
    }
    m_turn = std::move(reply);
    ++m_turnSerial;
    m_chosen.reset();
    m_chosenSet.clear();
    m_freeTextOpen = false;
    m_tellMe->clear();
    m_launched = false;
    m_checking = false;
    m_connectError.reset();
    m_connectNotice.reset();
    Q_EMIT changed();
    if (m_turn->done()) {
        // A copy: a listener may delete the controller.
        const QANextResponse done = *m_turn;
        Q_EMIT finished(done);
    }
}

void OnboardingQAController::submit(std::shared_ptr<const Json> answer, const QString& mode,
                                    std::optional<QString> rawContent)
{
    if (m_submitting || m_loading) {
        return;
    }
    m_submitting = true;
    Q_EMIT changed();
    OnboardingRepository::QAAnswer request{m_params.stepId, m_params.substepId, std::move(answer),
                                           mode, std::move(rawContent)};
    AsyncErrors::detach(runSubmit(std::move(request)));
}

QCoro::Task<void> OnboardingQAController::runSubmit(OnboardingRepository::QAAnswer answer)
{
    QPointer<OnboardingQAController> self(this);
    bool sent = false;
    try {
        (void)co_await m_repository.submitQAAnswer(std::move(answer));
        sent = true;
    } catch (...) {
        sent = false;
    }
    if (!self) {
        co_return;
    }
    m_submitting = false;
    if (!sent) {
        m_error = QString::fromUtf8(kSubmitFailed);
        Q_EMIT changed();
        co_return;
    }
    co_await runFetch();
}

void OnboardingQAController::tapOption(const QString& option)
{
    if (m_submitting || !m_turn || !m_turn->showsChips()) {
        return;
    }
    if (m_turn->effectiveAnswerType() == QAAnswerType::singleSelect) {
        m_chosen = option;
    } else if (m_chosenSet.contains(option)) {
        m_chosenSet.removeAll(option);
    } else {
        m_chosenSet.append(option);
    }
    Q_EMIT changed();
}

bool OnboardingQAController::isChosen(const QString& option) const
{
    if (!m_turn) {
        return false;
    }
    return m_turn->effectiveAnswerType() == QAAnswerType::singleSelect
               ? m_chosen == option
               : m_chosenSet.contains(option);
}

bool OnboardingQAController::canContinueWithChips() const
{
    if (!m_turn || !m_turn->showsChips()) {
        return false;
    }
    return m_turn->effectiveAnswerType() == QAAnswerType::singleSelect ? m_chosen.has_value()
                                                                       : !m_chosenSet.isEmpty();
}

void OnboardingQAController::continueWithChips()
{
    if (!canContinueWithChips() || m_submitting) {
        return;
    }
    if (m_turn->effectiveAnswerType() == QAAnswerType::singleSelect) {
        submit(qaAnswerOf(JsonWrite::text(*m_chosen)), QStringLiteral("answer"));
        return;
    }
    submit(qaAnswerOf(JsonWrite::textList(m_chosenSet)), QStringLiteral("answer"));
}

void OnboardingQAController::submitText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    submit(qaAnswerOf(JsonWrite::text(trimmed)), QStringLiteral("answer"));
}

void OnboardingQAController::openFreeText()
{
    if (m_submitting || m_freeTextOpen) {
        return;
    }
    m_freeTextOpen = true;
    Q_EMIT changed();
}

bool OnboardingQAController::canSendTellMe() const
{
    return m_freeTextOpen && !m_submitting && !m_tellMe->text().trimmed().isEmpty();
}

void OnboardingQAController::sendTellMe()
{
    if (!canSendTellMe()) {
        return;
    }
    const QString trimmed = m_tellMe->text().trimmed();
    submit(qaAnswerOf(JsonWrite::text(trimmed)), QStringLiteral("tell-me"), trimmed);
}

void OnboardingQAController::launchConnect()
{
    if (!m_turn || !m_turn->requiredConnection() || m_submitting) {
        return;
    }
    const std::optional<ProviderLink> link = providerLink(*m_turn->requiredConnection());
    if (!link) {
        return;
    }
    m_connectError.reset();
    m_connectNotice.reset();
    // The connect address alone: no token or other parameter goes into the browser.
    const QUrl url(DioClient::url(link->connectPath, MicroserviceHost::auth), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        m_connectError = QString::fromUtf8(kInvalidAuthUrl);
        Q_EMIT changed();
        return;
    }
    bool opened = false;
    try {
        opened = m_params.openExternal ? m_params.openExternal(url)
                                       : UiBridge::instance().openExternal(url);
    } catch (...) {
        opened = false;
    }
    if (opened) {
        m_launched = true;
    } else {
        m_connectError = QString::fromUtf8(kBrowserFailed);
    }
    Q_EMIT changed();
}

void OnboardingQAController::confirmConnected()
{
    if (!m_turn || !m_turn->requiredConnection() || m_submitting || m_checking ||
        !providerLink(*m_turn->requiredConnection())) {
        return;
    }
    AsyncErrors::detach(runConfirm());
}

QCoro::Task<void> OnboardingQAController::runConfirm()
{
    QPointer<OnboardingQAController> self(this);
    const QString provider = *m_turn->requiredConnection();
    const QString label = providerLink(provider)->label;
    const std::optional<OAuthConnectTarget> target = resolveOAuthConnectTarget(provider);
    const QString wanted = (target ? target->provider : provider).toLower();
    m_checking = true;
    m_connectNotice.reset();
    Q_EMIT changed();
    const QList<OAuthConnection> connections = co_await OAuthConnectionService::fetchConnections();
    if (!self) {
        co_return;
    }
    m_checking = false;
    bool found = false;
    for (const OAuthConnection& connection : connections) {
        if (connection.connected() && connection.provider().toLower() == wanted) {
            found = true;
            break;
        }
    }
    if (!found) {
        m_connectNotice = QStringLiteral("We could not find a connected ") + label +
                          QStringLiteral(" account yet. Finish the connection first, or tap "
                                         "Connect.");
        Q_EMIT changed();
        co_return;
    }
    Json answer = Json::object();
    answer["provider"] = JsonWrite::text(provider);
    answer["connected"] = true;
    submit(qaAnswerOf(std::move(answer)), QStringLiteral("answer"),
           QStringLiteral("Connected ") + provider);
}
