#pragma once

#include <QString>

class QWidget;

// Chooses the card that stands in for a lone link of the agent's markdown: a record card for
// an in-app record path with an id, a file, image or video card by the link's extension, and
// the plain link for anything else.
class LinkCardRouter final {
public:
    // `label` is the link's text (non-empty from the renderer). The card has 4 of space above
    // and below; the caller owns it.
    [[nodiscard]] static QWidget* buildLinkCard(const QString& url, const QString& label,
                                                QWidget* parent = nullptr);

    LinkCardRouter() = delete;
};
