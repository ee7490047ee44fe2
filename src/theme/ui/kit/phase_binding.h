#pragma once

#include "theme/ui/page_states.h"

#include <QString>

#include <functional>

// How a page's body follows its controller. The controller lives in state/, which the design
// system may not include, so the binding knows it only through what the page hands over: plain
// getters (PhaseSource), or, for a controller with the usual shape, phasesOf(controller), a
// template instantiated in the page, where the controller's header is included.

// What the body shows, read on every change of the controller.
struct PhaseSource {
    // The phase to show now.
    std::function<PageStates::Phase()> phase;
    // The message of the error phase.
    std::function<QString()> errorText;
    // Run by the error card's "Try again"; none for a card without one.
    std::function<void()> retry;
    // Run after the content phase is shown (also when it was shown already): the page fills or
    // updates its content from the controller's data.
    std::function<void()> contentShown;
    // Run after every change, whatever the phase (top-bar actions are updated by the frame).
    std::function<void()> changed;
    // The content is built anew on every change that shows it (a list of the rows shown now),
    // not only when the phase is entered.
    bool rebuildContent = false;
};

// The body's phase for a controller phase whose enumerators are named loading, empty, error and
// content (empty is optional); any other enumerator is content.
template <class Phase> [[nodiscard]] PageStates::Phase pagePhaseOf(Phase phase)
{
    if (phase == Phase::loading) {
        return PageStates::Phase::loading;
    }
    if constexpr (requires { Phase::empty; }) {
        if (phase == Phase::empty) {
            return PageStates::Phase::empty;
        }
    }
    if (phase == Phase::error) {
        return PageStates::Phase::error;
    }
    return PageStates::Phase::content;
}

// A source for a controller with phase() (enumerators as pagePhaseOf takes them) and
// errorText(); the page adds retry and contentShown. The controller outlives the frame that
// reads the source (the page owns both, the controller declared first).
template <class Controller> [[nodiscard]] PhaseSource phasesOf(const Controller* controller)
{
    PhaseSource source;
    source.phase = [controller] { return pagePhaseOf(controller->phase()); };
    source.errorText = [controller] { return controller->errorText(); };
    return source;
}

// The body's phase for a controller that loads one thing: isLoading(), and error() giving the
// message of a failed load (an optional); anything else is content.
template <class Controller>
[[nodiscard]] PageStates::Phase loadPhaseOf(const Controller& controller)
{
    if (controller.isLoading()) {
        return PageStates::Phase::loading;
    }
    return controller.error() ? PageStates::Phase::error : PageStates::Phase::content;
}

// A source for such a controller; the page adds the rest. The controller outlives the frame that
// reads the source.
template <class Controller> [[nodiscard]] PhaseSource loadPhasesOf(const Controller* controller)
{
    PhaseSource source;
    source.phase = [controller] { return loadPhaseOf(*controller); };
    source.errorText = [controller] { return controller->error().value_or(QString()); };
    return source;
}

// Shows such a controller's phase on `states` at once, the content built anew (error without a
// retry), for a page that follows the controller itself.
template <class Controller> void showLoadPhase(PageStates* states, const Controller& controller)
{
    switch (loadPhaseOf(controller)) {
    case PageStates::Phase::loading:
        states->showLoading();
        break;
    case PageStates::Phase::error:
        states->showError(*controller.error());
        break;
    default:
        states->showContent(true);
        break;
    }
}

// Shows on `states` the phase `source` gives (a rebuild of content only when asked); runs
// contentShown after content. Entering the phase shown already does nothing.
void applyPhase(PageStates* states, const PhaseSource& source);
