#include "widgets/pending_action/pending_action_contents.h"

#include "models/pending_action_record.h"
#include "models/pending_action_texts.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/clean_container.h"

#include <QVBoxLayout>

namespace PendingActionContents {

using namespace PendingActionParts;
namespace Record = PendingActionRecord;

namespace {

QWidget* frameForGeneric(const PendingActionContentInputs& inputs, QWidget* header, QWidget* body)
{
    auto* content = column();
    QVBoxLayout* layout = columnLayout(content);
    layout->addWidget(header);
    addGap(layout, 12);
    layout->addWidget(body);
    addGap(layout, 16);
    const QString status = Record::status(inputs.record);
    layout->addWidget(Record::isProcessedStatus(status)
                          ? alreadyProcessedCard(status)
                          : approveRejectRow(QStringLiteral("Approve"), inputs.approve,
                                             inputs.decline, inputs.isProcessing));
    return content;
}

} // namespace

QWidget* agentInterrupt(const PendingActionContentInputs& inputs)
{
    const QString summary = Record::text(Record::payload(inputs.record), "summary");
    auto* body = cleanCard();
    QVBoxLayout* layout = cardBody(body);
    layout->addWidget(heading(QStringLiteral("What I paused")));
    addGap(layout, 12);
    auto* summaryLabel = text(
        summary.isEmpty() ? QStringLiteral("Keld paused an automatic action for your approval.")
                          : summary,
        TextStyles::bodyMedium);
    summaryLabel->setObjectName(QStringLiteral("pendingActionSummary"));
    layout->addWidget(summaryLabel);
    return frameForGeneric(inputs,
                           actionTypeHeader(QStringLiteral("Approval needed"),
                                            AppIcons::circleExclamationPoint, {},
                                            Record::status(inputs.record)),
                           body);
}

QWidget* generic(const PendingActionContentInputs& inputs)
{
    const QString reason = Record::text(inputs.record, "reason");
    const Json* payload = inputs.record.is_object() && inputs.record.contains("payload")
                              ? &inputs.record["payload"]
                              : nullptr;
    auto* body = cleanCard();
    QVBoxLayout* layout = cardBody(body);
    layout->addWidget(heading(QStringLiteral("What I am proposing")));
    addGap(layout, 12);
    if (!reason.isEmpty()) {
        auto* reasonLabel = text(reason, TextStyles::bodyMedium);
        reasonLabel->setObjectName(QStringLiteral("pendingActionReason"));
        layout->addWidget(reasonLabel);
        addGap(layout, 12);
    }
    auto* panel = quotedBox(PendingActionTexts::stringifyPayload(payload), TextStyles::cardText);
    panel->setObjectName(QStringLiteral("pendingActionPayloadPanel"));
    layout->addWidget(panel);
    return frameForGeneric(inputs,
                           actionTypeHeader(QStringLiteral("Action"), AppIcons::fileText, {},
                                            Record::status(inputs.record)),
                           body);
}

} // namespace PendingActionContents
