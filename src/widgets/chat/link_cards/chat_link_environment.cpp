#include "widgets/chat/link_cards/chat_link_environment.h"

#include "state/navigation_sink.h"
#include "theme/ui/common/widget_responsive.h"
#include "utils/external_link_policy.h"
#include "utils/log_categories.h"
#include "widgets/chat/screen_context_deeplink_button.h"
#include "models/media_asset.h"
#include "widgets/media_controls/media_viewer.h"

ChatLinkEnvironment ChatLinkEnvironment::defaults()
{
    ChatLinkEnvironment environment;
    environment.push = [](const QString& location) { NavigationSink::instance().push(location); };
    environment.startDraft = [](const QString& text) {
        ScreenContextDeeplinkButton::summon(nullptr, text, {});
    };
    environment.panel = [] { return static_cast<ArtifactPanelController*>(nullptr); };
    environment.isExpanded = [](const QWidget* context) {
        return WidgetResponsive::isExpanded(context);
    };
    environment.showMedia = [](QWidget* context, const QList<MediaAsset>& assets, int start) {
        MediaViewer::open(context, assets, start);
    };
    return environment;
}

ChatLinkEnvironment& ChatLinkEnvironment::current()
{
    static ChatLinkEnvironment environment = defaults();
    return environment;
}

bool ChatLinkEnvironment::isLaunchable(const QUrl& url)
{
    return ExternalLinkPolicy::isAllowed(url);
}

bool ChatLinkEnvironment::isPanelUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

ChatLinkEnvironment::LaunchResult ChatLinkEnvironment::launchExternal(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!isLaunchable(parsed)) {
        qCWarning(lcUi, "[ChatLinks] refused to open a link with the scheme \"%s\"",
                  qPrintable(parsed.scheme().left(32)));
        return LaunchResult::refused;
    }
    const ChatLinkEnvironment& environment = current();
    if (!environment.launch || !environment.launch(parsed)) {
        return LaunchResult::cannotLaunch;
    }
    return LaunchResult::launched;
}
