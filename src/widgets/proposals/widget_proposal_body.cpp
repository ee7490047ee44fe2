#include "widgets/proposals/widget_proposal_body.h"

#include "theme/control_styles.h"
#include "utils/json_read.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/widget_proposal_card_state.h"

#include <nlohmann/json.hpp>

std::optional<WidgetProposalEnvelope>
parseWidgetProposalEnvelope(const nlohmann::ordered_json& entry)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto spec = entry.find("spec");
    if (spec == entry.end() || !spec->is_object()) {
        return std::nullopt;
    }
    WidgetProposalEnvelope envelope;
    const auto read = readTolerantRecord<WidgetSpec>(*spec);
    if (!read) {
        return std::nullopt;
    }
    envelope.spec = *read;
    envelope.disposition =
        widgetProposalDispositionFromWire(JsonRead::lenientText(entry, "disposition"));
    envelope.existingWidgetName = JsonRead::lenientText(entry, "existingWidgetName");
    envelope.headline = JsonRead::lenientText(entry, "headline");
    return envelope;
}

namespace {

const ProposalKindDescription<WidgetProposalEnvelope, WidgetProposalCardState>& widgetKind()
{
    static const ProposalKindDescription<WidgetProposalEnvelope, WidgetProposalCardState> kind{
        .kind = ChatPayloadKind::widgetProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a widget but the payload looks empty \u2014 sorry, please try again."),
        .failureName = QStringLiteral("widgetProposalUnreadable"),
        .failureStyle = &LabelStyles::muted,
        .read = &parseWidgetProposalEnvelope,
        .same = &ProposalKindParts::sameSpec<WidgetProposalEnvelope>,
        .makeState =
            [](const WidgetProposalEnvelope& envelope) {
                return std::make_shared<WidgetProposalCardState>(
                    envelope.spec, envelope.disposition, envelope.headline,
                    envelope.existingWidgetName);
            },
        .proposed = &ProposalKindParts::specOf<WidgetProposalEnvelope>,
        .edited = &ProposalKindParts::editedSpecOf<WidgetProposalCardState>,
        .columnName = QStringLiteral("widgetProposalColumn"),
    };
    return kind;
}

} // namespace

QWidget* renderWidgetProposalBody(QWidget* context, const Message& message,
                                  HitlPayloadController& controller)
{
    return renderProposalKind(widgetKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeWidgetProposalConfirmEvent(QWidget*, const Message& message,
                                  HitlPayloadController& controller)
{
    return composeProposalKindConfirm(widgetKind(), message, controller);
}
