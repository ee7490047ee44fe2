#include "widgets/pending_action/pending_action_contents.h"

#include "models/pending_action_record.h"
#include "models/pending_recipients.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace PendingActionContents {

using namespace PendingActionParts;
namespace Record = PendingActionRecord;
namespace Recipients = PendingRecipients;

namespace {

// One recipient: its mark, name, channel chip and drafted text; tappable only while it can be
// picked.
QWidget* recipientCheckboxRow(const Json& recipient, bool selected, std::function<void()> onToggle)
{
    const bool approved = Recipients::isApproved(recipient);
    auto* row = new ElegantCard;
    row->setObjectName(QStringLiteral("recipientRow:") + Recipients::keyOf(recipient));
    row->setElevation(ElegantElevation::flat);
    row->setPadding(QMarginsF(12, 10, 12, 10));
    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(10);
    LineIconView* mark = nullptr;
    if (approved) {
        mark = new LineIconView(AppIcons::check, 20,
                                [](const QWidget* w) { return AppTheme::tokens(w).toneSuccess; });
        mark->setAccessibleName(QStringLiteral("Already approved"));
    } else if (selected) {
        mark = new LineIconView(AppIcons::squareCheckBig, 20,
                                [](const QWidget* w) { return AppTheme::tokens(w).accent; });
        mark->setAccessibleName(QStringLiteral("Selected"));
    } else {
        mark = new LineIconView(AppIcons::square, 20, secondaryText());
        mark->setAccessibleName(QStringLiteral("Not selected"));
    }
    mark->setObjectName(QStringLiteral("recipientMark"));
    topLayout->addWidget(mark, 0, Qt::AlignVCenter);
    const QString name = Recipients::displayName(recipient);
    auto* nameLabel = text(name, TextStyles::rowTitle, primaryText(), false);
    nameLabel->setObjectName(QStringLiteral("recipientName"));
    topLayout->addWidget(nameLabel, 0, Qt::AlignVCenter);
    const QString channel = Recipients::channel(recipient);
    if (!channel.isEmpty()) {
        auto* chip = new ElegantToneChip(channel.toUpper(),
                                         approved ? ElegantTone::success : ElegantTone::neutral);
        chip->setAccessibleName(channel.toUpper());
        topLayout->addWidget(chip, 0, Qt::AlignVCenter);
    }
    topLayout->addStretch(1);
    row->bodyLayout()->addWidget(top);
    const QString draft = Recipients::draftText(recipient);
    if (!draft.isEmpty()) {
        addGap(row->bodyLayout(), 6);
        auto* draftLabel = new ClampedTextLabel(draft, TextStyles::cardText, secondaryText(), 3);
        draftLabel->setObjectName(QStringLiteral("recipientDraft"));
        draftLabel->setAccessibleName(draft);
        row->bodyLayout()->addWidget(draftLabel);
    }
    row->setAccessibleName(name);
    if (!approved && onToggle) {
        row->setOnTap(std::move(onToggle));
    }
    return row;
}

} // namespace

QWidget* recipients(const PendingActionContentInputs& inputs)
{
    const Json& record = inputs.record;
    const QList<Json> kept = Record::recipientObjects(record);
    const QString status = Record::status(record);
    const bool processed = Record::isProcessedStatus(status);
    auto* content = column();
    QVBoxLayout* layout = columnLayout(content);
    layout->addWidget(
        actionTypeHeader(QStringLiteral("Multi-recipient send"), AppIcons::users, {}, status));
    if (!Record::text(record, "strategyId").isEmpty()) {
        addGap(layout, 12);
        auto* chip = new ElegantToneChip(QStringLiteral("From a strategy"), ElegantTone::neutral);
        chip->setAccessibleName(QStringLiteral("From a strategy"));
        layout->addWidget(leftAligned(chip));
    }
    addGap(layout, 12);
    auto* who = cleanCard();
    QVBoxLayout* whoLayout = cardBody(who);
    whoLayout->addWidget(heading(QStringLiteral("Who I'll send to")));
    addGap(whoLayout, 4);
    auto* countLine = text(Recipients::countLine(kept), TextStyles::caption, secondaryText());
    countLine->setObjectName(QStringLiteral("recipientsCountLine"));
    whoLayout->addWidget(countLine);
    for (const Json& recipient : kept) {
        addGap(whoLayout, 8);
        const QString key = Recipients::keyOf(recipient);
        const bool selected = !key.isEmpty() && inputs.selectedRecipients.contains(key);
        std::function<void()> toggle;
        if (!processed && inputs.toggleRecipient) {
            toggle = [toggleRecipient = inputs.toggleRecipient, recipient] {
                toggleRecipient(recipient);
            };
        }
        whoLayout->addWidget(recipientCheckboxRow(recipient, selected, std::move(toggle)));
    }
    layout->addWidget(who);
    addGap(layout, 16);
    if (processed) {
        layout->addWidget(alreadyProcessedCard(status));
        return content;
    }
    const bool busy = inputs.isProcessing;
    auto* actions = cleanCard();
    QVBoxLayout* actionsLayout = cardBody(actions);
    auto* approveAll = primaryButton(QStringLiteral("Approve all"), QStringLiteral("Sending…"),
                                     inputs.approveAllRecipients, busy);
    approveAll->setObjectName(QStringLiteral("recipientsApproveAll"));
    approveAll->setWidth(PrimaryButton::kFill);
    const qsizetype picked = inputs.selectedRecipients.size();
    const QString selectedLabel = picked == 0 ? QStringLiteral("Approve selected")
                                              : QStringLiteral("Approve selected (") +
                                                    QString::number(picked) + QLatin1Char(')');
    auto* approveSelected = outlineButton(
        selectedLabel, picked == 0 ? std::function<void()>() : inputs.approveSelectedRecipients,
        busy);
    approveSelected->setObjectName(QStringLiteral("recipientsApproveSelected"));
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(12);
    buttonRow->addWidget(approveAll, 1);
    buttonRow->addWidget(approveSelected, 1);
    actionsLayout->addWidget(buttons);
    addGap(actionsLayout, 8);
    auto* decline =
        new TextActionButton(QStringLiteral("Decline all"), TextStyles::labelStrong,
                             secondaryText(), busy ? std::function<void()>() : inputs.decline);
    decline->setObjectName(QStringLiteral("recipientsDeclineAll"));
    decline->setAccessibleName(QStringLiteral("Decline all"));
    decline->setPadding(QMarginsF(10, 6, 10, 6));
    actionsLayout->addWidget(endAligned({decline}));
    layout->addWidget(actions);
    return content;
}

} // namespace PendingActionContents
