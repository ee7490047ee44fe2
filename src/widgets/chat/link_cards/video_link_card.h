#pragma once

#include "widgets/chat/link_cards/link_card_row.h"

#include <QString>

#include <optional>

// The card of a link to a video. In the desktop layout it is offered to the artifact panel even
// when its format cannot be told (the browser when the panel fails); otherwise the browser.
class VideoLinkCard final : public LinkCardRow {
    Q_OBJECT
public:
    VideoLinkCard(QString url, std::optional<QString> label, QWidget* parent = nullptr);

    // The last non-empty path segment, else "Video".
    [[nodiscard]] static QString fallbackName(const QString& url);
    void handleTap();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_url;
    std::optional<QString> m_label;
};
