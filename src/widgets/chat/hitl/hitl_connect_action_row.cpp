#include "widgets/chat/hitl/hitl_connect_action_row.h"

#include "theme/app_theme.h"
#include "theme/ui/clean_button.h"
#include "widgets/chat/chat_text_label.h"
#include "widgets/chat/hitl/hitl_pill_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HitlConnectActionRow::HitlConnectActionRow(Inputs inputs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hitlConnectActionRow"));
    const bool locked = inputs.busy || inputs.connecting;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* pills = new QHBoxLayout;
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(10);
    m_connect = new HitlPillButton(QStringLiteral("Connect now"), true, this);
    m_connect->setObjectName(QStringLiteral("hitlConnectNow"));
    m_connect->setLoading(inputs.connecting);
    m_save = new HitlPillButton(QStringLiteral("Save for later"), false, this);
    m_save->setObjectName(QStringLiteral("hitlSaveForLater"));
    m_save->setLoading(inputs.busy);
    auto* skip = new CleanButton(QStringLiteral("Skip this"), CleanButtonVariant::ghost, {}, this);
    skip->setObjectName(QStringLiteral("hitlSkip"));
    skip->setAccessibleName(QStringLiteral("Skip this"));
    skip->setPadding(QMarginsF(12, 6, 12, 6));
    m_skip = skip;
    if (!locked) {
        m_connect->setOnTap(std::move(inputs.onConnect));
        m_save->setOnTap(std::move(inputs.onApprove));
        if (inputs.onReject) {
            skip->setOnPressed(std::move(inputs.onReject));
        }
    }
    pills->addWidget(m_connect, 1);
    pills->addWidget(m_save, 1);
    column->addLayout(pills);
    column->addWidget(skip, 0, Qt::AlignHCenter);

    QString hint;
    if (inputs.connecting) {
        hint = QStringLiteral("Finishing the connection in your browser. Come back when done.");
    } else if (inputs.sentToSettings) {
        hint = QStringLiteral("I'll save this plan once you're back.");
    }
    if (!hint.isEmpty()) {
        m_hint = new ChatTextLabel(hint, &AppTheme::txtTertiary, this);
        m_hint->setObjectName(QStringLiteral("hitlConnectHint"));
        QFont font = AppTheme::caption.font();
        font.setItalic(true);
        m_hint->setFont(font);
        m_hint->setAlignment(Qt::AlignHCenter);
        m_hint->setWordWrap(true);
        column->addWidget(m_hint);
    }
}

QString HitlConnectActionRow::hintText() const
{
    return m_hint ? m_hint->text() : QString();
}
