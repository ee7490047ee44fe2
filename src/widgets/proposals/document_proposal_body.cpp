#include "widgets/proposals/document_proposal_body.h"

#include "theme/ui/elegant/segmented_control.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/single_proposal_support.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using DocumentCardState = ProposalCardState<DocumentProposalPayloadV1>;

const QList<qint64> kPresetWords{400, 900, 1500, 3000};

// "900 words · ~4 min to read"; a script is timed as spoken.
QString documentLengthHint(const DocumentProposalPayloadV1& document)
{
    const qint64 words = document.targetWords();
    const bool spoken = document.documentKind().toLower().contains(QStringLiteral("script"));
    const double minutes = double(words) / (spoken ? 150.0 : 250.0);
    const QString time = minutes < 1 ? QStringLiteral("under a minute")
                                     : QStringLiteral("~%1 min").arg(qint64(std::round(minutes)));
    return QStringLiteral("%1 words \u00B7 %2 %3")
        .arg(words)
        .arg(time, spoken ? QStringLiteral("spoken") : QStringLiteral("to read"));
}

QString documentQualityText(const QString& quality)
{
    return SingleProposal::tableText(
        quality,
        {
            {"regular", "The quickest setting. Good for a first pass or something internal."},
            {"good", "The balance most work wants \u2014 noticeably better writing, still quick."},
            {"best", "The most care taken over the writing, and the slowest. Worth it "
                     "when the result really matters."},
        });
}

QString documentRegisterText(const QString& writingRegister)
{
    return SingleProposal::tableText(
        writingRegister,
        {
            {"straightforward", "Clear and explanatory \u2014 plain words, structure you can skim. "
                                "Best when the job is to be understood."},
            {"creative", "Tighter and more persuasive. Leads with a hook and varies its "
                         "rhythm, while still saying the thing."},
            {"highly-creative", "Takes an angle \u2014 an unexpected framing or a line worth "
                                "quoting. Bolder, and less predictable."},
        });
}

// The settings as chosen, with the typed title trimmed; an emptied title keeps the proposed one.
DocumentProposalPayloadV1 editedDocument(const DocumentCardState& state)
{
    const DocumentProposalPayloadV1& document = state.item();
    const QString title = state.trimmed(QStringLiteral("title"));
    return document.copyWith({.title = title.isEmpty() ? document.title() : title});
}

// The five field blocks in display order; a choice changes the document and then calls
// `rebuild`.
QList<ProposalFieldSchema> documentSchema(DocumentCardState& state,
                                          const std::function<void()>& rebuild)
{
    using namespace SingleProposal;
    using Document = DocumentProposalPayloadV1;
    const Document& document = state.item();
    const auto pick = [&state, &rebuild](auto change) {
        return state.pick<const QVariant&>(rebuild, change);
    };
    QList<ProposalFieldSchema> schema;
    schema.append({QStringLiteral("brief"), QStringLiteral("What it covers"),
                   QStringLiteral("My reading of what you asked for. Nothing has been written yet "
                                  "\u2014 if this is off, decline and tell me."),
                   [brief = document.brief()](QWidget*) -> QWidget* {
                       return plainText(brief, secondaryText(), QStringLiteral("documentBrief"));
                   }});
    schema.append(state.textBlock(QStringLiteral("title")));
    schema.append(segmentField(
        QStringLiteral("quality"), QStringLiteral("Quality"),
        documentQualityText(document.quality()), qualitySegments(), document.quality(),
        pick([](Document& d, const QVariant& v) { d = d.copyWith({.quality = v.toString()}); })));
    schema.append(segmentField(QStringLiteral("register"), QStringLiteral("Writing"),
                               documentRegisterText(document.writingRegister()), writingSegments(),
                               document.writingRegister(), pick([](Document& d, const QVariant& v) {
                                   d = d.copyWith({.writingRegister = v.toString()});
                               })));
    const auto pickWords = pick(
        [](Document& d, const QVariant& v) { d = d.copyWith({.targetWords = v.toLongLong()}); });
    schema.append({QStringLiteral("targetWords"), QStringLiteral("Length"),
                   documentLengthHint(document),
                   [current = document.targetWords(), pickWords](QWidget*) -> QWidget* {
                       return lengthControl(kPresetWords, current, QStringLiteral("%1"),
                                            QStringLiteral("%1 words"), pickWords);
                   }});
    return schema;
}

// Every control is live at once; the hero title is the proposed title, whatever is typed.
const ProposalCardDescription<DocumentProposalPayloadV1>& documentCard()
{
    static const ProposalCardDescription<DocumentProposalPayloadV1> card{
        .cardName = QStringLiteral("DocumentProposalCard"),
        .texts = {{{.key = QStringLiteral("title"), .label = QStringLiteral("Title")},
                   [](const DocumentProposalPayloadV1& document) { return document.title(); }}},
        .config =
            [](DocumentCardState& state, const std::function<void()>& rebuild, QWidget*) {
                InteractiveProposalCard::Config config;
                config.schema = documentSchema(state, rebuild);
                config.heading = QStringLiteral("Here's the ") + state.item().documentKind() +
                                 QStringLiteral(" I'd write");
                config.heroTitle = state.item().title();
                return config;
            },
        .live = true,
    };
    return card;
}

// The payload item with a saved draft entry (a document as the confirm event sends it) laid
// over its fields; the item as it is when the entry is of another proposal or the result
// cannot be read.
nlohmann::ordered_json restoreDocumentEdits(const nlohmann::ordered_json& item,
                                            const nlohmann::ordered_json& saved)
{
    return SingleProposal::restoreSavedEdits<DocumentProposalPayloadV1>(item, saved);
}

} // namespace

DescribedPayloadKind documentProposalKind()
{
    using Kind = ProposalKindDescription<DocumentProposalPayloadV1, DocumentCardState>;
    return describedPayloadKind(Kind{
        .kind = ChatPayloadKind::documentProposalV1,
        .failureSentence = QStringLiteral(
            "I planned a document but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("documentProposalUnreadable"),
        .failureColor = SingleProposal::secondaryText(),
        .read = &readTolerantRecord<DocumentProposalPayloadV1>,
        // The same proposal: the same id, or for proposals without one the same content.
        .same =
            [](const DocumentProposalPayloadV1& held, const DocumentProposalPayloadV1& read) {
                if (held.proposalId() != read.proposalId()) {
                    return false;
                }
                return !held.proposalId().isEmpty() || held.toJson() == read.toJson();
            },
        .makeState = DocumentCardState::maker(&documentCard),
        .proposed = &ProposalKindParts::jsonOf<DocumentProposalPayloadV1>,
        .edited = [](const DocumentCardState& state) { return editedDocument(state).toJson(); },
        .firstMapOnly = true,
        .restoreEdits = &restoreDocumentEdits,
    });
}
