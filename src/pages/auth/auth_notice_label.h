#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QTextDocument>

#include <optional>
#include <utility>

// A word-wrapped rich-text label (the sign-in page's privacy notice) that answers its size hints
// from a document of its own. A label lays its text out twice for every width it is asked about
// (once at that width and once more to put its own width back), and the page's layouts ask about
// several widths, and for both hints, while the page is built and shown. Here each question lays
// the text out once, in the same document settings the label uses, and the answers are kept for
// as long as the text, the font, the alignment and the margins stay.
class AuthNoticeLabel final : public QLabel {
    Q_OBJECT
public:
    explicit AuthNoticeLabel(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    struct Key {
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QFont font;
        QMargins margins;
        int margin = 0;
        Qt::Alignment alignment;
        bool wrap = false;
        QSize minimum;
        bool operator==(const Key&) const = default;
    };

    // Whether the label lays its text out in a document (rich text); plain text takes the
    // label's own answers.
    [[nodiscard]] bool isDocument() const;
    // The label's size when laid out `width` wide; -1 for its own preferred width.
    [[nodiscard]] QSize sizeForWidth(int width) const;
    void sync() const;

    static constexpr qsizetype kKeptWidths = 8;
    mutable Key m_key;
    mutable bool m_synced = false;
    mutable QTextDocument m_measure;
    mutable std::optional<QSize> m_hint;
    mutable std::optional<QSize> m_minimumHint;
    mutable QList<std::pair<int, int>> m_heights;
};
