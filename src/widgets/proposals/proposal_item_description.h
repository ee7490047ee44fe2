#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/proposal_field_schema.h"
#include "widgets/proposals/proposal_text_field.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One text field of an item's card: the block's key, its label and the line of explanation
// under it while editing, the field's hint, options and the name assistive technology reads
// (the label when empty).
struct ProposalTextFieldDescription {
    QString key;
    QString label;
    QString description = {};
    QString hint = {};
    ProposalTextFieldOptions options = {};
    QString accessibleName = {};
};

// The state of a card whose edits are the texts of its fields, kept by key from the first
// draw to the last, whatever the card draws in between. Interface thread only.
class ProposalFieldsState : public ProposalItemState,
                            public std::enable_shared_from_this<ProposalFieldsState> {
public:
    ProposalFieldsState(QList<ProposalTextFieldDescription> fields, QStringList texts);

    // The text of the field `key` as the user left it (as proposed until edited); empty for a
    // key the card does not describe.
    [[nodiscard]] QString text(const QString& key) const;
    [[nodiscard]] QString trimmed(const QString& key) const { return text(key).trimmed(); }
    void setText(const QString& key, const QString& text);

    // The trimmed text of `key` while not editing (the card's large title); empty while editing.
    [[nodiscard]] QString heroTitle(const QString& key) const
    {
        return isEditing() ? QString() : trimmed(key);
    }
    // What the agent heard, shown while editing; empty otherwise.
    [[nodiscard]] QString heardWhileEditing(const std::optional<QString>& reasoning) const
    {
        return isEditing() ? reasoning.value_or(QString()) : QString();
    }

    // The field of `key`, showing its text and writing each edit back here while this state
    // is held.
    [[nodiscard]] ProposalTextField* textField(const QString& key);
    // The block of `key`: its label, its explanation and its field.
    [[nodiscard]] ProposalFieldSchema textBlock(const QString& key);
    // While editing, the block of `key`; otherwise its label over its text as a read-only
    // value.
    [[nodiscard]] ProposalFieldSchema editableBlock(const QString& key);

private:
    [[nodiscard]] qsizetype indexOf(const QString& key) const;

    QList<ProposalTextFieldDescription> m_fields;
    QStringList m_texts;
};

template <class Item> class ProposalCardState;

// What a kind says about the card of one of its items: the card's object name, its text
// fields with the text each starts from, and how the card is drawn from the state. The
// description outlives every state made from it (a kind keeps it in a function's static).
template <class Item> struct ProposalCardDescription {
    struct Text {
        ProposalTextFieldDescription field;
        std::function<QString(const Item&)> proposed;
    };

    QString cardName;
    QList<Text> texts;
    // The card's content as the state holds it now; `rebuild` draws it again (after a pick),
    // `editToggle` is the card's edit toggle, whose ownership passes to the config.
    std::function<InteractiveProposalCard::Config(
        ProposalCardState<Item>& state, const std::function<void()>& rebuild, QWidget* editToggle)>
        config;
    // A card whose every control is live at once: no edit toggle (`editToggle` is null), and a
    // rebuild keeps the focus on the control of the same accessible name (a typed key, a
    // segment).
    bool live = false;
    // A card with an edit toggle whose rebuilds keep the focus as a live card's do.
    bool focusByName = false;
};

// An item's card state made from its kind's card description: the item (with the user's picks
// applied) and the texts of its fields.
template <class Item> class ProposalCardState final : public ProposalFieldsState {
public:
    ProposalCardState(const ProposalCardDescription<Item>& description, Item item)
        : ProposalFieldsState(fieldsOf(description), textsOf(description, item))
        , m_description(description)
        , m_item(std::move(item))
    {
    }

    [[nodiscard]] const Item& item() const { return m_item; }

    // A control's pick callback: `change(item, value)` while this state is held, then
    // `rebuild`.
    template <class Value, class Change>
    [[nodiscard]] std::function<void(Value)> pick(std::function<void()> rebuild, Change change)
    {
        const std::weak_ptr<ProposalFieldsState> weak = weak_from_this();
        return ProposalCardSupport::changeThenRebuild<Value>(
            weak, std::move(rebuild), [change](ProposalFieldsState& state, Value value) {
                change(static_cast<ProposalCardState&>(state).m_item, value);
            });
    }

    [[nodiscard]] QString cardName() const override { return m_description.cardName; }
    [[nodiscard]] bool hasEditToggle() const override { return !m_description.live; }
    [[nodiscard]] bool keepsFocusByName() const override
    {
        return m_description.live || m_description.focusByName;
    }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override
    {
        return m_description.config(*this, rebuild, editToggle);
    }

    // The states a kind's description makes, one per item read.
    [[nodiscard]] static std::function<std::shared_ptr<ProposalCardState>(const Item&)>
    maker(const ProposalCardDescription<Item>& (*description)())
    {
        return [description](const Item& item) {
            return std::make_shared<ProposalCardState>(description(), item);
        };
    }

private:
    static QList<ProposalTextFieldDescription> fieldsOf(const ProposalCardDescription<Item>& d)
    {
        QList<ProposalTextFieldDescription> fields;
        for (const auto& text : d.texts) {
            fields.append(text.field);
        }
        return fields;
    }
    static QStringList textsOf(const ProposalCardDescription<Item>& d, const Item& item)
    {
        QStringList texts;
        for (const auto& text : d.texts) {
            texts.append(text.proposed(item));
        }
        return texts;
    }

    const ProposalCardDescription<Item>& m_description;
    Item m_item;
};

// The open questions of a proposal (each ambiguity's question) as the section after its fields;
// null without any.
template <class Ambiguities>
[[nodiscard]] QWidget* clarifySectionFor(const Ambiguities& ambiguities)
{
    QStringList questions;
    for (const auto& ambiguity : ambiguities) {
        questions.append(ambiguity.question());
    }
    return clarifySection(questions);
}
