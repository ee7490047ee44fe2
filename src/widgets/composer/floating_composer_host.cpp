#include "widgets/composer/floating_composer_host.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

FloatingComposerHost::FloatingComposerHost(AskCallback onAsk, QWidget* parent)
    : QWidget(parent)
    , m_onAsk(std::move(onAsk))
    , m_field(new QLineEdit(this))
    , m_send(new QPushButton(tr("Send"), this))
{
    setObjectName(QStringLiteral("FloatingComposerHost"));
    m_field->setObjectName(QStringLiteral("FloatingComposerField"));
    m_field->setPlaceholderText(tr("Ask anything"));
    m_field->setAccessibleName(tr("Question"));
    m_send->setObjectName(QStringLiteral("FloatingComposerSend"));
    m_send->setAccessibleName(tr("Send"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 12);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_send);

    const auto send = [this] { submit(m_field->text()); };
    connect(m_send, &QPushButton::clicked, this, send);
    connect(m_field, &QLineEdit::returnPressed, this, send);
}

void FloatingComposerHost::submit(const QString& text, const QList<Attachment>& attachments)
{
    if (text.trimmed().isEmpty()) {
        return;
    }
    m_field->clear();
    if (m_onAsk) {
        // A copy: the callback may replace this host (and its callback) while it runs.
        const AskCallback onAsk = m_onAsk;
        onAsk(text, attachments);
    }
}
