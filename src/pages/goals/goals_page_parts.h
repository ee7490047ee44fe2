#pragma once

#include "theme/ui/kit/list_host.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/pull_to_refresh.h"
#include "theme/ui/shell/page_chrome.h"

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

// The pieces the goals, subjects and input streams pages share.
namespace GoalsPageParts {

// The width of the list's rows for `available` logical pixels: at most 1280, 96 gutters.
[[nodiscard]] double bandWidth(double available);

// `card` centred at the top of a padded host, at most `maxWidth` wide.
[[nodiscard]] QWidget* centred(QWidget* card, int maxWidth = 1280);

// One row of a list: `content` with `gap` above and below.
[[nodiscard]] QWidget* rowCell(QWidget* content, int gap);

// The loading body of a list: `count` shimmering skeleton cards of `shapes`, named `objectName`,
// centred.
[[nodiscard]] QWidget* skeleton(int count, const QList<SkeletonShape>& shapes,
                                const QString& objectName);

// The host of a list page's phases: `loading`, then the error, empty and content bodies that
// `page` builds while it stands; a pull runs `reload`.
template <class Page>
[[nodiscard]] ListHost* listHost(Page* page, std::function<QWidget*()> loading,
                                 QWidget* (Page::*error)(const QString&), QWidget* (Page::*empty)(),
                                 QWidget* (Page::*content)(), PullToRefresh::Action reload)
{
    const QPointer<Page> self(page);
    PageStates::Builders builders;
    builders.loading = std::move(loading);
    builders.error = [self, error](const QString& message, std::function<void()>) -> QWidget* {
        return self ? (self.data()->*error)(message) : nullptr;
    };
    builders.empty = [self, empty]() -> QWidget* {
        return self ? (self.data()->*empty)() : nullptr;
    };
    builders.content = [self, content]() -> QWidget* {
        return self ? (self.data()->*content)() : nullptr;
    };
    auto* host = new ListHost(std::move(builders));
    host->setOnRefresh(std::move(reload));
    return host;
}

// Fills `page` with the full-width frame titled `title` that has a back control, `body` under
// it and `actions` in its top bar.
void frame(QWidget* page, const QString& title, QWidget* body,
           QList<PageChrome::ActionFactory> actions = {});

// How showListPhase() left the content of a list page.
enum class ListPhase {
    // Another phase shows.
    other,
    // The content was built anew: its list has every row.
    built,
    // The content stood already with its list: the caller updates the rows.
    kept,
};

// Shows on `states` the body for the controller's `phase` (enumerators as pagePhaseOf takes
// them): the content is built anew unless it shows already and `hasList` (its list still stands).
template <class Phase>
ListPhase showListPhase(PageStates* states, Phase phase, const QString& error, bool hasList)
{
    switch (pagePhaseOf(phase)) {
    case PageStates::Phase::none:
    case PageStates::Phase::content:
        break;
    case PageStates::Phase::loading:
        states->showLoading();
        return ListPhase::other;
    case PageStates::Phase::error:
        states->showError(error);
        return ListPhase::other;
    case PageStates::Phase::empty:
        states->showEmpty();
        return ListPhase::other;
    }
    if (states->phase() == PageStates::Phase::content && hasList) {
        return ListPhase::kept;
    }
    states->showContent(true);
    return ListPhase::built;
}

} // namespace GoalsPageParts
