#include "widgets/proposals/broadcast_batch_approval_card_body.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/log_categories.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/proposals/broadcast_single_item_preview_block.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kTag = QStringLiteral("[BroadcastBatchApproval]");

} // namespace

BroadcastBatchApprovalCardBody::StateChip
BroadcastBatchApprovalCardBody::stateChip(const QString& reviewState)
{
    static const QList<std::pair<QString, StateChip>> kStates = {
        {QStringLiteral("AWAITING_REVIEW"),
         {QStringLiteral("Waiting for your review"), ElegantTone::warning}},
        {QStringLiteral("PARTIALLY_RELEASED"), {QStringLiteral("Partly sent"), ElegantTone::info}},
        {QStringLiteral("IN_PROGRESS"), {QStringLiteral("Sending"), ElegantTone::info}},
        {QStringLiteral("COMPLETED"), {QStringLiteral("Done"), ElegantTone::success}},
        {QStringLiteral("ABANDONED"), {QStringLiteral("Held back"), ElegantTone::neutral}},
    };
    for (const auto& [state, chip] : kStates) {
        if (reviewState == state) {
            return chip;
        }
    }
    return {QStringLiteral("Needs a look"), ElegantTone::neutral};
}

QString BroadcastBatchApprovalCardBody::unitFor(const QString& platform)
{
    const QString name = platform.toLower();
    if (name == u"voice") {
        return QStringLiteral("call");
    }
    if (name == u"twitter" || name == u"x") {
        return QStringLiteral("post");
    }
    if (name == u"whatsapp" || name == u"email") {
        return QStringLiteral("message");
    }
    return QStringLiteral("item");
}

QString BroadcastBatchApprovalCardBody::summaryLine(const BroadcastBatchApprovalPayloadV1& payload)
{
    if (payload.channelSummary().isEmpty()) {
        return QString::number(payload.totalPosts()) + QStringLiteral(" items");
    }
    QStringList parts;
    for (const BroadcastChannelSummary& channel : payload.channelSummary()) {
        parts.append(QString::number(channel.count()) + QLatin1Char(' ') +
                     unitFor(channel.platform()) +
                     (channel.count() == 1 ? QString() : QStringLiteral("s")));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString BroadcastBatchApprovalCardBody::summaryText(const BroadcastBatchApprovalPayloadV1& payload)
{
    QString text = summaryLine(payload);
    if (payload.flaggedCount() >= 1) {
        text += QStringLiteral(" \u2014 ") + QString::number(payload.flaggedCount()) +
                QStringLiteral(" need a fix");
    }
    return text;
}

bool BroadcastBatchApprovalCardBody::showsSinglePost(const BroadcastBatchApprovalPayloadV1& payload)
{
    return payload.totalPosts() == 1 && payload.singleItemPreview().has_value();
}

BroadcastBatchApprovalCardBody::BroadcastBatchApprovalCardBody(
    BroadcastBatchApprovalPayloadV1 payload, QString conversationId, QString proposalId,
    QWidget* parent)
    : QWidget(parent)
    , m_payload(std::move(payload))
    , m_conversationId(std::move(conversationId))
    , m_proposalId(std::move(proposalId))
{
    setObjectName(QStringLiteral("broadcastBatchApprovalBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    auto* title = new StyledTextLabel(m_payload.title(), TextStyles::labelLarge,
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    title->setObjectName(QStringLiteral("broadcastTitle"));
    title->setAccessibleName(m_payload.title());
    header->addWidget(title, 1);
    const StateChip state = stateChip(m_payload.reviewState());
    auto* chip = new ElegantToneChip(state.text, state.tone);
    chip->setObjectName(QStringLiteral("broadcastStateChip"));
    chip->setAccessibleName(state.text);
    header->addWidget(chip, 0, Qt::AlignTop);
    column->addLayout(header);

    column->addWidget(new ScaledGap(4));
    const QString summary = summaryText(m_payload);
    auto* summaryLabel =
        new StyledTextLabel(summary, TextStyles::labelMedium,
                            [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    summaryLabel->setObjectName(QStringLiteral("broadcastSummary"));
    summaryLabel->setAccessibleName(summary);
    column->addWidget(summaryLabel);
    column->addWidget(new ScaledGap(12));

    QPointer<BroadcastBatchApprovalCardBody> self(this);
    const auto open = [self] {
        if (self) {
            self->openSagaReview();
        }
    };
    if (!showsSinglePost(m_payload)) {
        const QString label =
            QStringLiteral("Review ") + QString::number(m_payload.totalPosts()) +
            (m_payload.totalPosts() == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) +
            QStringLiteral(" \u2192");
        auto* button = new PrimaryButton(label, open);
        button->setWidth(PrimaryButton::kFill);
        button->setHeight(44);
        button->setAccessibleName(label);
        m_review = button;
        column->addWidget(button);
        return;
    }
    column->addWidget(new BroadcastSingleItemPreviewBlock(*m_payload.singleItemPreview()));
    column->addWidget(new ScaledGap(8));
    auto* link = new TextActionButton(
        QStringLiteral("Review & edit"), TextStyles::labelStrong,
        [](const QWidget* w) { return AppTheme::txtSecondary(w); }, open);
    link->setPadding({0, 6, 8, 6});
    link->setAccessibleName(QStringLiteral("Review & edit"));
    m_review = link;
    column->addWidget(link, 0, Qt::AlignLeft);
}

void BroadcastBatchApprovalCardBody::openSagaReview()
{
    try {
        const auto& panelOf = ChatLinkEnvironment::current().panel;
        ArtifactPanelController* panel = panelOf ? panelOf() : nullptr;
        if (!panel) {
            qCWarning(lcUi).noquote() << kTag << "no artifact panel to open the review in";
            return;
        }
        panel->openSagaReview(m_conversationId, m_proposalId, m_payload.sagaId(),
                              m_payload.title());
    } catch (const std::exception& error) {
        qCWarning(lcUi).noquote() << kTag << "opening the review failed:" << error.what();
    }
}
