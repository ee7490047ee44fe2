#pragma once

#include "services/chat_service_test_support.h"
#include "support/scripted_web_authenticator.h"

#include "config/brand_config.h"
#include "models/chat_resume_event.h"
#include "services/oauth_asset_picker.h"
#include "services/web_authenticator.h"
#include "widgets/chat/link_cards/chat_link_environment.h"

#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <memory>

// Shared pieces of the prerequisite card tests.
namespace PrerequisiteTest {

// The exact JSON text of an event.
inline QString eventText(const std::shared_ptr<const ChatResumeEvent>& event)
{
    return event ? QString::fromStdString(event->toJson().dump()) : QStringLiteral("<none>");
}

// Records where the cards send the user (routes pushed, addresses handed to the browser)
// instead of going there; the browser takes an address unless told otherwise. Restores the
// real handlers when it goes.
class LinkRecorder final {
public:
    LinkRecorder()
    {
        ChatLinkEnvironment& environment = ChatLinkEnvironment::current();
        environment.push = [this](const QString& route) { pushed.append(route); };
        environment.launch = [this](const QUrl& url) {
            launched.append(url.toString());
            return browserTakes;
        };
    }
    ~LinkRecorder() { ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults(); }
    LinkRecorder(const LinkRecorder&) = delete;
    LinkRecorder& operator=(const LinkRecorder&) = delete;

    QStringList pushed;
    QStringList launched;
    bool browserTakes = true;
};

enum class ConnectOutcome { success, failed, cancelled };

// Scripts the in-place connection against the fake service: the initiate call answers (after
// `delay`), the consent window ends as `outcome` says and the page picker is skipped.
// Restores the real authenticator and picker when it goes.
class InPlaceConnectScript final {
public:
    InPlaceConnectScript(FakeService& fake, ConnectOutcome outcome,
                         std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        auto initiate =
            outcome == ConnectOutcome::failed
                ? FakeService::Reply::empty(500)
                : FakeService::Reply::json(nlohmann::ordered_json{
                      {"connectionToken", "tok-connection"}, {"redirectUrl", "/oauth/consent"}});
        initiate.delay = delay;
        fake.on("POST", QStringLiteral("/oauth/initiate-connection"), initiate);
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        if (outcome == ConnectOutcome::cancelled) {
            authenticator->failWith(WebAuthenticationError::Reason::cancelled);
        } else {
            // Echoes the state the consent address carried, as the service does.
            authenticator->answerWith(QUrlQuery(QStringLiteral("status=success")));
        }
        WebAuthenticator::setInstance(std::move(authenticator));
        setOAuthAssetPickerPresenter([](QObject*, QString) -> QCoro::Task<OAuthAssetPickerResult> {
            co_return OAuthAssetPickerResult{OAuthAssetPickerOutcome::skipped, 0, 0};
        });
    }
    ~InPlaceConnectScript()
    {
        WebAuthenticator::setInstance(nullptr);
        setOAuthAssetPickerPresenter({});
    }
    InPlaceConnectScript(const InPlaceConnectScript&) = delete;
    InPlaceConnectScript& operator=(const InPlaceConnectScript&) = delete;
};

} // namespace PrerequisiteTest
