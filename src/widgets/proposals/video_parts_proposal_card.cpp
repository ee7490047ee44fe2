#include "widgets/proposals/video_parts_proposal_card.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kNumberColumn = 28;

// The 28 px column of a row's number.
class NumberColumn final : public StyledTextLabel {
public:
    using StyledTextLabel::StyledTextLabel;

    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, kNumberColumn), StyledTextLabel::sizeHint().height()};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
};

QWidget* partRow(const VideoProposalPayloadV1& part, int index, bool selected,
                 std::function<void()> onPressed)
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* number =
        new NumberColumn(QStringLiteral("%1.").arg(index + 1),
                         selected ? TextStyles::fieldText.withWeight(600) : TextStyles::fieldText,
                         selected ? StyledTextLabel::ColorSource(
                                        [](const QWidget* w) { return AppTheme::tokens(w).accent; })
                                  : StyledTextLabel::ColorSource(
                                        [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    number->setObjectName(QStringLiteral("videoPartNumber"));
    auto* summary = new StyledTextLabel(
        part.summary(), selected ? TextStyles::fieldText.withWeight(600) : TextStyles::fieldText,
        selected
            ? StyledTextLabel::ColorSource([](const QWidget* w) { return AppTheme::txtPrimary(w); })
            : StyledTextLabel::ColorSource(
                  [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    summary->setObjectName(QStringLiteral("videoPartSummary"));
    summary->setWordWrap(false);
    auto* length =
        new StyledTextLabel(QStringLiteral("%1s").arg(part.durationSec()), AppTheme::labelMedium,
                            [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    length->setObjectName(QStringLiteral("videoPartLength"));
    layout->addWidget(number);
    layout->addWidget(summary, 1);
    layout->addSpacing(8);
    layout->addWidget(length);
    auto* button = new TextActionButton(content, std::move(onPressed));
    button->setPadding({8, 6, 8, 6});
    button->setObjectName(QStringLiteral("videoPartRow"));
    button->setAccessibleName(QStringLiteral("Part %1: %2").arg(index + 1).arg(part.summary()));
    button->setProperty("selected", selected);
    return button;
}

} // namespace

VideoPartsProposalCardState::VideoPartsProposalCardState(
    std::vector<std::shared_ptr<VideoCardState>> states, std::vector<VideoProposalPayloadV1> items)
    : m_states(std::move(states))
    , m_items(std::move(items))
{
}

void VideoPartsProposalCardState::select(int index)
{
    m_selected = std::clamp(index, 0, std::max(0, partCount() - 1));
}

std::vector<VideoProposalPayloadV1> VideoPartsProposalCardState::composeEditedAll() const
{
    std::vector<VideoProposalPayloadV1> parts;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto& state = i < m_states.size() ? m_states[i] : nullptr;
        parts.push_back(state && state->isMounted() ? state->item() : m_items[i]);
    }
    return parts;
}

QString VideoPartsProposalCardState::totalLabel() const
{
    qint64 total = 0;
    for (const VideoProposalPayloadV1& part : composeEditedAll()) {
        total += part.durationSec();
    }
    return totalLabelFor(total);
}

QString VideoPartsProposalCardState::totalLabelFor(qint64 seconds)
{
    if (seconds < 60) {
        return QStringLiteral("%1 seconds in total").arg(seconds);
    }
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    const QString minuteText =
        minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
    if (rest != 0) {
        return minuteText + QStringLiteral(" %1 seconds in total").arg(rest);
    }
    return minuteText + QStringLiteral(" in total");
}

VideoPartsProposalCard::VideoPartsProposalCard(std::shared_ptr<VideoPartsProposalCardState> state,
                                               QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("VideoPartsProposalCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_summary = new StyledTextLabel(QString(), AppTheme::bodyMedium,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_summary->setObjectName(QStringLiteral("videoPartsSummary"));
    column->addWidget(m_summary);
    column->addWidget(new ScaledGap(8));
    m_rowsSlot = new QVBoxLayout;
    m_rowsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rowsSlot);
    column->addWidget(new ScaledGap(12));
    m_stack = new QStackedWidget;
    const int count = m_state->partCount();
    for (int i = 0; i < count; ++i) {
        // The stack is as tall as its tallest part: a shorter part keeps its own height, with
        // the rest of the page empty under it.
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->setSpacing(0);
        pageLayout->addWidget(
            new ProposalItemCard(m_state->states()[size_t(i)], nullptr,
                                 QStringLiteral("Part %1 of %2").arg(i + 1).arg(count)));
        pageLayout->addStretch(1);
        m_stack->addWidget(page);
    }
    column->addWidget(m_stack);
    refresh();
}

QString VideoPartsProposalCard::summaryText() const
{
    return m_summary->text();
}

QList<QWidget*> VideoPartsProposalCard::rows() const
{
    QList<QWidget*> list;
    if (m_rows) {
        for (auto* row : m_rows->findChildren<TextActionButton*>(QStringLiteral("videoPartRow"))) {
            list.append(row);
        }
    }
    return list;
}

ProposalItemCard* VideoPartsProposalCard::partCard(int index) const
{
    QWidget* page = m_stack->widget(index);
    return page ? page->findChild<ProposalItemCard*>() : nullptr;
}

void VideoPartsProposalCard::selectPart(int index)
{
    m_state->select(index);
    refresh();
}

void VideoPartsProposalCard::refresh()
{
    m_summary->setText(
        QStringLiteral("%1 parts \u2014 %2.").arg(m_state->partCount()).arg(m_state->totalLabel()));
    m_summary->setAccessibleName(m_summary->text());
    // The old rows may hold the button running this refresh: take them out now and delete them
    // once that input event is done.
    bool hadFocus = false;
    if (m_rows) {
        QWidget* focused = QApplication::focusWidget();
        hadFocus = focused && m_rows->isAncestorOf(focused);
        ProposalCardSupport::retire(m_rowsSlot, m_rows);
    }
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QPointer<VideoPartsProposalCard> self(this);
    QWidget* selectedRow = nullptr;
    for (int i = 0; i < m_state->partCount(); ++i) {
        QWidget* row =
            partRow(m_state->items()[size_t(i)], i, i == m_state->selectedIndex(), [self, i] {
                if (self) {
                    self->selectPart(i);
                }
            });
        if (i == m_state->selectedIndex()) {
            selectedRow = row;
        }
        layout->addWidget(row);
    }
    m_rows = rows;
    m_rowsSlot->addWidget(rows);
    m_stack->setCurrentIndex(m_state->selectedIndex());
    if (hadFocus && selectedRow) {
        selectedRow->setFocus(Qt::TabFocusReason);
    }
}
