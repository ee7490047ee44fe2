#pragma once

#include <QString>
#include <QWidget>

// A field's value in read mode, trimmed: an em dash in tertiary when empty, else the text in
// 16 px primary. In the multi-line form only the first line takes that style; every following
// line that is not blank follows it 2 px lower in 14 px secondary.
class ReadOnlyValue final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kExtraLineGap = 2;

    explicit ReadOnlyValue(const QString& text, bool multiLine = false, QWidget* parent = nullptr);

    // The lines shown, top to bottom ("—" alone for an empty value).
    [[nodiscard]] QStringList shownLines() const { return m_lines; }
    [[nodiscard]] bool isEmptyValue() const { return m_empty; }

    // The lines a value shows: the trimmed text (or "—" when it is empty) as one line, or in the
    // multi-line form its first line followed by the non-blank later lines, each trimmed.
    [[nodiscard]] static QStringList linesFor(const QString& text, bool multiLine);

private:
    QStringList m_lines;
    bool m_empty = false;
};
