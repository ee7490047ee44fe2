#pragma once

#include "theme/text_style.h"

#include <QList>
#include <QStaticText>
#include <QWidget>

#include <functional>
#include <optional>

// Text in one style of the type ramp, optionally italic, wrapped at word boundaries onto at
// most `maxLines` lines (absent: as many as needed); the last line shown is cut with an
// ellipsis when text remains. Lines are spaced at the style's line height. The colour is read
// at paint time from `colorSource`, sizes follow the surrounding ZoomScope. Takes no input.
class ClampedTextLabel final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    ClampedTextLabel(const QString& text, const TextStyle& style, ColorSource colorSource,
                     std::optional<int> maxLines = std::nullopt, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    void setColorSource(ColorSource colorSource);
    [[nodiscard]] TextStyle textStyle() const { return m_style; }
    void setItalic(bool italic);
    [[nodiscard]] bool isItalic() const { return m_italic; }
    [[nodiscard]] std::optional<int> maxLines() const { return m_maxLines; }
    [[nodiscard]] QColor textColor() const;

    // The lines shown at `width` (the last one elided when cut).
    [[nodiscard]] QStringList shownLines(int width) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;
    [[nodiscard]] double lineHeight() const;
    // The lines at `width` in `font`, wrapped once and kept until the width or font changes:
    // layouts ask for the height at a width many times, and every paint needs the lines, shaped
    // once as well.
    [[nodiscard]] const QStringList& linesAt(const QFont& font, int width) const;

    QString m_text;
    TextStyle m_style;
    ColorSource m_colorSource;
    std::optional<int> m_maxLines;
    bool m_italic = false;
    mutable QFont m_wrappedFont;
    mutable int m_wrappedWidth = -1;
    mutable QStringList m_wrapped;
    // m_wrapped shaped for painting, made on the first paint after the lines change.
    mutable QList<QStaticText> m_shaped;
    mutable QFont m_measuredFont;
    mutable double m_widest = -1;
};
