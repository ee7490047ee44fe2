#include "widgets/pending_action/pending_action_contents.h"

#include "models/pending_action_record.h"
#include "models/pending_action_texts.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/scaled_gap.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace PendingActionContents {

using namespace PendingActionParts;
namespace Record = PendingActionRecord;
namespace Texts = PendingActionTexts;

namespace {

double amountForBudget(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) ? Texts::toDouble(object[key]) : 0.0;
}

QString currencyForBudget(const Json& payload)
{
    return Record::firstPresent(payload, {"currency"}).value_or(QStringLiteral("USD"));
}

QWidget* shiftRowForBudget(const QString& label, const QString& currency, double current,
                           double proposed)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("pendingActionShiftRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(text(label, TextStyles::listLabel, primaryText(), false), 3);
    layout->addWidget(new ScaledGap(0, 8));
    const QString amounts = Texts::formatBudget(currency, current) + QStringLiteral(" → ") +
                            Texts::formatBudget(currency, proposed);
    auto* amountLabel = text(amounts, TextStyles::bodySmall, secondaryText(), false);
    amountLabel->setObjectName(QStringLiteral("pendingActionShiftAmounts"));
    layout->addWidget(amountLabel, 4);
    layout->addWidget(new ScaledGap(0, 8));
    layout->addWidget(chip(Texts::shiftChip(current, proposed), false), 0, Qt::AlignVCenter);
    row->setAccessibleName(label + QStringLiteral(": ") + amounts);
    return row;
}

QString metaLineForBudget(const Json& payload, const QString& last)
{
    QStringList parts;
    const QString platform = Texts::adPlatformLabel(Record::text(payload, "platform").toUpper());
    for (const QString& part : {platform, Record::text(payload, "adAccountName")}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    parts.append(last);
    return parts.join(QStringLiteral(" · "));
}

void nextStepForBudget(QVBoxLayout* body, const Json& payload, const QString& fallback)
{
    addGap(body, 20);
    body->addWidget(new ElegantSectionLabel(QStringLiteral("What I would do next")));
    addGap(body, 8);
    const QString reason = Record::text(payload, "reason");
    body->addWidget(text(reason.isEmpty() ? fallback : reason, TextStyles::bodyMedium));
    const QString rule = Record::text(payload, "mandateDescription");
    if (!rule.isEmpty()) {
        addGap(body, 16);
        body->addWidget(leftAligned(chip(
            {QStringLiteral("From rule: ") + Texts::truncate(rule), Texts::Tone::neutral}, false)));
    }
}

QWidget* frameForBudget(const PendingActionContentInputs& inputs, const QString& title,
                        const QString& meta, QWidget* body)
{
    auto* content = column();
    QVBoxLayout* layout = columnLayout(content);
    layout->addWidget(
        actionTypeHeader(title, AppIcons::megaphone, {}, Record::status(inputs.record)));
    addGap(layout, 12);
    auto* metaLabel = text(meta, TextStyles::bodySmall, secondaryText());
    metaLabel->setObjectName(QStringLiteral("pendingActionMetaLine"));
    layout->addWidget(metaLabel);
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

QWidget* budgetShift(const PendingActionContentInputs& inputs)
{
    const Json payload = Record::payload(inputs.record);
    const QString kind = Record::text(payload, "kind");
    const QString currency = currencyForBudget(payload);
    auto* shiftCard = card();
    QVBoxLayout* body = cardBody(shiftCard);
    if (kind == QLatin1String("cross-campaign")) {
        const Json cross = Record::objectAt(payload, "crossCampaign");
        const Json from = Record::objectAt(cross, "from");
        const Json to = Record::objectAt(cross, "to");
        const auto nameOf = [](const Json& campaign, const QString& fallback) {
            for (const char* key : {"campaignName", "campaignId"}) {
                const QString value = Record::text(campaign, key);
                if (!value.isEmpty()) {
                    return value;
                }
            }
            return fallback;
        };
        body->addWidget(shiftRowForBudget(QStringLiteral("Pull from · ") +
                                              nameOf(from, QStringLiteral("a campaign")),
                                          currency, amountForBudget(from, "currentDailyBudget"),
                                          amountForBudget(from, "proposedDailyBudget")));
        addGap(body, 8);
        body->addWidget(shiftRowForBudget(
            QStringLiteral("Send to · ") + nameOf(to, QStringLiteral("another campaign")), currency,
            amountForBudget(to, "currentDailyBudget"), amountForBudget(to, "proposedDailyBudget")));
    } else if (kind == QLatin1String("within-campaign")) {
        const Json within = Record::objectAt(payload, "withinCampaign");
        const Json shifts = within.contains("shifts") && within["shifts"].is_array()
                                ? within["shifts"]
                                : Json::array();
        if (shifts.empty()) {
            body->addWidget(text(QStringLiteral("No shifts in payload."), TextStyles::bodySmall,
                                 secondaryText()));
        }
        bool first = true;
        for (const Json& entry : shifts) {
            const Json shift = entry.is_object() ? entry : Json::object();
            if (!first) {
                addGap(body, 8);
            }
            first = false;
            body->addWidget(shiftRowForBudget(
                Texts::adSetName(Record::text(shift, "adSetName"), Record::text(shift, "adSetId")),
                currency, amountForBudget(shift, "currentDailyBudget"),
                amountForBudget(shift, "proposedDailyBudget")));
        }
    }
    nextStepForBudget(body, payload, QStringLiteral("Approve the proposed budget reallocation."));
    return frameForBudget(inputs, QStringLiteral("Budget shift"),
                          metaLineForBudget(payload, Texts::shiftKindLabel(kind)), shiftCard);
}

QWidget* adSpendChange(const PendingActionContentInputs& inputs)
{
    const Json payload = Record::payload(inputs.record);
    const QString currency = currencyForBudget(payload);
    const double current = amountForBudget(payload, "currentDailyBudget");
    const double proposed = amountForBudget(payload, "proposedDailyBudget");
    auto* spendCard = card();
    QVBoxLayout* body = cardBody(spendCard);
    auto* tiles = new QWidget;
    auto* tileLayout = new QHBoxLayout(tiles);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->setSpacing(0);
    auto* today =
        new ElegantStatTile(Texts::formatBudget(currency, current), QStringLiteral("Today"));
    today->setObjectName(QStringLiteral("pendingActionBudgetToday"));
    auto* next =
        new ElegantStatTile(Texts::formatBudget(currency, proposed), QStringLiteral("Proposed"));
    next->setObjectName(QStringLiteral("pendingActionBudgetProposed"));
    tileLayout->addWidget(today, 1);
    tileLayout->addWidget(new ScaledGap(0, 12));
    tileLayout->addWidget(next, 1);
    body->addWidget(tiles);
    addGap(body, 12);
    body->addWidget(leftAligned(chip(Texts::spendDeltaChip(current, proposed), false)));
    nextStepForBudget(body, payload, QStringLiteral("Adjust the daily budget on this ad set."));
    return frameForBudget(
        inputs, QStringLiteral("Ad spend change"),
        metaLineForBudget(payload, Texts::adSetName(Record::text(payload, "adSetName"),
                                                    Record::text(payload, "adSetId"))),
        spendCard);
}

} // namespace PendingActionContents
