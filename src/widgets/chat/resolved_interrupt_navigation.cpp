#include "widgets/chat/resolved_interrupt_navigation.h"

#include "state/navigation_sink.h"
#include "state/studio/manuscript_open_payload.h"

ResolvedInterruptNavigation ResolvedInterruptNavigation::defaults()
{
    ResolvedInterruptNavigation navigation;
    navigation.go = [](const QString& location) { NavigationSink::instance().go(location); };
    navigation.pushStudio = [](const QString& location, const QString& projectId) {
        NavigationSink::instance().pushWithExtra(location, ManuscriptOpenPayload{projectId});
    };
    return navigation;
}

ResolvedInterruptNavigation& ResolvedInterruptNavigation::current()
{
    static ResolvedInterruptNavigation navigation = defaults();
    return navigation;
}
