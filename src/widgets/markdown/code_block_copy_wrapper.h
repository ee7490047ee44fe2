#pragma once

#include <QString>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

// The copy button at the top-right corner of a code block. It holds the block's raw code; a tap
// (or Enter / Space while focused) puts the code without its trailing white space on the
// clipboard, turns the icon into a check mark with the tooltip "Copied" and turns it back
// 1.5 s after the last tap. The icons cross-fade over 180 ms. The tooltip shows once the pointer
// has rested on the button for 400 ms. Not part of text selection.
class CodeBlockCopyWrapper final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResetMs = 1500;
    static constexpr int kFadeMs = 180;
    static constexpr int kTooltipDelayMs = 400;
    static constexpr double kSize = 28;

    explicit CodeBlockCopyWrapper(QString code, QWidget* parent = nullptr);

    void setCode(const QString& code) { m_code = code; }
    [[nodiscard]] const QString& code() const { return m_code; }
    [[nodiscard]] bool isCopied() const { return m_copied; }
    // The text that a copy writes: the code without trailing white space.
    [[nodiscard]] static QString copyText(const QString& code);
    void handleCopy();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setCopied(bool copied);

    QString m_code;
    bool m_copied = false;
    bool m_hovered = false;
    QTimer m_reset;
    // 0 shows the copy icon, 1 the check mark.
    QVariantAnimation m_fade;
};
