#include "utils/text_controller.h"

TextController::TextController(QString text, QObject* parent)
    : QObject(parent)
    , m_text(std::move(text))
{
}

void TextController::setText(const QString& text)
{
    if (m_text == text) {
        return;
    }
    m_text = text;
    // A copy: a listener may set the text again.
    const QString shown = m_text;
    Q_EMIT textChanged(shown);
}
