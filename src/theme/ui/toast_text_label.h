#pragma once

#include "theme/control_styles.h"
#include "theme/text_style.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

// A text of a toast card: wraps at word boundaries into at most `maxLines` lines of one text
// style, the last line cut with an ellipsis when the text goes on. Reads its colour and the
// zoom at paint time.
class ToastTextLabel final : public QWidget {
    Q_OBJECT
public:
    // `color` names the role of the toast record the text is written in.
    ToastTextLabel(const QString& text, const TextStyle& style, ColorRole color, int maxLines,
                   QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] int maxLines() const { return m_maxLines; }

    // The lines as drawn at `width` (the current width when negative).
    [[nodiscard]] QStringList shownLines(int width = -1) const;
    // The width of the text on one line.
    [[nodiscard]] int naturalWidth() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;
    [[nodiscard]] double lineHeight() const;

    QString m_text;
    TextStyle m_style;
    ColorRole m_color;
    int m_maxLines;
};
