#pragma once

#include "theme/control_styles.h"
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QVariantAnimation;

// The design system's text field: bgCard fill, radius 8, content padding 16×12, the text in
// bodyMedium with an accent caret, an optional floating label, hint, guidance or error line
// below and a suffix control at the end. Borders: 0.6 bdrLight normally, 1.0 accent when
// focused, 1.0 errorRed with an error (focused or not), 0.5 bdrLight at 40 % when disabled.
//
// The field holds the edited text like a toolkit field; text() and setText() stand in for a
// text controller. textEdited() reports the whole text after each user edit (after the input
// formatters ran); submitted() reports it on Enter (in a multi-line field only when an input
// action is set; otherwise Enter starts a new line). Setting the text from code reports
// nothing.
class ElegantTextField final : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { text, multiline, number, phone, emailAddress };
    enum class InputAction { none, send, done };
    enum class Capitalization { none, sentences };
    // Given the text before and after an edit, returns the text to keep.
    using InputFormatter = std::function<QString(const QString& before, const QString& after)>;
    // Returns an error text, or an empty text when the value is fine.
    using Validator = std::function<QString(const QString& text)>;

    // The metrics of the field's record (TextFieldStyles::standard).
    static constexpr double kPadH = TextFieldStyles::standard.padding.left();
    static constexpr double kPadV = TextFieldStyles::standard.padding.top();
    // Between an affix and the text.
    static constexpr double kAffixGap = TextFieldStyles::standard.affixGap;
    static constexpr double kRadius = TextFieldStyles::standard.radius;
    static constexpr double kSubtextGap = TextFieldStyles::standard.subtextGap;
    static constexpr double kFloatingScale = 0.75;
    static constexpr int kLabelMs = 150;

    explicit ElegantTextField(QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);

    void setLabelText(const QString& text);
    [[nodiscard]] QString labelText() const { return m_label; }
    void setHintText(const QString& text);
    [[nodiscard]] QString hintText() const { return m_hint; }
    void setHelperText(const QString& text);
    [[nodiscard]] QString helperText() const { return m_helper; }
    void setErrorText(const QString& text);
    [[nodiscard]] QString errorText() const { return m_error; }
    // Shown at the end inside the field; taken over (null removes it).
    void setSuffix(QWidget* suffix);
    [[nodiscard]] QWidget* suffix() const { return m_suffix; }
    // Shown in front of the text (an icon); taken over (null removes it). The resting label
    // starts where the text does.
    void setPrefix(QWidget* prefix);
    [[nodiscard]] QWidget* prefix() const { return m_prefix; }

    // Most visible lines (1 by default; absent: grows without limit). Fewest lines: absent
    // means as many as the most when that is set.
    void setMaxLines(std::optional<int> lines);
    void setMinLines(std::optional<int> lines);
    void setMaxLength(std::optional<int> length);
    void setKeyboardType(KeyboardType type);
    void setTextInputAction(InputAction action);
    void setTextCapitalization(Capitalization capitalization);
    void setReadOnly(bool readOnly);
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    void setAutofocus(bool autofocus) { m_autofocus = autofocus; }
    void setInputFormatters(QList<InputFormatter> formatters);
    void setValidator(Validator validator);

    // Runs the validator as an enclosing form does and shows its error (it takes the place of
    // errorText() while set); true when there is no error.
    bool validate();
    // The error shown: the validator's, else errorText().
    [[nodiscard]] QString shownError() const;
    [[nodiscard]] bool isMultiline() const;

    struct Border {
        QColor color;
        double width = 0; // logical pixels
    };
    // The border the field draws in its current state.
    [[nodiscard]] Border border() const;

    // The text widget (a QLineEdit or a QPlainTextEdit), for focus and tests.
    [[nodiscard]] QWidget* editor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textEdited(const QString& text);
    void submitted(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void rebuildEditor();
    // Gives the editor the record's colours for the theme around the field; paintEvent calls it
    // again when that theme differs from the one last applied (a scope's theme set or changed).
    void restyle();
    void relayout();
    void onUserEdit();
    void updateHint();
    void animateLabel();
    [[nodiscard]] bool labelFloats() const;
    [[nodiscard]] double labelProgress() const;
    [[nodiscard]] double topInset() const;
    [[nodiscard]] double frameHeight() const;
    [[nodiscard]] int visibleLines() const;
    [[nodiscard]] QRectF frameRect() const;
    [[nodiscard]] bool hasSubtext() const;
    // Where the text starts inside the frame, after the prefix.
    [[nodiscard]] double textLeft() const;

    QString m_label;
    QString m_hint;
    QString m_helper;
    QString m_error;
    QString m_validationError;
    QWidget* m_suffix = nullptr;
    QWidget* m_prefix = nullptr;
    std::optional<int> m_maxLines = 1;
    std::optional<int> m_minLines;
    std::optional<int> m_maxLength;
    KeyboardType m_keyboard = KeyboardType::text;
    InputAction m_action = InputAction::none;
    Capitalization m_capitalization = Capitalization::none;
    bool m_readOnly = false;
    bool m_autofocus = false;
    // The hash of the tokens the editor's palette was last built from.
    size_t m_styledTokens = 0;
    bool m_autofocused = false;
    bool m_applyingEdit = false;
    QList<InputFormatter> m_formatters;
    Validator m_validator;
    QString m_lastText;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    QVariantAnimation* m_labelAnimation;
};
