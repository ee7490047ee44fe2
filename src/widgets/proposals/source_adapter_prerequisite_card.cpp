#include "widgets/proposals/source_adapter_prerequisite_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/proposals/prerequisite_card_parts.h"
#include "widgets/proposals/prerequisite_kind.h"
#include "widgets/proposals/source_candidate_row.h"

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
                             [](const QWidget* w) { return AppTheme::tokens(w).toneInfo; }),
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
        const QColor blue = AppTheme::tokens(this).toneInfo;
        painter.fillPath(box, AppTheme::withOpacity(blue, 0.06));
        painter.strokePath(box, QPen(AppTheme::withOpacity(blue, 0.28), hairline));
    }
};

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
    return PrerequisiteCardParts::identifierWords(adapterKind);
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
    : PrerequisiteCard(QStringLiteral("SourceAdapterPrerequisiteCard"),
                       QStringLiteral("sourceAdapterPrerequisiteFrame"), state, state.get(), parent)
    , m_state(std::move(state))
{
    rebuild();
}

QString SourceAdapterPrerequisiteCard::displayLabel() const
{
    return sourceDisplayLabel(m_state->channelLabel(), m_state->adapterKind());
}

void SourceAdapterPrerequisiteCard::handleConnectTap()
{
    if (m_state->isIdle() && !startInPlaceConnect(*m_state, displayLabel())) {
        PrerequisiteCardParts::openRoute(kAccountsRoute, kTag);
    }
}

QWidget* SourceAdapterPrerequisiteCard::buildConnectCta(const QString& label)
{
    const bool named = !label.isEmpty();
    QPointer<SourceAdapterPrerequisiteCard> self(this);
    QWidget* block = connectBlock(
        *m_state,
        {.idle = named ? QStringLiteral("Connect ") + label + QStringLiteral(" to enable this")
                       : QStringLiteral("Connect an account to enable this"),
         .connecting = named ? QStringLiteral("Connecting ") + label + QChar(0x2026)
                             : QStringLiteral("Connecting") + QChar(0x2026),
         .connected =
             named ? label + QStringLiteral(" connected") : QStringLiteral("Account connected")},
        named ? std::optional<QString>(label) : std::nullopt,
        [self] {
            if (self) {
                self->handleConnectTap();
            }
        },
        m_tile);
    block->setObjectName(QStringLiteral("sourceConnectCta"));
    return block;
}

void SourceAdapterPrerequisiteCard::fill(QVBoxLayout* column)
{
    const QString label = displayLabel();
    const QString intent = m_state->sourceIntent();
    const bool connection = m_state->isConnection();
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
}

// Keyboard users keep their place: the selected row with the same label, else the tile.
std::function<void()> SourceAdapterPrerequisiteCard::keepFocus(QWidget* focused)
{
    const auto* focusedRow = qobject_cast<const SourceCandidateRow*>(focused);
    return [this, wasRow = focusedRow != nullptr,
            label = focusedRow ? focusedRow->label() : QString()] {
        if (wasRow) {
            for (auto* row : findChildren<SourceCandidateRow*>()) {
                if (row->label() == label && row->isSelected()) {
                    row->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
        }
        if (m_tile && m_tile->isTappable()) {
            m_tile->setFocus(Qt::TabFocusReason);
        }
    };
}

DescribedPayloadKind sourceAdapterPrerequisiteKind()
{
    return describedPrerequisiteKind<SourceAdapterPrerequisiteCard>(
        {.kind = ChatPayloadKind::sourceAdapterPrerequisiteV1,
         .failureSentence = QStringLiteral(
             "I wanted to discover a source but the payload looks empty \u2014 please try again."),
         .failureName = QStringLiteral("sourceAdapterPrerequisiteUnreadable")});
}
