#pragma once

#include <QString>
#include <QWidget>

// A line that holds nothing but a web address: a clickable row in a rounded box tinted with
// the secondary text colour, with a link icon, the address shortened for display (at most two
// lines, ending in an ellipsis when cut) in the accent colour, underlined, and an
// open-externally icon. Enter and Space activate it from the keyboard.
class MarkdownUrlBox final : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownUrlBox(QString url, QWidget* parent = nullptr);

    [[nodiscard]] const QString& url() const { return m_url; }
    [[nodiscard]] QString displayText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    // Selection tint drawn over the box by the renderer's selection.
    void setSelected(bool selected);

Q_SIGNALS:
    void activated(const QString& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont textFont() const;
    [[nodiscard]] QStringList lines(int textWidth) const;
    [[nodiscard]] int textWidthFor(int width) const;

    QString m_url;
    bool m_hovered = false;
    bool m_selected = false;
};
