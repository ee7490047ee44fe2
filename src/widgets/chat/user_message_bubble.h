#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The body of a user's message: a rounded bubble (radius 16) in the user-bubble colour with a
// hairline border and a faint shadow, holding the attachments (when given) over the text as
// selectable plain text. As wide as its text needs, never wider than it is given.
class UserMessageBubble final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 16;

    UserMessageBubble(const QString& text, QWidget* attachments, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] QLabel* textLabel() const { return m_text; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_attachments = nullptr;
    QLabel* m_text = nullptr;
};
