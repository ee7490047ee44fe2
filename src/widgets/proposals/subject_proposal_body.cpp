#include "widgets/proposals/subject_proposal_body.h"

#include "theme/control_styles.h"
#include "utils/json_read.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/subject_proposal_card_state.h"

#include <nlohmann/json.hpp>

namespace {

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
    const auto read = readTolerantRecord<SubjectSpec>(*spec);
    if (!read) {
        return std::nullopt;
    }
    envelope.spec = *read;
    envelope.disposition =
        subjectProposalDispositionFromWire(JsonRead::lenientText(entry, "disposition"));
    envelope.matchesExistingSubjectName =
        JsonRead::lenientText(entry, "matchesExistingSubjectName");
    const auto watchOn = entry.find("watchOn");
    if (watchOn != entry.end() && watchOn->is_array()) {
        for (const nlohmann::ordered_json& target : *watchOn) {
            if (!target.is_object()) {
                continue;
            }
            const QString platform =
                JsonRead::lenientText(target, "platform").value_or(QString()).trimmed();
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

namespace {

// The batch table: the rows follow the record's items; the platforms (not part of a spec) come
// from the payload while it still lists the same number of subjects.
QWidget* subjectBatchTable(QWidget* context, const BatchKindRecord& record,
                           const std::vector<SubjectProposalEnvelope>& envelopes)
{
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

const ProposalKindDescription<SubjectProposalEnvelope, SubjectProposalCardState>& subjectKind()
{
    static const ProposalKindDescription<SubjectProposalEnvelope, SubjectProposalCardState> kind{
        .kind = ChatPayloadKind::subjectProposalV1,
        .failureSentence = QStringLiteral(
            "I wanted to add this but couldn't read the details \u2014 please try again."),
        .failureName = QStringLiteral("subjectProposalUnreadable"),
        .failureStyle = &LabelStyles::muted,
        .read = &parseSubjectProposalEnvelope,
        .same = &ProposalKindParts::sameSpec<SubjectProposalEnvelope>,
        .makeState =
            [](const SubjectProposalEnvelope& envelope) {
                return std::make_shared<SubjectProposalCardState>(
                    envelope.spec, envelope.disposition, envelope.matchesExistingSubjectName);
            },
        .proposed = &ProposalKindParts::specOf<SubjectProposalEnvelope>,
        .edited = &ProposalKindParts::editedSpecOf<SubjectProposalCardState>,
        .batchItem = &ProposalKindParts::specOf<SubjectProposalEnvelope>,
        .batchTable = &subjectBatchTable,
    };
    return kind;
}

} // namespace

QWidget* renderSubjectProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller)
{
    return renderProposalKind(subjectKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeSubjectProposalConfirmEvent(QWidget*, const Message& message,
                                   HitlPayloadController& controller)
{
    return composeProposalKindConfirm(subjectKind(), message, controller);
}
