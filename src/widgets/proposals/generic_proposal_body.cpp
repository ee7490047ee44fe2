#include "widgets/proposals/generic_proposal_body.h"

#include "models/confirm_prerequisite_event_v1.h"
#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_kind_record.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/tolerant_record.h"

#include <QVBoxLayout>

namespace {

// The object items of the payload, in order; other entries are skipped.
std::vector<nlohmann::ordered_json> readableItems(const Message& message)
{
    std::vector<nlohmann::ordered_json> items;
    for (nlohmann::ordered_json& item : payloadItems(message)) {
        if (item.is_object()) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

QString rowTitle(const nlohmann::ordered_json& item, int index)
{
    return GenericProposalBody::itemTitle(item).value_or(QStringLiteral("Item ") +
                                                         QString::number(index + 1));
}

QWidget* unreadableText(QWidget* context, HitlPayloadController& controller)
{
    controller.unreadable = true;
    auto* text = new StyledTextLabel(
        QStringLiteral("I drafted this for you but couldn't load its details here. Please try "
                       "again."),
        AppTheme::bodyMedium, LabelStyles::muted, context);
    text->setObjectName(QStringLiteral("genericProposalUnreadable"));
    return text;
}

} // namespace

bool GenericProposalBody::isBatchKind(ChatPayloadKind kind)
{
    switch (kind) {
    case ChatPayloadKind::inputStreamProposalV1:
    case ChatPayloadKind::subjectProposalV1:
    case ChatPayloadKind::routineProposalV1:
    case ChatPayloadKind::sequenceProposalV1:
    case ChatPayloadKind::projectProposalV1:
        return true;
    default:
        return false;
    }
}

QString GenericProposalBody::batchHeading(ChatPayloadKind kind)
{
    switch (kind) {
    case ChatPayloadKind::inputStreamProposalV1:
        return QStringLiteral("Where I'll check");
    case ChatPayloadKind::subjectProposalV1:
        return QStringLiteral("Who and what I'll watch for you");
    case ChatPayloadKind::routineProposalV1:
        return QStringLiteral("Check-ins I'd schedule");
    case ChatPayloadKind::sequenceProposalV1:
        return QStringLiteral("Plans I'd set up for you");
    case ChatPayloadKind::projectProposalV1:
        return QStringLiteral("Projects I'd start for you");
    default:
        return QStringLiteral("What I'd set up for you");
    }
}

std::optional<QString> GenericProposalBody::itemTitle(const nlohmann::ordered_json& item)
{
    if (!item.is_object()) {
        return std::nullopt;
    }
    const nlohmann::ordered_json* spec = entrySpecMap(item);
    const nlohmann::ordered_json& source = spec ? *spec : item;
    for (const char* key : {"name", "title", "headline"}) {
        const auto value = source.find(key);
        if (value != source.end() && value->is_string()) {
            const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return std::nullopt;
}

QWidget* GenericProposalBody::render(ChatPayloadKind kind, QWidget* context, const Message& message,
                                     HitlPayloadController& controller)
{
    if (isBatchKind(kind)) {
        if (const BatchKindRecord* kept = batchKindRecord(controller, kind)) {
            // A batch keeps its record (and so its keep flags) for the card's whole life.
            QList<BatchProposalRow> rows;
            for (int i = 0; i < int(kept->items.size()); ++i) {
                rows.append(BatchProposalRow{rowTitle(kept->items.at(i), i), {}, {}, {}, {}});
            }
            return new BatchProposalTable(batchHeading(kind), rows, kept->table, context);
        }
    }
    std::vector<nlohmann::ordered_json> items = readableItems(message);
    if (items.empty()) {
        return unreadableText(context, controller);
    }
    if (isBatchKind(kind) && items.size() >= 2) {
        settleBatchKindRecord(controller, kind, std::move(items));
        return render(kind, context, message, controller);
    }
    auto* body = new QWidget(context);
    body->setObjectName(QStringLiteral("genericProposalBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (int i = 0; i < int(items.size()); ++i) {
        auto* title = new StyledTextLabel(rowTitle(items.at(i), i), TextStyles::labelLarge,
                                          LabelStyles::primary);
        title->setObjectName(QStringLiteral("genericProposalTitle"));
        column->addWidget(title);
    }
    return body;
}

PayloadRenderFn GenericProposalBody::renderFor(ChatPayloadKind kind)
{
    return [kind](QWidget* context, const Message& message, HitlPayloadController& controller) {
        return render(kind, context, message, controller);
    };
}

PayloadComposeFn GenericProposalBody::confirmFor(ChatPayloadKind kind)
{
    if (confirmingEventKind(kind) == ChatResumeEventKind::confirmPrerequisiteV1) {
        return [](QWidget*, const Message& message,
                  HitlPayloadController&) -> std::shared_ptr<const ChatResumeEvent> {
            return std::make_shared<ConfirmPrerequisiteEventV1>(payloadProposalId(message));
        };
    }
    if (isBatchKind(kind)) {
        return [kind](QWidget*, const Message& message, HitlPayloadController& controller) {
            return composeBatchConfirmEvent(message, controller, kind);
        };
    }
    return [](QWidget*, const Message& message,
              HitlPayloadController&) -> std::shared_ptr<const ChatResumeEvent> {
        return std::make_shared<ConfirmProposalEventV1>(payloadProposalId(message));
    };
}
