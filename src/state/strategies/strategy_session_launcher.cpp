#include "state/strategies/strategy_session_launcher.h"

#include "state/strategies/strategy_text.h"

#include <nlohmann/json.hpp>

StrategySessionLauncher::StrategySessionLauncher(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_authoring(std::move(inputs.authoring))
    , m_push(std::move(inputs.push))
{
}

StrategySessionLauncher::~StrategySessionLauncher() = default;

QCoro::Task<std::optional<QString>>
StrategySessionLauncher::restrategize(QString goalId, QString goalLabel,
                                      std::optional<QString> existingStrategyId)
{
    nlohmann::ordered_json context = nlohmann::ordered_json::object();
    context["goalId"] = goalId.toStdString();
    if (existingStrategyId) {
        context["existingStrategyId"] = existingStrategyId->toStdString();
    }
    auto opening =
        open(JsonObject(std::move(context)), QStringLiteral("restrategize"),
             StrategyText::restrategizePrompt(goalLabel),
             QStringLiteral("Couldn't start a Restrategize session — try again in a moment."));
    co_return co_await std::move(opening);
}

QCoro::Task<std::optional<QString>> StrategySessionLauncher::strategize(QString goalId,
                                                                        QString goalName)
{
    nlohmann::ordered_json context = nlohmann::ordered_json::object();
    context["goalId"] = goalId.toStdString();
    auto opening =
        open(JsonObject(std::move(context)), QStringLiteral("new"),
             StrategyText::strategizePrompt(goalName),
             QStringLiteral("Couldn't start a Strategize session — try again in a moment."));
    co_return co_await std::move(opening);
}

QCoro::Task<std::optional<QString>> StrategySessionLauncher::open(JsonObject context, QString hint,
                                                                  QString prompt, QString failure)
{
    if (m_open.isPending()) {
        co_return std::nullopt;
    }
    const AuthoringService authoring = m_authoring;
    auto running =
        m_open.run([authoring, context, hint] { return authoring.openSession(context, hint); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return std::nullopt;
    }
    Q_EMIT changed();
    if (outcome.failed()) {
        Q_EMIT failed(failure);
        co_return std::nullopt;
    }
    const QString conversationId = outcome.value();
    if (m_push) {
        m_push(StrategyText::conversationLocation(conversationId, prompt));
    }
    co_return conversationId;
}
