#include "widgets/proposals/subject_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/batch_kind_record.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/subject_proposal_card.h"
#include "widgets/proposals/subject_proposal_card_state.h"

#include <nlohmann/json.hpp>

namespace {

constexpr ChatPayloadKind kKind = ChatPayloadKind::subjectProposalV1;

const char* const kUnreadableText =
    "I wanted to add this but couldn't read the details \u2014 please try again.";

std::optional<QString> textAt(const nlohmann::ordered_json& entry, const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

std::vector<SubjectProposalEnvelope> readEnvelopes(const Message& message)
{
    std::vector<SubjectProposalEnvelope> envelopes;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (auto envelope = parseSubjectProposalEnvelope(entry)) {
            envelopes.push_back(std::move(*envelope));
        }
    }
    return envelopes;
}

bool sameSubjects(const SubjectProposalControllerState& record,
                  const std::vector<SubjectProposalEnvelope>& envelopes)
{
    if (record.envelopes.size() != envelopes.size() || record.states.size() != envelopes.size()) {
        return false;
    }
    for (size_t i = 0; i < envelopes.size(); ++i) {
        if (record.envelopes[i].spec.toJson() != envelopes[i].spec.toJson()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<SubjectProposalEnvelope>
parseSubjectProposalEnvelope(const nlohmann::ordered_json& entry)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto spec = entry.find("spec");
    if (spec == entry.end() || !spec->is_object()) {
        return std::nullopt;
    }
    SubjectProposalEnvelope envelope;
    try {
        envelope.spec = SubjectSpec::fromJson(*spec);
    } catch (const JsonReadError&) {
        return std::nullopt;
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
    envelope.disposition = subjectProposalDispositionFromWire(textAt(entry, "disposition"));
    envelope.matchesExistingSubjectName = textAt(entry, "matchesExistingSubjectName");
    const auto watchOn = entry.find("watchOn");
    if (watchOn != entry.end() && watchOn->is_array()) {
        for (const nlohmann::ordered_json& target : *watchOn) {
            if (!target.is_object()) {
                continue;
            }
            const QString platform = textAt(target, "platform").value_or(QString()).trimmed();
            if (!platform.isEmpty()) {
                envelope.watchOnPlatforms.append(platform.toLower());
            }
        }
    }
    return envelope;
}

BatchProposalRow subjectBatchRow(const SubjectProposalEnvelope& envelope)
{
    BatchProposalRow row;
    row.title = envelope.spec.name();
    row.tag = SubjectProposalCardState::categoryLabel(envelope.spec.category());
    if (!envelope.spec.aliases().isEmpty()) {
        row.subtitle = envelope.spec.aliases().join(QStringLiteral(" \u00B7 "));
    }
    const QString canonicalId = envelope.spec.canonicalId().value_or(QString());
    if (!canonicalId.trimmed().isEmpty()) {
        row.detailLines.append(QStringLiteral("matched: ") + canonicalId);
    }
    row.platforms = envelope.watchOnPlatforms;
    return row;
}

QWidget* renderSubjectProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller)
{
    std::vector<SubjectProposalEnvelope> envelopes = readEnvelopes(message);
    if (envelopes.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(QString::fromUtf8(kUnreadableText), AppTheme::bodyMedium,
                                         LabelStyles::muted, context);
        text->setObjectName(QStringLiteral("subjectProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }

    if (envelopes.size() >= 2) {
        std::vector<nlohmann::ordered_json> items;
        for (const SubjectProposalEnvelope& envelope : envelopes) {
            items.push_back(envelope.spec.toJson());
        }
        const BatchKindRecord& record = settleBatchKindRecord(controller, kKind, std::move(items));
        // The rows follow the record's items; the platforms (not part of a spec) come from the
        // payload while it still lists the same number of subjects.
        QList<BatchProposalRow> rows;
        for (size_t i = 0; i < record.items.size(); ++i) {
            SubjectProposalEnvelope shown;
            shown.spec = SubjectSpec::fromJson(record.items[i]);
            if (record.items.size() == envelopes.size()) {
                shown.watchOnPlatforms = envelopes[i].watchOnPlatforms;
            }
            rows.append(subjectBatchRow(shown));
        }
        return new BatchProposalTable(QStringLiteral("Who and what I'll watch for you"), rows,
                                      record.table, context);
    }

    auto* record = std::any_cast<SubjectProposalControllerState>(&controller.kindState);
    if (!record || !sameSubjects(*record, envelopes)) {
        SubjectProposalControllerState fresh;
        for (const SubjectProposalEnvelope& envelope : envelopes) {
            fresh.states.push_back(std::make_shared<SubjectProposalCardState>(
                envelope.spec, envelope.disposition, envelope.matchesExistingSubjectName));
        }
        fresh.envelopes = std::move(envelopes);
        controller.kindState = std::move(fresh);
        record = std::any_cast<SubjectProposalControllerState>(&controller.kindState);
    }
    return new SubjectProposalCard(record->states.front(), context);
}

std::shared_ptr<const ChatResumeEvent>
composeSubjectProposalConfirmEvent(QWidget*, const Message& message,
                                   HitlPayloadController& controller)
{
    if (batchKindRecord(controller, kKind)) {
        return composeBatchConfirmEvent(message, controller, kKind);
    }
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<SubjectProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->envelopes.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        const SubjectSpec spec =
            state && state->isMounted() ? state->composeEditedSpec() : record->envelopes[i].spec;
        items.push_back(spec.toJson());
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}
