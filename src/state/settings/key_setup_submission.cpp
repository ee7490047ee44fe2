#include "state/settings/key_setup_submission.h"

#include <utility>

namespace {

// The reply of a call run as the pending request, or nothing when it was dropped. The services
// never throw; should one, the failure goes on to the caller.
template <typename Outcome> auto replyOf(Outcome& outcome)
{
    using Reply = std::decay_t<decltype(outcome.value())>;
    if (outcome.dropped()) {
        return std::optional<Reply>();
    }
    if (outcome.failed()) {
        outcome.rethrow();
    }
    return std::optional<Reply>(std::move(outcome.value()));
}

} // namespace

KeySetupSubmission::KeySetupSubmission(QObject* parent)
    : QObject(parent)
{
}

KeySetupSubmission::~KeySetupSubmission()
{
    m_request.cancel();
}

QCoro::Task<std::optional<KeySetupReply>> KeySetupSubmission::submit(QString path,
                                                                     nlohmann::ordered_json body)
{
    if (isSubmitting()) {
        co_return std::nullopt;
    }
    auto submitting = m_request.run(
        [&path, &body] { return KeySetupService::submit(std::move(path), std::move(body)); });
    auto outcome = co_await std::move(submitting);
    co_return replyOf(outcome);
}

QCoro::Task<std::optional<KeySetupCall>> KeySetupSubmission::call(QString path,
                                                                  nlohmann::ordered_json body)
{
    if (isSubmitting()) {
        co_return std::nullopt;
    }
    auto calling = m_request.run(
        [&path, &body] { return KeySetupService::call(std::move(path), std::move(body)); });
    auto outcome = co_await std::move(calling);
    co_return replyOf(outcome);
}

QCoro::Task<std::optional<UserConnectionReply>>
KeySetupSubmission::saveUserConnection(nlohmann::ordered_json body, QString fallbackCode)
{
    if (isSubmitting()) {
        co_return std::nullopt;
    }
    auto saving = m_request.run([&body, &fallbackCode] {
        return UserConnectionService::save(std::move(body), std::move(fallbackCode));
    });
    auto outcome = co_await std::move(saving);
    co_return replyOf(outcome);
}
