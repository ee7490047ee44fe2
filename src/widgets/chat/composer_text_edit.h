#pragma once

#include <QPlainTextEdit>
#include <QPointer>

class TextController;

// The growing text field of the chat input bars: borderless on the bar's card, one to six lines
// of bodyMedium, then it scrolls. It edits the text of a TextController (both ways); Enter
// reports submitted(), Shift+Enter starts a new line.
class ComposerTextEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 6;

    explicit ComposerTextEdit(TextController* controller, QWidget* parent = nullptr);

    void setHint(const QString& hint);
    [[nodiscard]] QString hint() const { return placeholderText(); }
    [[nodiscard]] TextController* controller() const { return m_controller; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    [[nodiscard]] int lineCount() const;
    [[nodiscard]] int lineHeight() const;

    QPointer<TextController> m_controller;
    bool m_syncing = false;
};
