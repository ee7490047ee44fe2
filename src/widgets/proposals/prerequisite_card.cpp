#include "widgets/proposals/prerequisite_card.h"

#include "services/rest/connections/oauth_connect_launcher.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "widgets/proposals/prerequisite_card_parts.h"
#include "widgets/proposals/prerequisite_connect_state.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QApplication>
#include <QVBoxLayout>

PrerequisiteCard::PrerequisiteCard(const QString& objectName, const QString& frameName,
                                   std::shared_ptr<PrerequisiteCardState> state,
                                   PrerequisiteConnectState* connectState, QWidget* parent)
    : QWidget(parent)
    , m_frameName(frameName)
    , m_state(std::move(state))
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state->attach();
    if (connectState) {
        connect(connectState, &PrerequisiteConnectState::changed, this, &PrerequisiteCard::rebuild);
    }
}

PrerequisiteCard::~PrerequisiteCard()
{
    // The fields go first, while the state they write to is still held.
    delete m_card.data();
    m_state->detach();
}

void PrerequisiteCard::rebuild()
{
    QWidget* focused = QApplication::focusWidget();
    std::function<void()> refocus;
    if (m_card && focused && m_card->isAncestorOf(focused)) {
        refocus = keepFocus(focused);
    }
    QVBoxLayout* column = nullptr;
    ElegantCard* card = PrerequisiteCardParts::frame(column);
    card->setObjectName(m_frameName);
    fill(column);
    if (m_card) {
        ProposalCardSupport::retire(layout(), m_card);
    }
    m_card = card;
    layout()->addWidget(card);
    if (refocus) {
        refocus();
    }
}

QWidget* PrerequisiteCard::connectBlock(const PrerequisiteConnectState& state,
                                        const ConnectTexts& texts,
                                        const std::optional<QString>& noteLabel,
                                        std::function<void()> onTap,
                                        QPointer<PrerequisiteConnectTile>& tile)
{
    using Phase = PrerequisiteConnectTile::Phase;
    const Phase phase = state.isConnecting()  ? Phase::connecting
                        : state.isConnected() ? Phase::connected
                                              : Phase::idle;
    const QString& text = phase == Phase::connected    ? texts.connected
                          : phase == Phase::connecting ? texts.connecting
                                                       : texts.idle;
    tile = new PrerequisiteConnectTile(text, phase, std::move(onTap));
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tile);
    column->addWidget(new ScaledGap(8));
    StyledTextLabel* note = PrerequisiteCardParts::secondaryText(
        PrerequisiteCardParts::saveForLaterNote(noteLabel, state.isConnected()));
    note->setObjectName(QStringLiteral("prerequisiteNote"));
    column->addWidget(note);
    if (state.showsFailure()) {
        column->addWidget(new ScaledGap(8));
        column->addWidget(
            PrerequisiteCardParts::failureLine(PrerequisiteConnectState::failureText()));
    }
    return block;
}

bool PrerequisiteCard::startInPlaceConnect(PrerequisiteConnectState& state, const QString& service)
{
    const std::optional<OAuthConnectTarget> target = resolveOAuthConnectTarget(service);
    if (!target) {
        return false;
    }
    AsyncErrors::detach(state.connectInPlace(this, *target));
    return true;
}
