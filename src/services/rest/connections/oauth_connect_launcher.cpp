#include "services/rest/connections/oauth_connect_launcher.h"

#include "services/platform/web_authenticator.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QPointer>

#include <exception>

namespace {

bool isCancellation(const QString& text)
{
    return text.contains(QLatin1String("CANCELED")) || text.contains(QLatin1String("cancelled"));
}

} // namespace

std::optional<OAuthConnectTarget> resolveOAuthConnectTarget(const QString& word)
{
    const QString key = word.trimmed().toLower();
    if (key == QLatin1String("twitter") || key == QLatin1String("x")) {
        return OAuthConnectTarget{QStringLiteral("twitter")};
    }
    if (key == QLatin1String("linkedin")) {
        return OAuthConnectTarget{QStringLiteral("linkedin")};
    }
    if (key == QLatin1String("linkedincommunity") || key == QLatin1String("linkedin community")) {
        return OAuthConnectTarget{QStringLiteral("linkedinCommunity")};
    }
    if (key == QLatin1String("facebook") || key == QLatin1String("meta")) {
        return OAuthConnectTarget{QStringLiteral("facebook")};
    }
    if (key == QLatin1String("reddit") || key == QLatin1String("snapchat") ||
        key == QLatin1String("google")) {
        return OAuthConnectTarget{key};
    }
    if (key == QLatin1String("whatsapp")) {
        return OAuthConnectTarget{QStringLiteral("facebook"), QStringLiteral("meta_whatsapp")};
    }
    if (key == QLatin1String("instagram")) {
        return OAuthConnectTarget{QStringLiteral("facebook"), QStringLiteral("meta_facebook")};
    }
    if (key == QLatin1String("youtube")) {
        return OAuthConnectTarget{QStringLiteral("google"), QStringLiteral("google_youtube")};
    }
    return std::nullopt;
}

QCoro::Task<InPlaceConnectResult> runInPlaceConnect(QObject* context, OAuthConnectTarget target,
                                                    std::function<void()> onPendingSelection)
{
    // The card or page that asked may close while the consent window is open.
    const QPointer<QObject> mounted(context);
    QString failure;
    bool cancelled = false;
    try {
        const QMap<QString, QString> result =
            co_await OAuthConnectionService::connect(target.provider, target.product);
        if (result.value(QStringLiteral("status")) != QLatin1String("success")) {
            co_return InPlaceConnectResult::failed;
        }
        if (result.value(QStringLiteral("pendingSelection")) == QLatin1String("true") &&
            onPendingSelection) {
            onPendingSelection();
        }
        if (mounted) {
            co_await maybePresentOAuthAssetPickerForResult(mounted.data(), result);
        }
        co_return InPlaceConnectResult::success;
    } catch (const WebAuthenticationError& e) {
        cancelled =
            e.reason() == WebAuthenticationError::Reason::cancelled || isCancellation(e.message());
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        cancelled = isCancellation(failure);
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    if (cancelled) {
        co_return InPlaceConnectResult::cancelled;
    }
    debugPrint(lcConnectors(),
               QStringLiteral("[oauth_connect_launcher] connect failed: ") + failure);
    co_return InPlaceConnectResult::failed;
}
