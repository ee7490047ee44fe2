#pragma once

// What a page top bar's back control does, in the order it is decided.
enum class PageBackStep {
    // Run the page's own back callback, and nothing else.
    custom,
    // Pop the router: an overlay route stands on top of the shell page.
    popOverlay,
    // NavigationHistory::goBack(): back to the previous recorded location.
    historyBack,
    // Pop the router.
    pop,
    // Go to the fallback route.
    fallback,
};

// What the back control knows when it is clicked.
struct PageBackFacts {
    bool hasOnBack = false;
    bool overlayOnTop = false;
    int recordedLocations = 0;
    bool canPop = false;
};

// The first step that applies: the page's callback; an overlay over the shell page that the
// router can pop; two or more recorded locations; anything the router can pop; the fallback.
[[nodiscard]] PageBackStep pageBackStep(const PageBackFacts& facts);
