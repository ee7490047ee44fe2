#pragma once

#include <QString>
#include <QWidget>

class FontTextLabel;
class PaintedPressable;
class QScrollArea;

// A block of text to paste elsewhere (a policy, role assignments, shell commands): the caption,
// then a card with the text in the monospaced family (lines never wrapped) in a box at most 260
// high that scrolls both ways, and a "Copy" button at the bottom right. A press puts the text
// on the clipboard and shows `copiedLabel` with a check mark for two seconds; every press runs
// its own two seconds, so the first to end clears the confirmation. A clipboard that does not
// take the text leaves "Copy". Nothing runs after the block is destroyed.
class CopyableCodeBlock final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kConfirmationMs = 2000;
    static constexpr double kMaxBoxHeight = 260;

    CopyableCodeBlock(const QString& code, const QString& label,
                      const QString& copiedLabel = QStringLiteral("Copied"),
                      QWidget* parent = nullptr);

    [[nodiscard]] QString code() const { return m_code; }
    [[nodiscard]] bool isCopied() const { return m_copied; }
    // The label the button shows now.
    [[nodiscard]] QString buttonLabel() const;
    [[nodiscard]] QWidget* copyButton() const;
    [[nodiscard]] QScrollArea* codeBox() const { return m_scroll; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copy();
    void setCopied(bool copied);
    void fitBox();

    QString m_code;
    QString m_copiedLabel;
    bool m_copied = false;
    QScrollArea* m_scroll = nullptr;
    FontTextLabel* m_text = nullptr;
    PaintedPressable* m_button = nullptr;
};
