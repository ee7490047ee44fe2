#include "widgets/proposals/document_proposal_card_state.h"

#include "theme/ui/elegant/segmented_control.h"
#include "widgets/proposals/single_proposal_support.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_text_field.h"

#include <cmath>

namespace {

const QList<qint64> kPresetWords{400, 900, 1500, 3000};

} // namespace

DocumentProposalCardState::DocumentProposalCardState(DocumentProposalPayloadV1 payload)
    : m_edited(std::move(payload))
    , m_title(m_edited.title())
{
}

void DocumentProposalCardState::pickQuality(const QString& quality)
{
    m_edited = m_edited.copyWith({.quality = quality});
}

void DocumentProposalCardState::pickRegister(const QString& writingRegister)
{
    m_edited = m_edited.copyWith({.writingRegister = writingRegister});
}

void DocumentProposalCardState::pickTargetWords(qint64 words)
{
    m_edited = m_edited.copyWith({.targetWords = words});
}

DocumentProposalPayloadV1 DocumentProposalCardState::composeEdited() const
{
    const QString title = m_title.trimmed();
    return m_edited.copyWith({.title = title.isEmpty() ? m_edited.title() : title});
}

QString DocumentProposalCardState::heading() const
{
    return QStringLiteral("Here's the ") + m_edited.documentKind() + QStringLiteral(" I'd write");
}

QString DocumentProposalCardState::lengthHint(qint64 words) const
{
    const bool spoken = m_edited.documentKind().toLower().contains(QStringLiteral("script"));
    const double minutes = double(words) / (spoken ? 150.0 : 250.0);
    const QString time = minutes < 1 ? QStringLiteral("under a minute")
                                     : QStringLiteral("~%1 min").arg(qint64(std::round(minutes)));
    return QStringLiteral("%1 words \u00B7 %2 %3")
        .arg(words)
        .arg(time, spoken ? QStringLiteral("spoken") : QStringLiteral("to read"));
}

QString DocumentProposalCardState::qualityDescription(const QString& quality)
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

QString DocumentProposalCardState::registerDescription(const QString& writingRegister)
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

QList<ProposalFieldSchema> DocumentProposalCardState::buildSchema(std::function<void()> rebuild)
{
    const std::weak_ptr<DocumentProposalCardState> weak = weak_from_this();
    // A choice changes the state, then rebuilds the card (which replaces the control).
    const auto then = [weak, rebuild](auto change) {
        return ProposalCardSupport::changeThenRebuild<const QVariant&>(weak, rebuild, change);
    };
    using namespace SingleProposal;
    QList<ProposalFieldSchema> schema;
    schema.append({QStringLiteral("brief"), QStringLiteral("What it covers"),
                   QStringLiteral("My reading of what you asked for. Nothing has been written yet "
                                  "\u2014 if this is off, decline and tell me."),
                   [brief = m_edited.brief()](QWidget*) -> QWidget* {
                       return plainText(brief, secondaryText(), QStringLiteral("documentBrief"));
                   }});
    schema.append({QStringLiteral("title"), QStringLiteral("Title"), QString(),
                   [weak, title = m_title](QWidget*) -> QWidget* {
                       return ProposalCardSupport::boundField(
                           weak, title, QString(), {}, &DocumentProposalCardState::setTitleText,
                           QStringLiteral("Title"));
                   }});
    schema.append(segmentField(QStringLiteral("quality"), QStringLiteral("Quality"),
                               qualityDescription(m_edited.quality()), qualitySegments(),
                               m_edited.quality(),
                               then([](DocumentProposalCardState& s, const QVariant& v) {
                                   s.pickQuality(v.toString());
                               })));
    schema.append(segmentField(QStringLiteral("register"), QStringLiteral("Writing"),
                               registerDescription(m_edited.writingRegister()), writingSegments(),
                               m_edited.writingRegister(),
                               then([](DocumentProposalCardState& s, const QVariant& v) {
                                   s.pickRegister(v.toString());
                               })));
    const auto pickWords = then(
        [](DocumentProposalCardState& s, const QVariant& v) { s.pickTargetWords(v.toLongLong()); });
    schema.append({QStringLiteral("targetWords"), QStringLiteral("Length"),
                   lengthHint(m_edited.targetWords()),
                   [current = m_edited.targetWords(), pickWords](QWidget*) -> QWidget* {
                       return lengthControl(kPresetWords, current, QStringLiteral("%1"),
                                            QStringLiteral("%1 words"), pickWords);
                   }});
    return schema;
}
