#include "widgets/pending_action/pending_action_contents.h"

#include "models/pending_action_record.h"
#include "models/pending_action_texts.h"
#include "theme/keld_palette.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/text_action_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace PendingActionContents {

using namespace PendingActionParts;
namespace Record = PendingActionRecord;
namespace Texts = PendingActionTexts;

namespace {

QWidget* criticalityCardForReplies(const Json& payload)
{
    const bool critical =
        Record::text(payload, "criticality").toUpper() == QLatin1String("CRITICAL");
    const QString reason = Record::text(payload, "criticalityReason");
    if (!critical && reason.isEmpty()) {
        return nullptr;
    }
    auto* seeing = card();
    seeing->setObjectName(QStringLiteral("pendingActionCriticality"));
    QVBoxLayout* body = cardBody(seeing);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ElegantSectionLabel(QStringLiteral("What I am seeing")), 0,
                      Qt::AlignVCenter);
    if (critical) {
        layout->addWidget(new ScaledGap(0, 8));
        layout->addWidget(chip({QStringLiteral("Time-sensitive"), Texts::Tone::critical}, false), 0,
                          Qt::AlignVCenter);
    }
    layout->addStretch(1);
    body->addWidget(row);
    if (!reason.isEmpty()) {
        addGap(body, 8);
        body->addWidget(text(reason, TextStyles::bodyMedium));
    }
    return seeing;
}

QWidget* draftReplyCardForReplies(const PendingActionContentInputs& inputs)
{
    auto* draft = card();
    draft->setObjectName(QStringLiteral("pendingActionDraftCard"));
    QVBoxLayout* body = cardBody(draft);
    body->addWidget(heading(QStringLiteral("My drafted reply")));
    addGap(body, 12);
    const bool processed = Record::isProcessed(inputs.record);
    if (!processed && inputs.composerMode == ComposerMode::you) {
        auto* field = boundField(inputs.draftEdit, QStringLiteral("Edit the draft…"), 4, 16,
                                 !inputs.isRegenerating);
        field->setObjectName(QStringLiteral("pendingActionDraftEditor"));
        body->addWidget(field);
    } else {
        const QString current = inputs.draftEdit ? inputs.draftEdit->text() : QString();
        if (current.isEmpty()) {
            body->addWidget(
                text(QStringLiteral("(no draft text)"), TextStyles::bodyMedium, fadedText()));
        } else {
            auto* box = quotedBox(current, TextStyles::bodyMedium);
            box->setObjectName(QStringLiteral("pendingActionDraftText"));
            body->addWidget(box);
        }
    }
    return draft;
}

QWidget* windowRowForReplies(const Json& row)
{
    const QString body = Record::text(row, "text");
    if (body.isEmpty()) {
        return nullptr;
    }
    const bool outbound = Record::text(row, "direction").toUpper() == QLatin1String("OUTBOUND");
    auto* widget = column();
    auto* head = new QWidget;
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setSpacing(0);
    headLayout->addWidget(text(outbound ? QStringLiteral("You") : QStringLiteral("Them"),
                               TextStyles::labelSmallStrong,
                               outbound ? brandInk() : secondaryText(), false));
    const QString at = Record::text(row, "at");
    if (!at.isEmpty()) {
        headLayout->addWidget(new ScaledGap(0, 6));
        headLayout->addWidget(text(Texts::humanizeReviewDate(at), TextStyles::caption.withSize(10),
                                   secondaryText(), false));
    }
    headLayout->addStretch(1);
    columnLayout(widget)->addWidget(head);
    addGap(columnLayout(widget), 2);
    columnLayout(widget)->addWidget(
        text(body, TextStyles::bodyMedium, outbound ? secondaryText() : primaryText()));
    return widget;
}

QWidget* conversationForReplies(const Json& payload)
{
    QList<QWidget*> rows;
    for (const Json& row : Record::objectList(payload, "conversationWindow")) {
        if (QWidget* widget = windowRowForReplies(row)) {
            rows.append(widget);
        }
    }
    if (!rows.isEmpty()) {
        auto* list = column();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i > 0) {
                addGap(columnLayout(list), 10);
            }
            columnLayout(list)->addWidget(rows.at(i));
        }
        return list;
    }
    const QString preview = Record::text(payload, "inboundPreview");
    if (!preview.isEmpty()) {
        return quotedBox(preview, TextStyles::bodyMedium);
    }
    return text(QStringLiteral("Message not available"), TextStyles::bodyMedium, fadedText());
}

QWidget* finishForReplies(const PendingActionContentInputs& inputs, const QString& label)
{
    const QString status = Record::status(inputs.record);
    return Record::isProcessedStatus(status)
               ? alreadyProcessedCard(status)
               : approveRejectRow(label, inputs.approve, inputs.decline, inputs.isProcessing);
}

} // namespace

QWidget* dmReply(const PendingActionContentInputs& inputs)
{
    const Json payload = Record::payload(inputs.record);
    const bool templateMode = Record::isWhatsappTemplateMode(payload);

    auto* who = card();
    QVBoxLayout* body = cardBody(who);
    body->addWidget(heading(QStringLiteral("Who you are replying to")));
    addGap(body, 8);
    const QString contact = Record::text(payload, "contactDisplay");
    auto* contactLabel = contact.isEmpty() ? text(QStringLiteral("Contact not available"),
                                                  TextStyles::bodyMedium, fadedText())
                                           : text(contact, TextStyles::listLabel);
    contactLabel->setObjectName(QStringLiteral("pendingActionContact"));
    body->addWidget(contactLabel);
    const QString mode = Record::text(payload, "messageMode");
    if (!mode.isEmpty()) {
        addGap(body, 8);
        body->addWidget(
            keyValueLine(QStringLiteral("Send mode"), Texts::messageModeLabel(mode), 110));
    }
    addGap(body, 12);
    body->addWidget(new ElegantDivider);
    addGap(body, 12);
    body->addWidget(new ElegantSectionLabel(QStringLiteral("What they said")));
    addGap(body, 8);
    body->addWidget(conversationForReplies(payload));

    QWidget* draftOrTemplate = nullptr;
    if (templateMode) {
        auto* pick = card();
        pick->setObjectName(QStringLiteral("pendingActionTemplatePicker"));
        QVBoxLayout* pickBody = cardBody(pick);
        pickBody->addWidget(heading(QStringLiteral("Pick a template")));
        addGap(pickBody, 8);
        pickBody->addWidget(text(
            QStringLiteral(
                "Outside the 24-hour reply window. Pick an approved WhatsApp template to use."),
            TextStyles::bodySmall, secondaryText()));
        addGap(pickBody, 12);
        auto* choose = new CleanButton(QStringLiteral("Choose"), CleanButtonVariant::outline);
        choose->setAccessibleName(QStringLiteral("Choose"));
        pickBody->addWidget(leftAligned(choose));
        draftOrTemplate = pick;
    } else {
        draftOrTemplate = draftReplyCardForReplies(inputs);
    }
    return stackedSections({
        actionTypeHeader(QStringLiteral("Direct message reply"), AppIcons::messageCircle,
                         Record::text(payload, "platform"), Record::status(inputs.record)),
        who,
        criticalityCardForReplies(payload),
        draftOrTemplate,
        finishForReplies(inputs, templateMode ? QStringLiteral("Send template")
                                              : QStringLiteral("Send reply")),
    });
}

QWidget* commentReply(const PendingActionContentInputs& inputs)
{
    const Json payload = Record::payload(inputs.record);
    auto* comment = card();
    QVBoxLayout* body = cardBody(comment);
    body->addWidget(heading(QStringLiteral("The comment you are replying to")));
    addGap(body, 8);
    const QString author = Texts::commentAuthorLine(Record::text(payload, "commentAuthorName"),
                                                    Record::text(payload, "commentAuthorHandle"));
    if (!author.isEmpty()) {
        auto* authorLabel = text(author, TextStyles::listLabel);
        authorLabel->setObjectName(QStringLiteral("pendingActionCommentAuthor"));
        body->addWidget(authorLabel);
    }
    const QString headline = Record::text(payload, "commentAuthorHeadline");
    if (!headline.isEmpty()) {
        body->addWidget(text(headline, TextStyles::bodySmall, secondaryText()));
    }
    addGap(body, 8);
    const QString commentText = Record::text(payload, "commentText");
    body->addWidget(commentText.isEmpty()
                        ? static_cast<QWidget*>(text(QStringLiteral("(no comment text)"),
                                                     TextStyles::bodyMedium, fadedText()))
                        : quotedBox(commentText, TextStyles::bodyMedium));
    addGap(body, 12);
    body->addWidget(new ElegantDivider);
    addGap(body, 12);
    const QString postText = Record::text(payload, "parentPostText");
    const QString postUrl = Record::text(payload, "parentPostUrl");
    if (!postText.isEmpty()) {
        body->addWidget(text(QStringLiteral("On the post"), TextStyles::caption, secondaryText()));
        addGap(body, 4);
        body->addWidget(text(postText, TextStyles::bodySmall));
    } else if (!postUrl.isEmpty()) {
        auto open = inputs.openUrl;
        auto* link = new TextActionButton(
            QStringLiteral("View the original post"), TextStyles::listLabel, brandInk(),
            open ? std::function<void()>([open, postUrl] { open(postUrl); })
                 : std::function<void()>());
        link->setPadding(QMarginsF());
        link->setAccessibleName(QStringLiteral("View the original post"));
        body->addWidget(leftAligned(link));
    } else {
        body->addWidget(
            text(QStringLiteral("Post text not available"), TextStyles::bodyMedium, fadedText()));
    }
    return stackedSections({
        actionTypeHeader(QStringLiteral("Comment reply"), AppIcons::messageSquare,
                         Record::text(payload, "platform"), Record::status(inputs.record)),
        comment,
        criticalityCardForReplies(payload),
        draftReplyCardForReplies(inputs),
        finishForReplies(inputs, QStringLiteral("Send reply")),
    });
}

} // namespace PendingActionContents
