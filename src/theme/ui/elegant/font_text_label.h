#pragma once

#include <QFont>
#include <QWidget>

#include <functional>

// Text in a font of the caller's choosing (monospace, italic) with a line height of
// `lineHeight` × the font's pixel size, painted in the colour `color` gives at paint time.
// Wraps at word boundaries onto at most `maxLines` lines (0: no limit), the last one cut with
// an ellipsis; with wrapping off every text line stays one line and the label is as wide as its
// longest line (for scrolling code). The font follows the zoom around it. Takes no input.
class FontTextLabel final : public QWidget {
    Q_OBJECT
public:
    using FontSource = std::function<QFont(const QWidget*)>;
    using ColorSource = std::function<QColor(const QWidget*)>;

    FontTextLabel(const QString& text, FontSource font, double lineHeight, ColorSource color,
                  QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return m_text; }
    void setMaxLines(int maxLines);
    void setWrap(bool wrap);
    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QColor textColor() const;
    // The lines as painted at `width` (after wrapping, clamping and the ellipsis).
    [[nodiscard]] QStringList shownLines(int width) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return m_wrap; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;
    [[nodiscard]] double lineBox() const;
    [[nodiscard]] QMargins scaledPadding() const;

    QString m_text;
    FontSource m_font;
    double m_lineHeight;
    ColorSource m_color;
    int m_maxLines = 0;
    bool m_wrap = true;
    QMarginsF m_padding;
};
