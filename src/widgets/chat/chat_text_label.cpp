#include "widgets/chat/chat_text_label.h"

ChatTextLabel::ChatTextLabel(const QString& text, ColorSource color, QWidget* parent)
    : QLabel(text, parent)
    , m_color(std::move(color))
{
}

void ChatTextLabel::paintEvent(QPaintEvent* event)
{
    if (m_color) {
        const QColor color = m_color(this);
        if (palette().color(QPalette::WindowText) != color) {
            QPalette themed = palette();
            themed.setColor(QPalette::WindowText, color);
            themed.setColor(QPalette::Text, color);
            setPalette(themed);
        }
    }
    QLabel::paintEvent(event);
}
