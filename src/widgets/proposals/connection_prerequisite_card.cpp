#include "widgets/proposals/connection_prerequisite_card.h"

#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "widgets/proposals/prerequisite_card_parts.h"
#include "widgets/proposals/prerequisite_kind.h"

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
    return PrerequisiteCardParts::identifierWords(provider);
}

ConnectionPrerequisiteCard::ConnectionPrerequisiteCard(
    std::shared_ptr<ConnectionPrerequisiteCardState> state, QWidget* parent)
    : PrerequisiteCard(QStringLiteral("ConnectionPrerequisiteCard"),
                       QStringLiteral("connectionPrerequisiteFrame"), state, state.get(), parent)
    , m_state(std::move(state))
{
    rebuild();
}

QString ConnectionPrerequisiteCard::label() const
{
    return providerLabel(m_state->provider());
}

void ConnectionPrerequisiteCard::openConnectFlow()
{
    if (!m_state->isIdle() || startInPlaceConnect(*m_state, m_state->provider())) {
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

void ConnectionPrerequisiteCard::fill(QVBoxLayout* column)
{
    const QString name = label();
    column->addWidget(
        PrerequisiteCardParts::header(name, QStringLiteral("I'd need to connect this first")));
    column->addWidget(new ElegantSectionLabel(QStringLiteral("What I need")));
    QPointer<ConnectionPrerequisiteCard> self(this);
    column->addWidget(connectBlock(
        *m_state,
        {.idle = QStringLiteral("Connect ") + name,
         .connecting = QStringLiteral("Connecting ") + name + QChar(0x2026),
         .connected = name + QStringLiteral(" connected")},
        name,
        [self] {
            if (self) {
                self->openConnectFlow();
            }
        },
        m_tile));
    if (QWidget* why = PrerequisiteCardParts::whyBlock(m_state->reason())) {
        column->addWidget(why);
    }
}

std::function<void()> ConnectionPrerequisiteCard::keepFocus(QWidget*)
{
    return [this] {
        if (m_tile && m_tile->isTappable()) {
            m_tile->setFocus(Qt::TabFocusReason);
        }
    };
}

DescribedPayloadKind connectionPrerequisiteKind()
{
    return describedPrerequisiteKind<ConnectionPrerequisiteCard>(
        {.kind = ChatPayloadKind::connectionPrerequisiteV1,
         .failureSentence = QStringLiteral(
             "A connection setup is needed \u2014 but the prerequisite payload was empty."),
         .failureName = QStringLiteral("connectionPrerequisiteUnreadable")});
}
