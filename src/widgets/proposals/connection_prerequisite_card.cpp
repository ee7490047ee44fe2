#include "widgets/proposals/connection_prerequisite_card.h"

#include "services/oauth_connect_launcher.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "widgets/proposals/prerequisite_card_parts.h"
#include "widgets/proposals/prerequisite_connect_tile.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QApplication>
#include <QHash>
#include <QVBoxLayout>

namespace {

const QString kConnectionPrerequisiteCardTag = QStringLiteral("ConnectionPrerequisiteCard");

} // namespace

QString providerLabel(const QString& provider)
{
    static const QHash<QString, QString> kLabels{
        {QStringLiteral("twitter"), QStringLiteral("Twitter")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},
        {QStringLiteral("reddit"), QStringLiteral("Reddit")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},
        {QStringLiteral("meta_ads"), QStringLiteral("Meta Ads")},
        {QStringLiteral("news"), QStringLiteral("News")},
        {QStringLiteral("rtsp_camera"), QStringLiteral("RTSP camera")},
        {QStringLiteral("email"), QStringLiteral("Email")},
        {QStringLiteral("connection"), QStringLiteral("this account")},
        {QStringLiteral("manual_csv"), QStringLiteral("CSV upload")},
        {QStringLiteral("webhook_generic"), QStringLiteral("Webhook")},
    };
    if (provider.isEmpty()) {
        return QStringLiteral("this vendor");
    }
    const auto known = kLabels.constFind(provider.toLower());
    if (known != kLabels.constEnd()) {
        return known.value();
    }
    QStringList pieces = provider.split(QLatin1Char('_'));
    for (QString& piece : pieces) {
        if (!piece.isEmpty()) {
            piece[0] = piece.at(0).toUpper();
        }
    }
    return pieces.join(QLatin1Char(' '));
}

ConnectionPrerequisiteCard::ConnectionPrerequisiteCard(
    std::shared_ptr<ConnectionPrerequisiteCardState> state, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("ConnectionPrerequisiteCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state->attach();
    connect(m_state.get(), &PrerequisiteConnectState::changed, this,
            &ConnectionPrerequisiteCard::rebuild);
    rebuild();
}

ConnectionPrerequisiteCard::~ConnectionPrerequisiteCard()
{
    m_state->detach();
}

QString ConnectionPrerequisiteCard::label() const
{
    return providerLabel(m_state->provider());
}

void ConnectionPrerequisiteCard::openConnectFlow()
{
    if (!m_state->isIdle()) {
        return;
    }
    const std::optional<OAuthConnectTarget> target = resolveOAuthConnectTarget(m_state->provider());
    if (target) {
        AsyncErrors::detach(m_state->connectInPlace(this, *target));
        return;
    }
    if (const std::optional<QString> address = m_state->initiateUrl()) {
        if (address->startsWith(QLatin1Char('/'))) {
            PrerequisiteCardParts::openRoute(*address, kConnectionPrerequisiteCardTag);
            return;
        }
        if (address->startsWith(QLatin1String("http")) &&
            PrerequisiteCardParts::openWebAddress(*address, kConnectionPrerequisiteCardTag)) {
            return;
        }
    }
    PrerequisiteCardParts::openRoute(kAccountsRoute, kConnectionPrerequisiteCardTag);
}

void ConnectionPrerequisiteCard::rebuild()
{
    const QString name = label();
    const bool connected = m_state->isConnected();
    QVBoxLayout* column = nullptr;
    ElegantCard* card = PrerequisiteCardParts::frame(column);
    card->setObjectName(QStringLiteral("connectionPrerequisiteFrame"));
    column->addWidget(
        PrerequisiteCardParts::header(name, QStringLiteral("I'd need to connect this first")));
    column->addWidget(new ElegantSectionLabel(QStringLiteral("What I need")));

    using Phase = PrerequisiteConnectTile::Phase;
    const Phase phase = m_state->isConnecting() ? Phase::connecting
                        : connected             ? Phase::connected
                                                : Phase::idle;
    const QString text = phase == Phase::connected ? name + QStringLiteral(" connected")
                         : phase == Phase::connecting
                             ? QStringLiteral("Connecting ") + name + QChar(0x2026)
                             : QStringLiteral("Connect ") + name;
    QPointer<ConnectionPrerequisiteCard> self(this);
    auto* tile = new PrerequisiteConnectTile(text, phase, [self] {
        if (self) {
            self->openConnectFlow();
        }
    });
    auto* tileBlock = new QWidget;
    auto* tileColumn = new QVBoxLayout(tileBlock);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    tileColumn->setSpacing(0);
    tileColumn->addWidget(tile);
    tileColumn->addWidget(new ScaledGap(8));
    StyledTextLabel* note = PrerequisiteCardParts::secondaryText(
        PrerequisiteCardParts::saveForLaterNote(name, connected));
    note->setObjectName(QStringLiteral("prerequisiteNote"));
    tileColumn->addWidget(note);
    if (m_state->showsFailure()) {
        tileColumn->addWidget(new ScaledGap(8));
        tileColumn->addWidget(
            PrerequisiteCardParts::failureLine(PrerequisiteConnectState::failureText()));
    }
    column->addWidget(tileBlock);
    if (QWidget* why = PrerequisiteCardParts::whyBlock(m_state->reason())) {
        column->addWidget(why);
    }

    QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = m_card && focused && m_card->isAncestorOf(focused);
    if (m_card) {
        // The old tile may be running this rebuild: take it out now, delete it later.
        ProposalCardSupport::retire(layout(), m_card);
    }
    m_card = card;
    m_tile = tile;
    layout()->addWidget(card);
    if (hadFocus && tile->isTappable()) {
        tile->setFocus(Qt::TabFocusReason);
    }
}
