#pragma once

#include "models/chat_payload_kind.h"
#include "models/chat_resume_event.h"
#include "models/message.h"
#include "proposal_test_support.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_functions.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/batch_table_row.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_card_host.h"

#include <QApplication>
#include <QLabel>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>

// A shown window that a kind's body renders into, so clicks and typing reach its controls, and
// the texts of the events its composers build.
namespace ProposalTest {

struct BodyHost {
    explicit BodyHost(PayloadRenderFn renderFn, QSize windowSize = {560, 900})
        : render(std::move(renderFn))
        , size(windowSize)
    {
    }

    PayloadRenderFn render;
    QSize size;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QVBoxLayout* layout = new QVBoxLayout(window.get());
    QWidget* body = nullptr;

    QWidget* show(const Message& message, HitlPayloadController& controller)
    {
        delete body;
        controller.unreadable = false;
        body = render(window.get(), message, controller);
        layout->addWidget(body);
        window->resize(size);
        window->show();
        return body;
    }
    // Shown, and settled: cards it replaced are gone after the event that replaced them.
    QWidget* showSettled(const Message& message, HitlPayloadController& controller)
    {
        show(message, controller);
        QApplication::processEvents();
        return body;
    }
    void clear()
    {
        delete body;
        body = nullptr;
    }
    // The first proposal card of the body (the body itself for one item).
    [[nodiscard]] InteractiveProposalCard* card(int index = 0) const
    {
        if (auto* host = qobject_cast<ProposalCardHost*>(body)) {
            return index == 0 ? host->proposalCard() : nullptr;
        }
        const auto hosts =
            body ? body->findChildren<ProposalCardHost*>() : QList<ProposalCardHost*>();
        return index < hosts.size() ? hosts.at(index)->proposalCard() : nullptr;
    }
    [[nodiscard]] BatchProposalTable* table() const
    {
        return qobject_cast<BatchProposalTable*>(body);
    }
};

// The body itself when it is one item card, else its first item card; none without one.
inline ProposalItemCard* itemCard(QWidget* root)
{
    if (auto* card = qobject_cast<ProposalItemCard*>(root)) {
        return card;
    }
    return root->findChild<ProposalItemCard*>();
}

// The proposal card that the body's first item card shows.
inline InteractiveProposalCard* shownItemCard(QWidget* root)
{
    ProposalItemCard* card = itemCard(root);
    return card ? card->proposalCard() : nullptr;
}

// Appends the text of `child` when it is a styled, clamped or plain label.
inline void appendShownText(QStringList& texts, const QWidget* child)
{
    if (const auto* styled = qobject_cast<const StyledTextLabel*>(child)) {
        texts.append(styled->text());
    } else if (const auto* clamped = qobject_cast<const ClampedTextLabel*>(child)) {
        texts.append(clamped->text());
    } else if (const auto* label = qobject_cast<const QLabel*>(child)) {
        texts.append(label->text());
    }
}

// Every text shown under `root` (styled, clamped and plain labels), in creation order.
inline QStringList shownTexts(const QWidget* root)
{
    QStringList texts;
    if (!root) {
        return texts;
    }
    for (const QWidget* child : root->findChildren<const QWidget*>()) {
        appendShownText(texts, child);
    }
    return texts;
}

// The texts shown in the field block of `key`, or "<no block>".
inline QStringList blockTexts(const InteractiveProposalCard* card, const QString& key)
{
    QWidget* block = card ? card->fieldBlock(key) : nullptr;
    if (!block) {
        return {QStringLiteral("<no block>")};
    }
    QStringList texts;
    for (const QWidget* child : block->findChildren<const QWidget*>()) {
        const QString name = child->objectName();
        if (name == QLatin1String("proposalFieldLabel") ||
            name == QLatin1String("proposalFieldDescription")) {
            continue;
        }
        appendShownText(texts, child);
    }
    return texts;
}

// The compact JSON text of a value, for comparing values.
inline QString jsonText(const nlohmann::ordered_json& json)
{
    return QString::fromStdString(json.dump());
}

// The entry the chat's registry serves for the kind of that wire name; none for an unknown name.
inline const PayloadKindEntry* registeredEntry(const QString& wire)
{
    registerDefaultPayloadKinds();
    const std::optional<ChatPayloadKind> kind = chatPayloadKindFromWire(wire);
    return kind ? PayloadKindRegistry::instance().entry(*kind) : nullptr;
}

// How a kind's body is shown: the window's size, the message's interrupt id (an empty one makes
// the message's id the proposal id), and whether it is drawn at once, settled after the draw.
struct ShownWindow {
    QSize size{560, 900};
    QString interruptId = QStringLiteral("int-1");
    bool drawn = true;
    bool settled = false;
};

// A kind's body for a payload, shown in a window, with the events it composes.
struct ShownKind {
    ShownKind(const PayloadKindEntry& kindEntry, const nlohmann::ordered_json& payload,
              const ShownWindow& window = {})
        : ShownKind(kindEntry, interruptMessage(payload, window.interruptId), window)
    {
    }
    // The body of a message built by the test (its ids and conversation as it has them; the
    // window's interrupt id is not used).
    ShownKind(const PayloadKindEntry& kindEntry, Message shownMessage,
              const ShownWindow& window = {})
        : entry(kindEntry)
        , message(std::move(shownMessage))
        , host(entry.render, window.size)
    {
        if (window.drawn) {
            draw(window.settled);
        }
    }
    // Draws the body (again: the interrupt card redraws it for a note or a notification).
    QWidget* draw(bool settled = false)
    {
        return settled ? host.showSettled(message, controller) : host.show(message, controller);
    }
    [[nodiscard]] QWidget* body() const { return host.body; }
    [[nodiscard]] InteractiveProposalCard* card() const { return host.card(); }
    [[nodiscard]] QString event()
    {
        return eventJson(entry.confirmEvent(nullptr, message, controller));
    }
    [[nodiscard]] QString cancel()
    {
        return eventJson(entry.cancelEvent(nullptr, message, controller));
    }
    // The items the confirm event sends, and the first of them.
    [[nodiscard]] nlohmann::ordered_json sent()
    {
        return entry.confirmEvent(nullptr, message, controller)->toJson()["editedPayload"];
    }
    [[nodiscard]] nlohmann::ordered_json sentItem() { return sent()[0]; }

    PayloadKindEntry entry;
    Message message;
    HitlPayloadController controller;
    BodyHost host;
};

} // namespace ProposalTest
