#pragma once

#include "widgets/proposals/interactive_proposal_card.h"

#include "widgets/proposals/single_proposal_mounts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// The widget of a single proposal's card (document, video, story project, presentation and
// presentation edit): it shows one InteractiveProposalCard and replaces it whenever the card's
// state changes. The replaced card may be the one whose control is running the change (a
// segment, a switch, a typed key), so it is taken out of the tree at once and deleted after
// that input event. A control that had the keyboard focus hands it to its counterpart in the
// new card (the same accessible name), a text field with its cursor in place.
class SingleProposalCardFrame : public QWidget {
    Q_OBJECT
public:
    explicit SingleProposalCardFrame(QWidget* parent = nullptr);

    // The card shown now; replaced by every showCard().
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

protected:
    void showCard(InteractiveProposalCard::Config config);
    // Deletes the card now; a kind's destructor calls it first, while the state the fields
    // write to is still held.
    void dropCard();

private:
    QPointer<InteractiveProposalCard> m_card;
};

// The card of a single proposal whose card state says everything it shows (document, video,
// deck, deck edit): `config` builds the card's content from the state as it is now, with a
// callback that draws the card again after a choice. While the card exists the state counts as
// mounted and the confirm event reads the choices from it.
class SingleProposalCard final : public SingleProposalCardFrame {
    Q_OBJECT
public:
    using Config = std::function<InteractiveProposalCard::Config(std::function<void()> rebuild)>;

    SingleProposalCard(std::shared_ptr<SingleProposalMounts> state, const QString& objectName,
                       Config config, QWidget* parent = nullptr);
    ~SingleProposalCard() override;

    // Builds the card again from the state.
    void rebuild();

private:
    std::shared_ptr<SingleProposalMounts> m_state;
    Config m_config;
};

// The SingleProposalCard of `state`, named `objectName`: its fields are `state.buildSchema()`
// and `describe(state, config)` sets the rest (the heading, the hero title, ...).
template <class State>
SingleProposalCard*
singleProposalCard(std::shared_ptr<State> state, const QString& objectName,
                   std::function<void(State&, InteractiveProposalCard::Config&)> describe,
                   QWidget* parent)
{
    State* shown = state.get();
    return new SingleProposalCard(
        std::move(state), objectName,
        [shown, describe = std::move(describe)](std::function<void()> rebuild) {
            InteractiveProposalCard::Config config;
            config.schema = shown->buildSchema(std::move(rebuild));
            describe(*shown, config);
            return config;
        },
        parent);
}
