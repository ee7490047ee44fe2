#include "widgets/pending_action/pending_action_contents.h"

#include "models/pending_action_record.h"
#include "models/pending_action_texts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/tinted_badge.h"
#include "theme/ui/wrap_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace PendingActionContents {

using namespace PendingActionParts;
namespace Record = PendingActionRecord;
namespace Texts = PendingActionTexts;

namespace {

const Json* valueForMail(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QWidget* chipRowForMail(const QList<QWidget*>& chips)
{
    auto* row = new QWidget;
    auto* flow = new WrapLayout(row, 8, 8);
    for (QWidget* chip : chips) {
        flow->addWidget(chip);
    }
    return row;
}

QWidget* detailChipForMail(const QString& label)
{
    auto* chip = new TintedBadge(label, TextStyles::caption, secondaryText());
    chip->setAccessibleName(label);
    return chip;
}

} // namespace

QWidget* emailReply(const PendingActionContentInputs& inputs)
{
    const Json payload = Record::payload(inputs.record);
    const bool processed = Record::isProcessed(inputs.record);
    const QString subject =
        Record::firstPresent(payload, {"subject"}).value_or(QStringLiteral("(no subject)"));
    const QString service =
        Record::firstPresent(payload, {"platform"}).value_or(QStringLiteral("GMAIL"));

    auto* mail = card();
    mail->setObjectName(QStringLiteral("pendingActionMailCard"));
    QVBoxLayout* body = cardBody(mail);
    const QString name = Record::firstPresent(payload, {"senderDisplayName"})
                             .value_or(Record::text(payload, "fromName"));
    const QString sender =
        Texts::composeEmailSenderLine(name, Record::text(payload, "senderOrganization"));
    const auto addLine = [body](QWidget* widget) {
        if (body->count() > 0) {
            addGap(body, 6);
        }
        body->addWidget(widget);
    };
    if (!sender.isEmpty()) {
        auto* senderLabel = text(sender, TextStyles::headlineSmall);
        senderLabel->setObjectName(QStringLiteral("pendingActionSender"));
        addLine(senderLabel);
    }
    const QString title = Record::text(payload, "senderTitle");
    if (!title.isEmpty()) {
        addLine(text(title, TextStyles::bodySmall, secondaryText()));
    }
    const QString address = Record::text(payload, "fromAddress");
    if (!address.isEmpty()) {
        addLine(text(address, TextStyles::bodySmall, secondaryText()));
    }
    const QString received = Record::text(payload, "receivedAt");
    if (!received.isEmpty()) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new LineIconView(AppIcons::clock, 14, secondaryText()));
        layout->addWidget(new ScaledGap(0, 4));
        layout->addWidget(text(Texts::humanizeReviewDate(received), TextStyles::bodySmall,
                               secondaryText(), false),
                          1);
        addLine(row);
    }
    const QString snippet = Record::text(payload, "snippet");
    if (!snippet.isEmpty()) {
        addLine(quotedBox(snippet, TextStyles::bodyMedium));
    }
    if (const auto thread = Texts::threadCountLine(valueForMail(payload, "threadContextCount"))) {
        addLine(text(*thread, TextStyles::bodySmall, secondaryText()));
    }

    auto* seeing = card();
    QVBoxLayout* seeingBody = cardBody(seeing);
    seeingBody->addWidget(new ElegantSectionLabel(QStringLiteral("What I am seeing")));
    addGap(seeingBody, 8);
    const QString summary = Record::text(payload, "reasoningSummary");
    seeingBody->addWidget(
        summary.isEmpty()
            ? text(QStringLiteral(
                       "I drafted a reply for this thread — review it below before sending."),
                   TextStyles::bodyMedium, secondaryText())
            : text(summary, TextStyles::bodyMedium));
    const QString classification = Record::text(payload, "classification");
    const std::optional<double> confidence =
        Texts::confidenceFromPayload(valueForMail(payload, "classificationConfidence"));
    if (!classification.isEmpty() || confidence) {
        QList<QWidget*> chips;
        if (!classification.isEmpty()) {
            chips.append(chip(
                {Texts::humanizeEmailClassification(classification), Texts::Tone::info}, false));
        }
        if (confidence) {
            chips.append(
                chip({QStringLiteral("Confidence ") +
                          QString::number(std::llround(*confidence * 100)) + QLatin1Char('%'),
                      Texts::Tone::neutral},
                     false));
        }
        addGap(seeingBody, 12);
        seeingBody->addWidget(chipRowForMail(chips));
    }

    auto* next = card();
    next->setObjectName(QStringLiteral("pendingActionNextStepCard"));
    QVBoxLayout* nextBody = cardBody(next);
    nextBody->addWidget(new ElegantSectionLabel(QStringLiteral("What I would do next")));
    addGap(nextBody, 8);
    const QString sent = Record::text(payload, "responseText");
    if (processed && !sent.isEmpty()) {
        nextBody->addWidget(text(QStringLiteral("I sent this reply"), TextStyles::bodyMedium));
        addGap(nextBody, 8);
        nextBody->addWidget(quotedBox(sent, TextStyles::bodyMedium));
        const QString respondedAt = Record::text(payload, "respondedAt");
        if (!respondedAt.isEmpty()) {
            addGap(nextBody, 8);
            nextBody->addWidget(
                text(QStringLiteral("Sent ") + Texts::humanizeReviewDate(respondedAt),
                     TextStyles::bodySmall, secondaryText()));
        }
    } else {
        nextBody->addWidget(
            text(QStringLiteral("Here's the reply I drafted — edit anything you'd like to change."),
                 TextStyles::bodyMedium));
        addGap(nextBody, 12);
        auto* field = boundField(inputs.emailReply, QStringLiteral("Your reply"), 6, 16,
                                 !inputs.isProcessing);
        field->setObjectName(QStringLiteral("pendingActionEmailEditor"));
        nextBody->addWidget(field);
    }

    QWidget* last = nullptr;
    if (processed) {
        last = alreadyProcessedCard(Record::status(inputs.record));
    } else {
        auto* row = cleanCard();
        row->setObjectName(QStringLiteral("pendingActionDecisionRow"));
        row->setChild(
            endAligned({outlineButton(QStringLiteral("Skip"), inputs.decline, inputs.isProcessing),
                        primaryButton(QStringLiteral("Send reply"), QStringLiteral("Sending..."),
                                      inputs.sendEmailReply, inputs.isProcessing)}));
        last = row;
    }
    return stackedSections({
        actionTypeHeader(subject, AppIcons::mail, service, Record::status(inputs.record)),
        mail,
        seeing,
        next,
        last,
    });
}

QWidget* reviewReply(const PendingActionContentInputs& inputs)
{
    const Json payload = Record::payload(inputs.record);
    const QString provider = Record::text(payload, "provider");

    auto* review = card();
    review->setObjectName(QStringLiteral("pendingActionReviewCard"));
    QVBoxLayout* body = cardBody(review);
    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    auto* stars = text(Texts::starLine(Texts::intFromPayload(valueForMail(payload, "rating"))),
                       TextStyles::headlineLarge, primaryText(), false);
    stars->setObjectName(QStringLiteral("pendingActionStars"));
    topLayout->addWidget(stars, 0, Qt::AlignVCenter);
    topLayout->addWidget(new ScaledGap(0, 12));
    auto* who = column();
    const QString subject = Record::text(payload, "subjectName");
    if (!subject.isEmpty()) {
        columnLayout(who)->addWidget(text(subject, TextStyles::rowHeading));
    }
    const QString author = Record::firstPresent(payload, {"reviewAuthor"})
                               .value_or(Record::text(payload, "authorName"));
    if (!author.isEmpty()) {
        columnLayout(who)->addWidget(text(author, TextStyles::bodySmall, secondaryText()));
    }
    topLayout->addWidget(who, 1, Qt::AlignVCenter);
    body->addWidget(top);

    QList<QWidget*> chips;
    if (const auto surface = Texts::surfaceLabel(Record::text(payload, "surface"))) {
        chips.append(detailChipForMail(*surface));
    }
    const QString territory = Record::text(payload, "territory");
    if (!territory.isEmpty()) {
        chips.append(detailChipForMail(territory.toUpper()));
    }
    const QString created = Record::firstPresent(payload, {"reviewCreatedAt"})
                                .value_or(Record::text(payload, "vendorCreatedAt"));
    if (!created.isEmpty()) {
        chips.append(detailChipForMail(Texts::humanizeReviewDate(created)));
    }
    if (!chips.isEmpty()) {
        addGap(body, 10);
        body->addWidget(chipRowForMail(chips));
    }
    addGap(body, 12);
    const QString reviewText =
        Record::firstPresent(payload, {"reviewBody"}).value_or(Record::text(payload, "body"));
    body->addWidget(
        reviewText.isEmpty()
            ? static_cast<QWidget*>(text(QStringLiteral("(no review text — star rating only)"),
                                         TextStyles::bodyMedium, fadedText()))
            : quotedBox(reviewText, TextStyles::bodyMedium));
    const QString vendorUrl = Record::text(payload, "vendorUrl");
    if (!vendorUrl.isEmpty()) {
        addGap(body, 8);
        body->addWidget(text(vendorUrl, TextStyles::caption, secondaryText()));
    }

    const QString draft = Record::firstPresent(payload, {"draftReplyText"})
                              .value_or(Record::text(payload, "replyText"));
    auto* draftCard = card();
    draftCard->setObjectName(QStringLiteral("pendingActionDraftCard"));
    QVBoxLayout* draftBody = cardBody(draftCard);
    draftBody->addWidget(heading(QStringLiteral("My drafted reply")));
    addGap(draftBody, 12);
    draftBody->addWidget(draft.isEmpty()
                             ? static_cast<QWidget*>(text(QStringLiteral("(no draft text)"),
                                                          TextStyles::bodyMedium, fadedText()))
                             : quotedBox(draft, TextStyles::bodyMedium));

    QWidget* last = nullptr;
    const QString status = Record::status(inputs.record);
    if (Record::isProcessedStatus(status)) {
        last = alreadyProcessedCard(status);
    } else if (Record::supportsApiPosting(inputs.record)) {
        last = approveRejectRow(QStringLiteral("Send reply"), inputs.approve, inputs.decline,
                                inputs.isProcessing);
    } else {
        QList<QWidget*> extras;
        const QString reviewName = Record::text(payload, "reviewName");
        if (provider == QLatin1String("amazon_seller_central") && !reviewName.isEmpty()) {
            auto* order = column();
            columnLayout(order)->addWidget(new ElegantSectionLabel(QStringLiteral("Order ID")));
            addGap(columnLayout(order), 4);
            columnLayout(order)->addWidget(text(reviewName, TextStyles::listLabel));
            extras.append(order);
        }
        const QString name = Record::platformName(inputs.record);
        const QString instruction =
            name.isEmpty()
                ? QStringLiteral("Once you have posted this reply, mark it done here so I can "
                                 "track it.")
                : QStringLiteral("Once you have posted this reply on ") + name +
                      QStringLiteral(", mark it done here so I can track it.");
        auto* surface = cleanCard();
        surface->setChild(manualSendActions(inputs, instruction, draft, extras, inputs.decline,
                                            inputs.markReplyPosted,
                                            Record::platformWebUrl(inputs.record).has_value()));
        last = surface;
    }
    return stackedSections({
        actionTypeHeader(QStringLiteral("Reply to review"), AppIcons::star,
                         Texts::humanizeReviewProvider(provider), status),
        review,
        draftCard,
        last,
    });
}

} // namespace PendingActionContents
