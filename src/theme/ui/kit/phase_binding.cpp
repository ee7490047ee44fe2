#include "theme/ui/kit/phase_binding.h"

void applyPhase(PageStates* states, const PhaseSource& source)
{
    switch (source.phase ? source.phase() : PageStates::Phase::content) {
    case PageStates::Phase::none:
        break;
    case PageStates::Phase::loading:
        states->showLoading();
        break;
    case PageStates::Phase::empty:
        states->showEmpty();
        break;
    case PageStates::Phase::error:
        states->showError(source.errorText ? source.errorText() : QString(), source.retry);
        break;
    case PageStates::Phase::content:
        states->showContent(source.rebuildContent);
        if (source.contentShown) {
            source.contentShown();
        }
        break;
    }
    if (source.changed) {
        source.changed();
    }
}
