#pragma once

#include "models/chat_payload_kind.h"
#include "models/chat_resume_event.h"
#include "models/confirm_proposal_event_v1.h"
#include "models/interrupt_payload.h"
#include "models/message.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_functions.h"
#include "widgets/proposals/batch_kind_record.h"
#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/tolerant_record.h"

#include <QString>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// The card states of one kind's items, as the controller keeps them (by value in `kindState`),
// and what a kind's card of several items keeps across redraws (`view`).
template <class Item, class State> struct ProposalKindRecord {
    std::vector<std::shared_ptr<State>> states;
    std::vector<Item> items;
    std::any view = {};
};

// What one editable proposal kind says about itself; renderProposalKind and
// composeProposalKindConfirm do the rest for every kind: read the payload's items, show the
// failure sentence when none can be read, keep one card state per item across redraws while
// the items are the same, show one ProposalItemCard per item (a column of cards 12 px apart)
// or, for a batch kind with two or more items, the keep-or-drop table, and compose the confirm
// event from the items as the user left them.
template <class Item, class State> struct ProposalKindDescription {
    ChatPayloadKind kind;

    // The first-person sentence shown when no item can be read, its object name and colour
    // (a label style, else a colour source).
    QString failureSentence;
    QString failureName;
    const LabelStyle* failureStyle = nullptr;
    StyledTextLabel::ColorSource failureColor = {};

    // One payload entry as an item; none for an entry that cannot be read (the tolerant
    // reader).
    std::function<std::optional<Item>(const nlohmann::ordered_json& entry)> read;
    // Whether a held card state still belongs to a newly read item.
    std::function<bool(const Item& held, const Item& read)> same;
    std::function<std::shared_ptr<State>(const Item&)> makeState;

    // The confirm event's entry of an item whose card is not shown, and of a shown card.
    std::function<nlohmann::ordered_json(const Item&)> proposed;
    std::function<nlohmann::ordered_json(const State&)> edited;

    // The object name of the column of several cards.
    QString columnName = {};
    // A kind that proposes one item reads only the payload's first map (its later elements are
    // ignored).
    bool firstMapOnly = false;
    // The card of one item; a ProposalItemCard unless the kind draws its own.
    std::function<QWidget*(const std::shared_ptr<State>&, QWidget* context)> card = {};
    // The card of two or more items when the kind draws them as one (else a column of cards);
    // it may keep what it needs across redraws in the record's `view`.
    std::function<QWidget*(ProposalKindRecord<Item, State>& record, QWidget* context)> several = {};

    // A batch kind shows two or more items as a keep-or-drop table; `batchItem` is what the
    // table's record holds (and the confirm event sends) of each item, `batchTable` draws the
    // table from that record and the items as read now.
    std::function<nlohmann::ordered_json(const Item&)> batchItem = {};
    std::function<QWidget*(QWidget* context, const BatchKindRecord& record,
                           const std::vector<Item>& items)>
        batchTable = {};

    // Puts a saved draft entry (an item as the confirm event sent it) back into its payload
    // item; empty for the kinds whose items carry their fields under "spec".
    PayloadRestoreFn restoreEdits = {};
};

// Pieces of a description that many kinds share.
namespace ProposalKindParts {

// Items that hold a `spec`: the same item while the spec is the same, and the spec is what the
// confirm event sends of an item whose card is not shown.
template <class Item> bool sameSpec(const Item& held, const Item& read)
{
    return held.spec.toJson() == read.spec.toJson();
}
template <class Item> nlohmann::ordered_json specOf(const Item& item)
{
    return item.spec.toJson();
}
// Records that are sent whole, the same record while its proposal id (or proposal index id) is.
template <class Item> nlohmann::ordered_json jsonOf(const Item& item)
{
    return item.toJson();
}
template <class Item> bool sameProposalId(const Item& held, const Item& read)
{
    return held.proposalId() == read.proposalId();
}
template <class Item> bool sameProposalIndexId(const Item& held, const Item& read)
{
    return held.proposalIndexId() == read.proposalIndexId();
}

} // namespace ProposalKindParts

// The description of a batch kind whose items are whole records (a map read with the tolerant
// reader) with a proposal index id and a spec: an item keeps its card state (made by
// `makeState`) while both are the same, and the confirm event and the batch table hold the spec
// (as `edited` reads it from a shown card).
template <class Item, class State>
[[nodiscard]] ProposalKindDescription<Item, State> indexedSpecKind(
    ChatPayloadKind kind, QString failureSentence, QString failureName,
    std::function<QWidget*(QWidget*, const BatchKindRecord&, const std::vector<Item>&)> batchTable,
    std::function<std::shared_ptr<State>(const Item&)> makeState,
    std::function<nlohmann::ordered_json(const State&)> edited)
{
    const auto spec = [](const Item& item) { return item.spec().toJson(); };
    return {
        .kind = kind,
        .failureSentence = std::move(failureSentence),
        .failureName = std::move(failureName),
        .failureStyle = &LabelStyles::muted,
        .read = &readTolerantMapRecord<Item>,
        .same =
            [](const Item& held, const Item& read) {
                return held.proposalIndexId() == read.proposalIndexId() &&
                       held.spec().toJson() == read.spec().toJson();
            },
        .makeState = std::move(makeState),
        .proposed = spec,
        .edited = std::move(edited),
        .batchItem = spec,
        .batchTable = std::move(batchTable),
    };
}

namespace ProposalKindDetail {

// The card of one item: the kind's own, else the shared item card.
template <class Item, class State>
QWidget* itemCard(const ProposalKindDescription<Item, State>& kind,
                  const std::shared_ptr<State>& state, QWidget* parent)
{
    if (kind.card) {
        return kind.card(state, parent);
    }
    if constexpr (std::is_base_of_v<ProposalItemState, State>) {
        return new ProposalItemCard(state, parent);
    } else {
        return nullptr;
    }
}

template <class Item, class State>
bool sameItems(const ProposalKindDescription<Item, State>& kind,
               const ProposalKindRecord<Item, State>& record, const std::vector<Item>& items)
{
    if (record.items.size() != items.size() || record.states.size() != items.size()) {
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (!kind.same(record.items[i], items[i])) {
            return false;
        }
    }
    return true;
}

} // namespace ProposalKindDetail

// The items of the message that `kind` can read, in payload order; entries it cannot read are
// skipped.
template <class Item, class State>
[[nodiscard]] std::vector<Item>
readProposalKindItems(const ProposalKindDescription<Item, State>& kind, const Message& message)
{
    std::vector<Item> items;
    if (kind.firstMapOnly) {
        const nlohmann::ordered_json* entry = firstPayloadMap(message);
        if (auto item = entry ? kind.read(*entry) : std::nullopt) {
            items.push_back(std::move(*item));
        }
        return items;
    }
    for (const nlohmann::ordered_json& entry : payloadItems(message)) {
        if (auto item = kind.read(entry)) {
            items.push_back(std::move(*item));
        }
    }
    return items;
}

// The body of an approval card of `kind`.
template <class Item, class State>
QWidget* renderProposalKind(const ProposalKindDescription<Item, State>& kind, QWidget* context,
                            const Message& message, HitlPayloadController& controller)
{
    std::vector<Item> items = readProposalKindItems(kind, message);
    if (items.empty()) {
        controller.unreadable = true;
        return proposalFailureText(context, kind.failureSentence, kind.failureName,
                                   kind.failureStyle, kind.failureColor);
    }

    if (kind.batchTable && items.size() >= 2) {
        std::vector<nlohmann::ordered_json> batch;
        for (const Item& item : items) {
            batch.push_back(kind.batchItem(item));
        }
        const BatchKindRecord& record =
            settleBatchKindRecord(controller, kind.kind, std::move(batch));
        return kind.batchTable(context, record, items);
    }

    using Record = ProposalKindRecord<Item, State>;
    auto* record = std::any_cast<Record>(&controller.kindState);
    if (!record || !ProposalKindDetail::sameItems(kind, *record, items)) {
        Record fresh;
        for (const Item& item : items) {
            fresh.states.push_back(kind.makeState(item));
        }
        fresh.items = std::move(items);
        controller.kindState = std::move(fresh);
        record = std::any_cast<Record>(&controller.kindState);
    }

    if (record->states.size() == 1) {
        return ProposalKindDetail::itemCard(kind, record->states.front(), context);
    }
    if (kind.several) {
        return kind.several(*record, context);
    }
    auto* column = new QWidget(context);
    column->setObjectName(kind.columnName);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const auto& state : record->states) {
        layout->addWidget(ProposalKindDetail::itemCard(kind, state, nullptr));
    }
    return column;
}

// "confirm-proposal-v1" with every item as the user left it (items whose card is not shown go
// as proposed); without a record of `kind` the event carries the proposal id only. A batch
// kind whose table is held answers as its table says.
template <class Item, class State>
std::shared_ptr<const ChatResumeEvent>
composeProposalKindConfirm(const ProposalKindDescription<Item, State>& kind, const Message& message,
                           HitlPayloadController& controller)
{
    if (kind.batchTable && batchKindRecord(controller, kind.kind)) {
        return composeBatchConfirmEvent(message, controller, kind.kind);
    }
    const QString proposalId = payloadProposalId(message);
    const auto* record = std::any_cast<ProposalKindRecord<Item, State>>(&controller.kindState);
    if (!record) {
        return std::make_shared<ConfirmProposalEventV1>(proposalId);
    }
    ConfirmProposalEventV1::Items items;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const auto& state = i < record->states.size() ? record->states[i] : nullptr;
        items.push_back(state && state->isMounted() ? kind.edited(*state)
                                                    : kind.proposed(record->items[i]));
    }
    return std::make_shared<ConfirmProposalEventV1>(proposalId, std::move(items));
}

// The kind as the chat's registry serves it: its body is renderProposalKind's, its confirm event
// composeProposalKindConfirm's, its cancel event the registry's default. The entry's functions
// share the one description.
template <class Item, class State>
[[nodiscard]] DescribedPayloadKind describedPayloadKind(ProposalKindDescription<Item, State> kind)
{
    const auto shared =
        std::make_shared<const ProposalKindDescription<Item, State>>(std::move(kind));
    return {
        shared->kind,
        {.render =
             [shared](QWidget* context, const Message& message, HitlPayloadController& controller) {
                 return renderProposalKind(*shared, context, message, controller);
             },
         .confirmEvent =
             [shared](QWidget*, const Message& message, HitlPayloadController& controller) {
                 return composeProposalKindConfirm(*shared, message, controller);
             },
         .cancelEvent = {},
         .restoreEdits = shared->restoreEdits}};
}

// What a kind that is approved or declined as a whole says about itself (a manuscript edit, a
// broadcast batch): how its proposal is read from the message, the failure sentence shown (and
// the controller marked unreadable) when it cannot be, and the card of the proposal. It keeps
// nothing in the controller; its answers are composed from the message alone.
template <class Item> struct WholeProposalKindDescription {
    ChatPayloadKind kind;
    QString failureSentence;
    QString failureName;
    const LabelStyle* failureStyle = nullptr;
    StyledTextLabel::ColorSource failureColor = {};
    std::function<std::optional<Item>(const Message&)> read;
    std::function<QWidget*(Item item, const Message&, QWidget* context)> card;
    // The answers; an empty cancelEvent is the registry's default.
    PayloadComposeFn confirmEvent;
    PayloadComposeFn cancelEvent = {};
};

// The body of an approval card of `kind`.
template <class Item>
QWidget* renderWholeProposalKind(const WholeProposalKindDescription<Item>& kind, QWidget* context,
                                 const Message& message, HitlPayloadController& controller)
{
    std::optional<Item> item = kind.read(message);
    if (!item) {
        controller.unreadable = true;
        return proposalFailureText(context, kind.failureSentence, kind.failureName,
                                   kind.failureStyle, kind.failureColor);
    }
    return kind.card(std::move(*item), message, context);
}

// The kind as the chat's registry serves it: its body is renderWholeProposalKind's, its answers
// the description's.
template <class Item>
[[nodiscard]] DescribedPayloadKind describedPayloadKind(WholeProposalKindDescription<Item> kind)
{
    const ChatPayloadKind payloadKind = kind.kind;
    PayloadComposeFn confirmEvent = kind.confirmEvent;
    PayloadComposeFn cancelEvent = kind.cancelEvent;
    return {payloadKind,
            {.render =
                 [kind = std::move(kind)](QWidget* context, const Message& message,
                                          HitlPayloadController& controller) {
                     return renderWholeProposalKind(kind, context, message, controller);
                 },
             .confirmEvent = std::move(confirmEvent),
             .cancelEvent = std::move(cancelEvent)}};
}
