#include "widgets/chat/hitl/hitl_action_row.h"

#include "widgets/chat/hitl/hitl_pill_button.h"

#include <QHBoxLayout>

HitlActionRow::HitlActionRow(Inputs inputs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hitlActionRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_approve = new HitlPillButton(inputs.approveLabel, true, this);
    m_approve->setObjectName(QStringLiteral("hitlApprove"));
    m_approve->setLoading(inputs.busy);
    m_reject = new HitlPillButton(inputs.rejectLabel, false, this);
    m_reject->setObjectName(QStringLiteral("hitlReject"));
    if (!inputs.busy) {
        m_approve->setOnTap(std::move(inputs.onApprove));
        m_reject->setOnTap(std::move(inputs.onReject));
    }
    row->addWidget(m_approve, 1);
    row->addWidget(m_reject, 1);
}
