#pragma once

#include <QList>
#include <QString>
#include <QWebEngineScript>

// Hides parts of a deck page's own chrome with a style sheet injected before the page renders.
class SorelChromeCss final {
public:
    SorelChromeCss() = delete;

    // One user script, run at document start in the page's main frame and own world, that
    // adds a style element with the given CSS.
    [[nodiscard]] static QList<QWebEngineScript> userScripts(const QString& css);

    // The deck editor page: no splash, logo, split or share button; 16-pixel icons at 20.
    [[nodiscard]] static QString deckEditorCss();
    // The deck view of the artifact panel: no splash, top bar, side bar, properties or corner.
    [[nodiscard]] static QString deckViewCss();
};
