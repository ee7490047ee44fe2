#pragma once

#include "widgets/chat/link_cards/link_card_row.h"

#include <QString>

#include <optional>

class LinkThumbnail;

// The card of a link to a picture, led by its thumbnail. In the desktop layout a tap starts
// opening it in the artifact panel (a failure closes the panel and shows nothing); in the
// narrow layout it opens the full-screen media viewer.
class ImageLinkCard final : public LinkCardRow {
    Q_OBJECT
public:
    ImageLinkCard(QString url, std::optional<QString> label, QWidget* parent = nullptr);

    // The last non-empty path segment, else "Image".
    [[nodiscard]] static QString fallbackName(const QString& url);
    [[nodiscard]] LinkThumbnail* thumbnail() const { return m_thumbnail; }
    void openViewer();

private:
    QString m_url;
    std::optional<QString> m_label;
    LinkThumbnail* m_thumbnail = nullptr;
};
