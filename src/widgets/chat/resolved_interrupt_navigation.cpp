#include "widgets/chat/resolved_interrupt_navigation.h"

#include "state/navigation_sink.h"

ResolvedInterruptNavigation ResolvedInterruptNavigation::defaults()
{
    ResolvedInterruptNavigation navigation;
    navigation.go = [](const QString& location) { NavigationSink::instance().go(location); };
    // The sink carries locations only; the studio reads the project from the payload once the
    // router hands extras through.
    navigation.pushStudio = [](const QString& location, const ManuscriptOpenPayload&) {
        NavigationSink::instance().push(location);
    };
    return navigation;
}

ResolvedInterruptNavigation& ResolvedInterruptNavigation::current()
{
    static ResolvedInterruptNavigation navigation = defaults();
    return navigation;
}
