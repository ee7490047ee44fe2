#include "widgets/proposals/widget_proposal_body.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/proposals/widget_proposal_card.h"
#include "widgets/proposals/widget_proposal_card_state.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const char* const kWidgetProposalBodyUnreadableText =
    "I drafted a widget but the payload looks empty \u2014 sorry, please try again.";

std::optional<QString> widgetProposalBodyTextAt(const nlohmann::ordered_json& entry,
                                                const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

bool sameCards(const WidgetProposalControllerState& record,
               const std::vector<WidgetProposalEnvelope>& envelopes)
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
    try {
        envelope.spec = WidgetSpec::fromJson(*spec);
    } catch (const JsonReadError&) {
        return std::nullopt;
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
    envelope.disposition =
        widgetProposalDispositionFromWire(widgetProposalBodyTextAt(entry, "disposition"));
    envelope.existingWidgetName = widgetProposalBodyTextAt(entry, "existingWidgetName");
    envelope.headline = widgetProposalBodyTextAt(entry, "headline");
    return envelope;
}

QWidget* renderWidgetProposalBody(QWidget* context, const Message& message,
                                  HitlPayloadController& controller)
{
    std::vector<WidgetProposalEnvelope> envelopes;
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (auto envelope = parseWidgetProposalEnvelope(entry)) {
            envelopes.push_back(std::move(*envelope));
        }
    }
    if (envelopes.empty()) {
        controller.unreadable = true;
        auto* text = new StyledTextLabel(QString::fromUtf8(kWidgetProposalBodyUnreadableText),
                                         AppTheme::bodyMedium, LabelStyles::muted, context);
        text->setObjectName(QStringLiteral("widgetProposalUnreadable"));
        text->setAccessibleName(text->text());
        return text;
    }

    auto* record = std::any_cast<WidgetProposalControllerState>(&controller.kindState);
    if (!record || !sameCards(*record, envelopes)) {
        WidgetProposalControllerState fresh;
        for (const WidgetProposalEnvelope& envelope : envelopes) {
            fresh.states.push_back(std::make_shared<WidgetProposalCardState>(
                envelope.spec, envelope.disposition, envelope.headline,
                envelope.existingWidgetName));
        }
        fresh.envelopes = std::move(envelopes);
        controller.kindState = std::move(fresh);
        record = std::any_cast<WidgetProposalControllerState>(&controller.kindState);
    }

    if (record->states.size() == 1) {
        return new WidgetProposalCard(record->states.front(), context);
    }
    auto* column = new QWidget(context);
    column->setObjectName(QStringLiteral("widgetProposalColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const auto& state : record->states) {
        layout->addWidget(new WidgetProposalCard(state));
    }
    return column;
}

std::shared_ptr<const ChatResumeEvent>
composeWidgetProposalConfirmEvent(QWidget*, const Message& message,
                                  HitlPayloadController& controller)
{
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<WidgetProposalControllerState>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->envelopes.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        const WidgetSpec spec =
            state && state->isMounted() ? state->composeEditedSpec() : record->envelopes[i].spec;
        items.push_back(spec.toJson());
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}
