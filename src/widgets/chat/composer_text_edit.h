#pragma once

#include "utils/text_controller.h"

#include <QPlainTextEdit>
#include <QPointer>

// The growing text field of the chat input bars: borderless on the bar's card, one line at
// least, growing with its text up to a height (six lines of bodyMedium unless set), then it
// scrolls. It edits the text of a TextController (both ways). Enter reports submitted() unless
// Enter was set to start a new line; Shift+Enter always starts one.
class ComposerTextEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 6;

    explicit ComposerTextEdit(TextController* controller, QWidget* parent = nullptr);

    void setHint(const QString& hint);
    // The tallest the field grows, in logical pixels (at the zoom around it); 0: six lines.
    void setMaxGrowHeight(double height);
    // False: Enter inserts a line break and nothing is submitted.
    void setEnterSubmits(bool submits) { m_enterSubmits = submits; }
    [[nodiscard]] QString hint() const { return placeholderText(); }
    [[nodiscard]] TextController* controller() const { return m_controller; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Files dragged over the field are left to the attachment drop region around the composer.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    [[nodiscard]] int contentHeight() const;
    [[nodiscard]] int lineHeight() const;

    QPointer<TextController> m_controller;
    bool m_syncing = false;
    bool m_enterSubmits = true;
    double m_maxHeight = 0;
};
