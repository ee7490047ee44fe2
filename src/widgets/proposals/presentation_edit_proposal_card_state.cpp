#include "widgets/proposals/presentation_edit_proposal_card_state.h"

#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/single_proposal_support.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

constexpr double kPositionFieldWidth = 140;

QString positionTextOf(std::optional<qint64> index)
{
    return index ? QString::number(*index + 1) : QString();
}

QString heading(const std::optional<SlideContentSummaryV1>& summary)
{
    return summary ? summary->heading().value_or(QString()).trimmed() : QString();
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

PresentationEditProposalCardState::PresentationEditProposalCardState(
    PresentationEditProposalPayloadV1 item)
    : m_item(std::move(item))
    , m_slideIndex(m_item.slideIndex())
    , m_toIndex(m_item.toIndex())
    , m_positionText(positionTextOf(editsTarget() ? m_toIndex : m_slideIndex))
{
}

bool PresentationEditProposalCardState::editsTarget() const
{
    return m_item.operation() == PresentationEditOperation::reorder;
}

bool PresentationEditProposalCardState::blankMeansEnd() const
{
    return m_item.operation() == PresentationEditOperation::add;
}

std::optional<qint64> PresentationEditProposalCardState::proposedIndex() const
{
    return editsTarget() ? m_item.toIndex() : m_item.slideIndex();
}

void PresentationEditProposalCardState::setPositionText(const QString& text)
{
    m_positionText = text;
    std::optional<qint64> index = parsePosition(text);
    if (!index && !blankMeansEnd()) {
        index = proposedIndex();
    }
    (editsTarget() ? m_toIndex : m_slideIndex) = index;
}

PresentationEditProposalPayloadV1 PresentationEditProposalCardState::composeEditedSpec() const
{
    return PresentationEditProposalPayloadV1({
        .artifactId = m_item.artifactId(),
        .operation = m_item.operation(),
        .slideIndex = m_slideIndex,
        .toIndex = m_toIndex,
        .after = m_item.after(),
        .before = m_item.before(),
        .proposalIndexId = m_item.proposalIndexId(),
        .summary = m_item.summary(),
        .reasoning = m_item.reasoning(),
    });
}

QHash<QString, QString> PresentationEditProposalCardState::fieldErrors() const
{
    if (blankMeansEnd() || parsePosition(m_positionText)) {
        return {};
    }
    const std::optional<qint64> kept = proposedIndex();
    if (!kept && m_positionText.trimmed().isEmpty()) {
        // Nothing typed over a proposal without a position: it goes as proposed.
        return {};
    }
    QString message = QStringLiteral("Enter a number from 1 up.");
    if (kept) {
        message += editsTarget()
                       ? QStringLiteral(" Until then I'll keep position %1.").arg(*kept + 1)
                       : QStringLiteral(" Until then I'll keep slide %1.").arg(*kept + 1);
    }
    return {{editsTarget() ? QStringLiteral("toIndex") : QStringLiteral("slideIndex"), message}};
}

std::optional<qint64> PresentationEditProposalCardState::parsePosition(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    if (!ok || number < 1) {
        return std::nullopt;
    }
    return number - 1;
}

QString PresentationEditProposalCardState::heroTitle(const PresentationEditProposalPayloadV1& item)
{
    const auto orDefault = [](const QString& text, const char* fallback) {
        return text.isEmpty() ? QString::fromLatin1(fallback) : text;
    };
    switch (item.operation()) {
    case PresentationEditOperation::add:
        return orDefault(heading(item.after()), "New slide");
    case PresentationEditOperation::replace:
        return orDefault(heading(item.after()), "Updated slide");
    case PresentationEditOperation::remove:
        return orDefault(heading(item.before()), "Remove slide");
    case PresentationEditOperation::reorder:
        break;
    }
    return orDefault(heading(item.before()), "Move slide");
}

QString
PresentationEditProposalCardState::changeDescription(const PresentationEditProposalPayloadV1& item,
                                                     std::optional<qint64> slideIndex,
                                                     std::optional<qint64> toIndex)
{
    const QString after = heading(item.after());
    const QString before = heading(item.before());
    const QString place = slideIndex ? QStringLiteral("at position %1").arg(*slideIndex + 1)
                                     : QStringLiteral("at the end");
    const QString slide =
        slideIndex ? QStringLiteral("slide %1").arg(*slideIndex + 1) : QStringLiteral("the slide");
    const QString name =
        before.isEmpty() ? QString() : QStringLiteral(" (") + quoted(before) + QLatin1Char(')');
    const QString content = after.isEmpty() ? QStringLiteral("new content") : quoted(after);
    switch (item.operation()) {
    case PresentationEditOperation::add:
        if (!after.isEmpty()) {
            return QStringLiteral("Adding a slide: ") + quoted(after) + QLatin1Char(' ') + place +
                   QLatin1Char('.');
        }
        return QStringLiteral("Adding a new slide ") + place + QLatin1Char('.');
    case PresentationEditOperation::replace:
        return QStringLiteral("Replacing ") + slide + name + QStringLiteral(" with ") + content +
               QLatin1Char('.');
    case PresentationEditOperation::remove:
        return QStringLiteral("Removing ") + slide + name + QLatin1Char('.');
    case PresentationEditOperation::reorder:
        break;
    }
    return QStringLiteral("Moving ") + slide + name +
           (toIndex ? QStringLiteral(" to position %1").arg(*toIndex + 1) : QString()) +
           QLatin1Char('.');
}

QList<ProposalFieldSchema>
PresentationEditProposalCardState::buildSchema(std::function<void()> rebuild)
{
    using namespace SingleProposal;
    const std::weak_ptr<PresentationEditProposalCardState> weak = weak_from_this();
    QList<ProposalFieldSchema> schema;
    schema.append(
        {QStringLiteral("change"), QStringLiteral("What's changing"), QString(),
         [sentence = changeDescription(m_item, m_slideIndex, m_toIndex)](QWidget*) -> QWidget* {
             return plainText(sentence, primaryText(), QStringLiteral("presentationEditChange"));
         }});
    QString key = QStringLiteral("slideIndex");
    QString label = QStringLiteral("Slide position");
    QString description;
    QString hint = QStringLiteral("Slide number");
    if (blankMeansEnd()) {
        label = QStringLiteral("Position");
        description = QStringLiteral("Leave blank to add it at the end of the deck.");
        hint = QStringLiteral("End of deck");
    } else if (editsTarget()) {
        key = QStringLiteral("toIndex");
        label = QStringLiteral("Move to position");
    }
    schema.append({key, label, description,
                   [weak, rebuild, text = m_positionText, hint, label](QWidget*) -> QWidget* {
                       auto* field = new ProposalTextField(
                           text, hint, {.numeric = true, .width = kPositionFieldWidth});
                       auto* line = qobject_cast<QLineEdit*>(field->editor());
                       if (line) {
                           line->setValidator(new QRegularExpressionValidator(
                               QRegularExpression(QStringLiteral("[0-9]*")), line));
                       }
                       field->editor()->setAccessibleName(label);
                       QObject::connect(field, &ProposalTextField::textEdited, field,
                                        [weak, rebuild](const QString& typed) {
                                            const auto state = weak.lock();
                                            if (!state) {
                                                return;
                                            }
                                            state->setPositionText(typed);
                                            if (const auto run = rebuild) {
                                                run();
                                            }
                                        });
                       return startAligned(field);
                   }});
    return schema;
}
