#include "widgets/proposals/source_adapter_prerequisite_card.h"

#include "services/oauth_connect_launcher.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/prerequisite_card_parts.h"
#include "widgets/proposals/prerequisite_connect_tile.h"
#include "widgets/proposals/source_candidate_row.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QString kTag = QStringLiteral("SourceAdapterPrerequisiteCard");

// The one candidate, already chosen: a box tinted in the info blue (fill 6 %, border 28 %)
// with a check and the label. Takes no input.
class SingleCandidateConfirm final : public QWidget {
public:
    explicit SingleCandidateConfirm(const QString& label, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("sourceSingleCandidate"));
        setAccessibleName(label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(
            new LineIconView(AppIcons::checkCircle, 16,
                             [](const QWidget*) { return AppTheme::color(AppTheme::infoBlue); }),
            0, Qt::AlignVCenter);
        auto* text = new StyledTextLabel(label, TextStyles::rowTitle, LabelStyles::primary);
        text->setObjectName(QStringLiteral("sourceSingleCandidateLabel"));
        row->addWidget(text, 1, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = ZoomScope::px(this, 8);
        const double hairline = ZoomScope::px(this, 1);
        QPainterPath box;
        box.addRoundedRect(
            QRectF(rect()).adjusted(hairline / 2, hairline / 2, -hairline / 2, -hairline / 2),
            radius, radius);
        const QColor blue = AppTheme::color(AppTheme::infoBlue);
        painter.fillPath(box, AppTheme::withOpacity(blue, 0.06));
        painter.strokePath(box, QPen(AppTheme::withOpacity(blue, 0.28), hairline));
    }
};

QString splitAndRaise(const QString& word)
{
    QStringList pieces = word.split(QLatin1Char('_'));
    for (QString& piece : pieces) {
        if (!piece.isEmpty()) {
            piece[0] = piece.at(0).toUpper();
        }
    }
    return pieces.join(QLatin1Char(' '));
}

} // namespace

QString adapterKindLabel(const QString& adapterKind)
{
    const QString key = adapterKind.toLower();
    if (key == QLatin1String("operator_csv")) {
        return QStringLiteral("CSV upload");
    }
    if (key == QLatin1String("erp_query")) {
        return QStringLiteral("ERP query");
    }
    if (key == QLatin1String("subject_metadata")) {
        return QStringLiteral("Subject metadata");
    }
    if (key.isEmpty()) {
        return QStringLiteral("Source");
    }
    return splitAndRaise(adapterKind);
}

QString sourceDisplayLabel(const QString& channelLabel, const QString& adapterKind)
{
    if (!channelLabel.isEmpty()) {
        return channelLabel;
    }
    if (adapterKind.toLower() == QLatin1String("connection")) {
        return {};
    }
    return adapterKindLabel(adapterKind);
}

QString sourceWhySentence(const QString& intent, const QString& label)
{
    QString purpose = intent.trimmed();
    qsizetype end = purpose.size();
    while (end > 0 && QStringLiteral(".!?").contains(purpose.at(end - 1))) {
        --end;
    }
    purpose = purpose.left(end).toLower();
    if (!purpose.isEmpty()) {
        const QString account = label.isEmpty()
                                    ? QStringLiteral("your account")
                                    : QStringLiteral("your ") + label + QStringLiteral(" account");
        return QStringLiteral("To ") + purpose + QStringLiteral(", I need ") + account +
               QStringLiteral(" connected.");
    }
    if (!label.isEmpty()) {
        return QStringLiteral("I need your ") + label +
               QStringLiteral(" account connected to do this.");
    }
    return QStringLiteral("I need a connected account to do this.");
}

SourceAdapterPrerequisiteCard::SourceAdapterPrerequisiteCard(
    std::shared_ptr<SourceAdapterPrerequisiteCardState> state, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("SourceAdapterPrerequisiteCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state->attach();
    connect(m_state.get(), &PrerequisiteConnectState::changed, this,
            &SourceAdapterPrerequisiteCard::rebuild);
    rebuild();
}

SourceAdapterPrerequisiteCard::~SourceAdapterPrerequisiteCard()
{
    m_state->detach();
}

QString SourceAdapterPrerequisiteCard::displayLabel() const
{
    return sourceDisplayLabel(m_state->channelLabel(), m_state->adapterKind());
}

void SourceAdapterPrerequisiteCard::handleConnectTap()
{
    if (!m_state->isIdle()) {
        return;
    }
    const std::optional<OAuthConnectTarget> target = resolveOAuthConnectTarget(displayLabel());
    if (!target) {
        PrerequisiteCardParts::openRoute(ConnectionPrerequisiteCard::kAccountsRoute, kTag);
        return;
    }
    AsyncErrors::detach(m_state->connectInPlace(this, *target));
}

QWidget* SourceAdapterPrerequisiteCard::buildConnectCta(const QString& label)
{
    using Phase = PrerequisiteConnectTile::Phase;
    const bool connected = m_state->isConnected();
    const Phase phase = m_state->isConnecting() ? Phase::connecting
                        : connected             ? Phase::connected
                                                : Phase::idle;
    QString text;
    switch (phase) {
    case Phase::connected:
        text = label.isEmpty() ? QStringLiteral("Account connected")
                               : label + QStringLiteral(" connected");
        break;
    case Phase::connecting:
        text = label.isEmpty() ? QStringLiteral("Connecting") + QChar(0x2026)
                               : QStringLiteral("Connecting ") + label + QChar(0x2026);
        break;
    case Phase::idle:
        text = label.isEmpty()
                   ? QStringLiteral("Connect an account to enable this")
                   : QStringLiteral("Connect ") + label + QStringLiteral(" to enable this");
        break;
    }
    QPointer<SourceAdapterPrerequisiteCard> self(this);
    m_tile = new PrerequisiteConnectTile(text, phase, [self] {
        if (self) {
            self->handleConnectTap();
        }
    });
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("sourceConnectCta"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tile);
    column->addWidget(new ScaledGap(8));
    StyledTextLabel* note =
        PrerequisiteCardParts::secondaryText(PrerequisiteCardParts::saveForLaterNote(
            label.isEmpty() ? std::nullopt : std::optional<QString>(label), connected));
    note->setObjectName(QStringLiteral("prerequisiteNote"));
    column->addWidget(note);
    if (m_state->showsFailure()) {
        column->addWidget(new ScaledGap(8));
        column->addWidget(
            PrerequisiteCardParts::failureLine(PrerequisiteConnectState::failureText()));
    }
    return block;
}

void SourceAdapterPrerequisiteCard::rebuild()
{
    const QString label = displayLabel();
    const QString intent = m_state->sourceIntent();
    const bool connection = m_state->isConnection();
    QVBoxLayout* column = nullptr;
    ElegantCard* card = PrerequisiteCardParts::frame(column);
    card->setObjectName(QStringLiteral("sourceAdapterPrerequisiteFrame"));
    const QString chip = !label.isEmpty() ? label
                         : connection     ? QStringLiteral("Account")
                                          : QStringLiteral("Source");
    column->addWidget(PrerequisiteCardParts::header(
        chip, connection ? sourceWhySentence(intent, label)
                         : QStringLiteral("I need a source to feed this")));
    if (!intent.isEmpty()) {
        auto* line = new StyledTextLabel(intent, TextStyles::rowHeading.withHeight(1.45),
                                         LabelStyles::primary);
        line->setObjectName(QStringLiteral("sourceIntent"));
        line->setAccessibleName(intent);
        column->addWidget(line);
    }

    m_tile = nullptr;
    const QList<SourceAdapterCandidate> candidates = m_state->candidates();
    if (candidates.size() == 1) {
        column->addWidget(new SingleCandidateConfirm(candidates.front().label));
    } else if (candidates.size() >= 2) {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("sourceCandidateList"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        rows->addWidget(new ElegantSectionLabel(QStringLiteral("Which one?")));
        const std::weak_ptr<SourceAdapterPrerequisiteCardState> weak = m_state;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const SourceAdapterCandidate& candidate = candidates.at(i);
            const bool best = i == 0 && candidate.confidence.has_value();
            rows->addWidget(new SourceCandidateRow(candidate.label,
                                                   m_state->selectedId() == candidate.id, best,
                                                   [weak, id = candidate.id] {
                                                       if (const auto state = weak.lock()) {
                                                           state->select(id);
                                                       }
                                                   }));
        }
        column->addWidget(list);
    } else {
        column->addWidget(buildConnectCta(label));
    }

    // Keyboard users keep their place: the row with the same label, else the tile.
    QWidget* focused = QApplication::focusWidget();
    const auto* focusedRow = qobject_cast<const SourceCandidateRow*>(focused);
    const bool hadFocus = m_card && focused && m_card->isAncestorOf(focused);
    const QString focusedLabel = focusedRow ? focusedRow->label() : QString();
    if (m_card) {
        // The old row or tile may be running this rebuild: take it out now, delete it later.
        ProposalCardSupport::retire(layout(), m_card);
    }
    m_card = card;
    layout()->addWidget(card);
    if (hadFocus) {
        for (auto* row : card->findChildren<SourceCandidateRow*>()) {
            if (focusedRow && row->label() == focusedLabel && row->isSelected()) {
                row->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        if (m_tile && m_tile->isTappable()) {
            m_tile->setFocus(Qt::TabFocusReason);
        }
    }
}
