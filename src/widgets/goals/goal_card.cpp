#include "widgets/goals/goal_card.h"

#include "state/goals/goal_strategy_index.h"
#include "state/strategies/strategy_text.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/format_utils.h"
#include "widgets/strategies/strategy_status_tone.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

QColor goalCardSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
QColor goalCardTertiary(const QWidget* w)
{
    return AppTheme::txtTertiary(w);
}
QColor goalCardAccent(const QWidget* w)
{
    return AppTheme::accentAdapted(w, QColor::fromRgb(AppTheme::accent));
}

ElegantTone goalCardStatusTone(GoalStatus status)
{
    switch (status) {
    case GoalStatus::offPace:
        return ElegantTone::warning;
    case GoalStatus::onPace:
    case GoalStatus::achieved:
        return ElegantTone::success;
    case GoalStatus::abandoned:
        return ElegantTone::critical;
    case GoalStatus::pending:
    case GoalStatus::active:
        break;
    }
    return ElegantTone::neutral;
}

QString goalCardVerdictText(StrategyReviewVerdict verdict)
{
    switch (verdict) {
    case StrategyReviewVerdict::onTrack:
        return QStringLiteral("on track");
    case StrategyReviewVerdict::offPace:
        return QStringLiteral("off pace");
    case StrategyReviewVerdict::failing:
        return QStringLiteral("needs attention");
    case StrategyReviewVerdict::achieved:
        break;
    }
    return QStringLiteral("reached the goal");
}

ElegantTone goalCardVerdictTone(StrategyReviewVerdict verdict)
{
    switch (verdict) {
    case StrategyReviewVerdict::offPace:
        return ElegantTone::warning;
    case StrategyReviewVerdict::failing:
        return ElegantTone::critical;
    case StrategyReviewVerdict::onTrack:
    case StrategyReviewVerdict::achieved:
        break;
    }
    return ElegantTone::success;
}

// The accent pill of the strategy header: a rounded tint with a thin accent border.
class GoalPillFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Q_UNUSED(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = goalCardAccent(this);
        QColor fill = accent;
        fill.setAlphaF(0.10F);
        QColor border = accent;
        border.setAlphaF(0.45F);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

// The pill's label, then a small icon; the whole pill takes the press.
QWidget* goalCardPill(const QString& label, const AppIcon& icon, std::function<void()> onPressed)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 5, 10, 5);
    row->setSpacing(6);
    row->addWidget(new StyledTextLabel(label, TextStyles::labelSmallStrong, goalCardAccent));
    row->addWidget(new LineIconView(icon, 14, goalCardAccent));
    auto* pill = new TextActionButton(content, std::move(onPressed));
    pill->setObjectName(QStringLiteral("goalStrategizePill"));
    pill->setAccessibleName(label);
    pill->setPadding({0, 0, 0, 0});
    pill->setCursor(Qt::PointingHandCursor);
    auto* frame = new GoalPillFrame;
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(pill);
    return frame;
}

} // namespace

GoalCard::GoalCard(Data data, Intents intents, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("goalCard"));
    const Goal& goal = data.goal;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 14, 14, 14);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* name = new StyledTextLabel(
        goal.name().isEmpty() ? QStringLiteral("(Untitled goal)") : goal.name(),
        TextStyles::rowHeading);
    name->setObjectName(QStringLiteral("goalName"));
    name->setWordWrap(true);
    header->addWidget(name, 1);
    auto* status = new ElegantToneChip(GoalStrategyIndex::statusLabel(goal.status()),
                                       goalCardStatusTone(goal.status()));
    status->setObjectName(QStringLiteral("goalStatusChip"));
    header->addWidget(status, 0, Qt::AlignVCenter);
    auto anchorOf = std::make_shared<QPointer<QWidget>>();
    m_menu = new TopBarIconButton(AppIcons::moreHorizontal, QStringLiteral("Goal actions"),
                                  [anchorOf, open = intents.openMenu] {
                                      if (open && *anchorOf) {
                                          open(anchorOf->data());
                                      }
                                  });
    *anchorOf = m_menu;
    m_menu->setObjectName(QStringLiteral("goalActions"));
    m_menu->setEnabled(!data.deleting);
    header->addWidget(m_menu, 0, Qt::AlignVCenter);
    column->addLayout(header);

    const QString anchorName = goal.anchorSubjectName().value_or(QString()).trimmed();
    if (!anchorName.isEmpty()) {
        auto* on = new StyledTextLabel(QStringLiteral("On ") + anchorName, TextStyles::caption,
                                       goalCardSecondary);
        on->setObjectName(QStringLiteral("goalAnchor"));
        column->addWidget(on);
    }
    auto* target = new StyledTextLabel(goal.targetLabel() + QStringLiteral(" · ") +
                                           goal.horizonLabel(),
                                       TextStyles::cardText, goalCardSecondary);
    target->setObjectName(QStringLiteral("goalTarget"));
    target->setWordWrap(true);
    column->addWidget(target);
    column->addWidget(new ElegantDivider(QMarginsF(0, 6, 0, 6)));

    const bool hasRunning = !data.running.isEmpty();
    auto* strategyHeader = new QHBoxLayout;
    auto* heading = new StyledTextLabel(hasRunning ? QStringLiteral("Strategies running")
                                                   : QStringLiteral("Strategies"),
                                        TextStyles::labelSmallStrong, goalCardTertiary);
    heading->setObjectName(QStringLiteral("goalStrategiesHeading"));
    strategyHeader->addWidget(heading, 1);
    std::function<void(bool)> strategize = intents.strategize;
    strategyHeader->addWidget(goalCardPill(
        hasRunning ? QStringLiteral("Restrategize") : QStringLiteral("Strategize"),
        hasRunning ? AppIcons::refreshCw : AppIcons::stars, [strategize, hasRunning] {
            if (strategize) {
                strategize(hasRunning);
            }
        }));
    column->addLayout(strategyHeader);

    std::function<void(const QString&)> openStrategy = intents.openStrategy;
    QList<Strategy> shown = data.proposals;
    shown.append(data.running);
    for (const Strategy& strategy : shown) {
        const QString id = strategy.id();
        column->addWidget(new GoalStrategyPanel(strategy, goal.id(), data.names, [openStrategy, id] {
            if (openStrategy) {
                openStrategy(id);
            }
        }));
    }
    if (shown.isEmpty()) {
        auto* none = new ClampedTextLabel(QStringLiteral("No strategies running yet."),
                                          TextStyles::cardText, goalCardTertiary);
        none->setObjectName(QStringLiteral("goalNoStrategies"));
        none->setItalic(true);
        column->addWidget(none);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ElegantCard(content));
}

GoalStrategyPanel::GoalStrategyPanel(const Strategy& strategy, const QString& goalId,
                                     const QHash<QString, QString>& names,
                                     std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("goalStrategyPanel"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    const bool proposal = StrategyText::isProposal(strategy);
    const QString title = proposal ? QStringLiteral("Strategy proposed — review")
                          : strategy.name().isEmpty() ? QStringLiteral("(Untitled strategy)")
                                                      : strategy.name();
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 9, 12, 9);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* name = new ClampedTextLabel(title, TextStyles::labelStrong, {}, 1);
    name->setObjectName(QStringLiteral("goalStrategyTitle"));
    top->addWidget(name, 1);
    const ElegantTone tone = strategy.status() == StrategyStatus::pending
                                 ? (proposal ? ElegantTone::info : ElegantTone::neutral)
                                 : strategyStatusTone(strategy.status());
    auto* chip = new ElegantToneChip(StrategyText::statusLabel(strategy.status()), tone);
    chip->setObjectName(QStringLiteral("goalStrategyChip"));
    top->addWidget(chip, 0, Qt::AlignVCenter);
    column->addLayout(top);
    if (const std::optional<QString> also = GoalStrategyIndex::alsoServes(strategy, goalId, names)) {
        auto* line = new ClampedTextLabel(QStringLiteral("Also serves: ") + *also,
                                          TextStyles::caption, goalCardSecondary, 1);
        line->setObjectName(QStringLiteral("goalStrategyAlsoServes"));
        column->addWidget(line);
    }
    if (strategy.lastReviewVerdict() && strategy.lastReviewedAt()) {
        const StrategyReviewVerdict verdict = *strategy.lastReviewVerdict();
        auto* review = new ElegantToneChip(QStringLiteral("Reviewed ") +
                                               FormatUtils::formatRelativeTime(strategy.lastReviewedAt()) +
                                               QStringLiteral(" · ") + goalCardVerdictText(verdict),
                                           goalCardVerdictTone(verdict));
        review->setObjectName(QStringLiteral("goalStrategyReview"));
        column->addWidget(review, 0, Qt::AlignLeft);
    }
}

void GoalStrategyPanel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = AppTheme::bgSecondary(this);
    if (m_hovered || hasFocus()) {
        tint = AppTheme::bgTertiary(this);
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, tint);
    painter.setPen(QPen(AppTheme::bdrLight(this), 1));
    painter.drawPath(path);
}

void GoalStrategyPanel::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void GoalStrategyPanel::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void GoalStrategyPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onOpen) {
        m_onOpen();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void GoalStrategyPanel::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        m_onOpen) {
        m_onOpen();
        return;
    }
    QWidget::keyPressEvent(event);
}
