#include "widgets/chat/screen_context_deeplink_button.h"

#include "state/navigation_sink.h"
#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

ScreenContextDeeplinkButton::Navigator& installedNavigator()
{
    static ScreenContextDeeplinkButton::Navigator navigator;
    return navigator;
}

} // namespace

void ScreenContextDeeplinkButton::summon(QWidget* context, const QString& prompt,
                                         const SnapshotBuilder& builder)
{
    ConversationHandoff handoff;
    handoff.screenSnapshot = builder ? builder(ScreenIntent::AddGoal, std::nullopt) : std::nullopt;
    handoff.seedText = prompt;
    const QString location = QString::fromLatin1(kLocation);
    // A copy: the navigator may replace itself while it runs.
    const Navigator navigator = installedNavigator();
    if (navigator) {
        navigator(context, location, handoff);
        return;
    }
    consolePrint(
        lcUi(),
        QStringLiteral(
            "[ScreenContextDeeplinkButton] No hand-off navigator; opening a new chat without it"));
    NavigationSink::instance().push(location);
}

void ScreenContextDeeplinkButton::setNavigator(Navigator navigator)
{
    installedNavigator() = std::move(navigator);
}
