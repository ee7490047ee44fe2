#pragma once

#include "theme/ui/elegant/elegant_text_field.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

// Per-field choices of a ProposalTextField.
struct ProposalTextFieldOptions {
    int maxLines = 1;
    std::optional<ElegantTextField::KeyboardType> keyboard = {};
    bool numeric = false;
    // A fixed width in logical pixels (a narrow unit field); absent: takes the width given.
    std::optional<double> width = {};
};

// The text field of proposal cards: a borderless editor in a box with the card fill, a hairline
// border (bdrNeutral at 25 %, the accent while focused) and corners of 6; text in 16 px primary,
// the hint in tertiary. One line gives a single-line editor, more lines a multi-line one that is
// that many lines tall; a given keyboard kind wins, and the numeric flag asks for a number
// keyboard. The field holds the text while it is shown; its owner keeps it across rebuilds from
// textEdited().
class ProposalTextField final : public QWidget {
    Q_OBJECT
public:
    using KeyboardType = ElegantTextField::KeyboardType;

    using Options = ProposalTextFieldOptions;

    static constexpr double kRadius = 6;
    static constexpr double kPadH = 12;
    static constexpr double kPadV = 10;
    static constexpr double kBorderOpacity = 0.25;

    ProposalTextField(const QString& text, const QString& hint, Options options = {},
                      QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    // Reports nothing.
    void setText(const QString& text);
    [[nodiscard]] QString hint() const { return m_hint; }
    // The keyboard kind the editor asks for: the given one, else number with the numeric flag,
    // else text for one line and multiline for more.
    [[nodiscard]] KeyboardType keyboardType() const { return m_keyboard; }
    [[nodiscard]] bool isMultiline() const { return m_plain != nullptr; }
    // The QLineEdit or QPlainTextEdit, for focus and tests.
    [[nodiscard]] QWidget* editor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The whole text after each edit by the user.
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();
    [[nodiscard]] double editorHeight() const;

    QString m_hint;
    Options m_options;
    KeyboardType m_keyboard;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
};
