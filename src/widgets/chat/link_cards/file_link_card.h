#pragma once

#include "utils/link_classifier.h"
#include "widgets/chat/link_cards/link_card_row.h"

#include <QString>

#include <optional>

// The card of a link to a PDF, a document or a spreadsheet. In the desktop layout a link whose
// format the panel knows opens in the artifact panel (the browser when that fails); otherwise
// it opens in the browser.
class FileLinkCard final : public LinkCardRow {
    Q_OBJECT
public:
    FileLinkCard(LinkKind kind, QString url, std::optional<QString> label,
                 std::optional<QString> extension, QWidget* parent = nullptr);

    [[nodiscard]] static AppIcon iconFor(LinkKind kind);
    // The last non-empty path segment; "PDF document" for a segment "pdf", "File" when none.
    [[nodiscard]] static QString fallbackName(const QString& url);
    [[nodiscard]] static QString typeLabel(LinkKind kind, const std::optional<QString>& extension);
    [[nodiscard]] static QString subtitleFor(LinkKind kind, const QString& url,
                                             const std::optional<QString>& extension);
    // True when a tap opens the artifact panel rather than the browser.
    [[nodiscard]] bool artifactPanelWouldOpen() const;
    void handleTap();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshTrailing();

    LinkKind m_kind;
    QString m_url;
    QString m_title;
};
