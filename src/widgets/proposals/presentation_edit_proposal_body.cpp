#include "widgets/proposals/presentation_edit_proposal_body.h"

#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/single_proposal_support.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <nlohmann/json.hpp>

namespace {

// The card holds the text of the one position field: the slide position the change applies to
// (for a move, the position the slide goes to), from which the indexes sent are read.
//
// An add whose position is cleared (or 0) goes to the end of the deck: its index is sent as
// null. A replace, remove or move needs a slide, so there a cleared, 0 or unreadable position
// keeps the proposed index and the field says so; the change is never sent without the index
// it was proposed with.
using DeckEditCardState = ProposalCardState<PresentationEditProposalPayloadV1>;
using DeckEdit = PresentationEditProposalPayloadV1;

constexpr double kPositionFieldWidth = 140;

QString positionTextOf(std::optional<qint64> index)
{
    return index ? QString::number(*index + 1) : QString();
}

QString slideHeading(const std::optional<SlideContentSummaryV1>& summary)
{
    return summary ? summary->heading().value_or(QString()).trimmed() : QString();
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The field edits the target index (a move) rather than the slide index.
bool editsTarget(const DeckEdit& item)
{
    return item.operation() == PresentationEditOperation::reorder;
}

// A cleared position means something (an add at the end).
bool blankMeansEnd(const DeckEdit& item)
{
    return item.operation() == PresentationEditOperation::add;
}

std::optional<qint64> proposedIndex(const DeckEdit& item)
{
    return editsTarget(item) ? item.toIndex() : item.slideIndex();
}

QString proposedPositionText(const DeckEdit& item)
{
    return positionTextOf(proposedIndex(item));
}

QString positionText(const DeckEditCardState& state)
{
    return state.text(QStringLiteral("position"));
}

// The index the field gives: the proposed one until the position is typed.
std::optional<qint64> editedIndex(const DeckEditCardState& state)
{
    const DeckEdit& item = state.item();
    const QString text = positionText(state);
    if (text == proposedPositionText(item)) {
        return proposedIndex(item);
    }
    std::optional<qint64> index = parsePresentationEditPosition(text);
    if (!index && !blankMeansEnd(item)) {
        index = proposedIndex(item);
    }
    return index;
}

// The proposed item with the edited indexes.
DeckEdit editedDeckEdit(const DeckEditCardState& state)
{
    const DeckEdit& item = state.item();
    const std::optional<qint64> index = editedIndex(state);
    return DeckEdit({
        .artifactId = item.artifactId(),
        .operation = item.operation(),
        .slideIndex = editsTarget(item) ? item.slideIndex() : index,
        .toIndex = editsTarget(item) ? index : item.toIndex(),
        .after = item.after(),
        .before = item.before(),
        .proposalIndexId = item.proposalIndexId(),
        .summary = item.summary(),
        .reasoning = item.reasoning(),
    });
}

// The position field's error, by field key; empty while the typed position is used.
QHash<QString, QString> positionErrors(const DeckEditCardState& state)
{
    const DeckEdit& item = state.item();
    const QString text = positionText(state);
    if (blankMeansEnd(item) || parsePresentationEditPosition(text)) {
        return {};
    }
    const std::optional<qint64> kept = proposedIndex(item);
    if (!kept && text.trimmed().isEmpty()) {
        // Nothing typed over a proposal without a position: it goes as proposed.
        return {};
    }
    QString message = QStringLiteral("Enter a number from 1 up.");
    if (kept) {
        message += editsTarget(item)
                       ? QStringLiteral(" Until then I'll keep position %1.").arg(*kept + 1)
                       : QStringLiteral(" Until then I'll keep slide %1.").arg(*kept + 1);
    }
    return {
        {editsTarget(item) ? QStringLiteral("toIndex") : QStringLiteral("slideIndex"), message}};
}

// The title from the proposed slides' headings ("New slide", "Updated slide", ...).
QString deckEditHeroTitle(const PresentationEditProposalPayloadV1& item)
{
    const auto orDefault = [](const QString& text, const char* fallback) {
        return text.isEmpty() ? QString::fromLatin1(fallback) : text;
    };
    switch (item.operation()) {
    case PresentationEditOperation::add:
        return orDefault(slideHeading(item.after()), "New slide");
    case PresentationEditOperation::replace:
        return orDefault(slideHeading(item.after()), "Updated slide");
    case PresentationEditOperation::remove:
        return orDefault(slideHeading(item.before()), "Remove slide");
    case PresentationEditOperation::reorder:
        break;
    }
    return orDefault(slideHeading(item.before()), "Move slide");
}

// "Replacing slide 1 with new content.", "Moving slide 5 to position 2.", ...
QString deckEditChangeSentence(const PresentationEditProposalPayloadV1& item,
                               std::optional<qint64> slideIndex, std::optional<qint64> toIndex)
{
    const QString after = slideHeading(item.after());
    const QString before = slideHeading(item.before());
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

// The two field blocks; every typed key changes the state and then calls `rebuild`, so the
// sentence and the error follow the position.
QList<ProposalFieldSchema> deckEditSchema(DeckEditCardState& state,
                                          const std::function<void()>& rebuild)
{
    using namespace SingleProposal;
    const DeckEdit& item = state.item();
    const DeckEdit edited = editedDeckEdit(state);
    QList<ProposalFieldSchema> schema;
    schema.append({QStringLiteral("change"), QStringLiteral("What's changing"), QString(),
                   [sentence = deckEditChangeSentence(item, edited.slideIndex(), edited.toIndex())](
                       QWidget*) -> QWidget* {
                       return plainText(sentence, primaryText(),
                                        QStringLiteral("presentationEditChange"));
                   }});
    QString key = QStringLiteral("slideIndex");
    QString label = QStringLiteral("Slide position");
    QString description;
    QString hint = QStringLiteral("Slide number");
    if (blankMeansEnd(item)) {
        label = QStringLiteral("Position");
        description = QStringLiteral("Leave blank to add it at the end of the deck.");
        hint = QStringLiteral("End of deck");
    } else if (editsTarget(item)) {
        key = QStringLiteral("toIndex");
        label = QStringLiteral("Move to position");
    }
    const std::weak_ptr<ProposalFieldsState> weak = state.weak_from_this();
    schema.append({key, label, description,
                   [weak, rebuild, text = positionText(state), hint, label](QWidget*) -> QWidget* {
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
                                            const auto held = weak.lock();
                                            if (!held) {
                                                return;
                                            }
                                            held->setText(QStringLiteral("position"), typed);
                                            if (const auto run = rebuild) {
                                                run();
                                            }
                                        });
                       return startAligned(field);
                   }});
    return schema;
}

const ProposalCardDescription<DeckEdit>& deckEditCard()
{
    static const ProposalCardDescription<DeckEdit> card{
        .cardName = QStringLiteral("PresentationEditProposalCard"),
        .texts = {{{.key = QStringLiteral("position")}, &proposedPositionText}},
        .config =
            [](DeckEditCardState& state, const std::function<void()>& rebuild, QWidget*) {
                InteractiveProposalCard::Config config;
                config.schema = deckEditSchema(state, rebuild);
                config.heading = QStringLiteral("Here's the change I'm proposing");
                config.heroTitle = deckEditHeroTitle(state.item());
                config.fieldErrors = positionErrors(state);
                return config;
            },
        .live = true,
    };
    return card;
}

// The payload item with a saved draft entry (the edit as the confirm event sends it: the deck,
// the operation and the two positions) laid over its fields. The item as it is when the entry
// is of another deck or operation or the result cannot be read.
nlohmann::ordered_json restorePresentationEditEdits(const nlohmann::ordered_json& item,
                                                    const nlohmann::ordered_json& saved)
{
    const auto proposed = readTolerantRecord<PresentationEditProposalPayloadV1>(item);
    if (!proposed || !saved.is_object()) {
        return item;
    }
    const auto sameText = [&saved](const char* key, const QString& text) {
        const auto value = saved.find(key);
        return value != saved.end() && value->is_string() &&
               QString::fromStdString(value->get<std::string>()) == text;
    };
    if (!sameText("artifactId", proposed->artifactId()) ||
        !sameText("operation", wireString(proposed->operation()))) {
        return item;
    }
    nlohmann::ordered_json restored = withSavedFields(item, saved);
    return readTolerantRecord<PresentationEditProposalPayloadV1>(restored) ? restored : item;
}

} // namespace

DescribedPayloadKind presentationEditProposalKind()
{
    using Kind = ProposalKindDescription<PresentationEditProposalPayloadV1, DeckEditCardState>;
    return describedPayloadKind(Kind{
        .kind = ChatPayloadKind::presentationEditProposalV1,
        .failureSentence =
            QStringLiteral("I drafted a change to the deck but couldn't load its details here. "
                           "Please try again."),
        .failureName = QStringLiteral("presentationEditProposalUnreadable"),
        .failureColor = SingleProposal::secondaryText(),
        .read = &readTolerantRecord<PresentationEditProposalPayloadV1>,
        .same = &ProposalKindParts::sameProposalIndexId<PresentationEditProposalPayloadV1>,
        .makeState = DeckEditCardState::maker(&deckEditCard),
        .proposed = &ProposalKindParts::jsonOf<PresentationEditProposalPayloadV1>,
        .edited = [](const DeckEditCardState& state) { return editedDeckEdit(state).toJson(); },
        .firstMapOnly = true,
        .restoreEdits = &restorePresentationEditEdits,
    });
}

std::optional<qint64> parsePresentationEditPosition(const QString& text)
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
