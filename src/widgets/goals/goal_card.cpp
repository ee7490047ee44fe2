#include "widgets/goals/goal_card.h"

#include "state/goals/goal_strategy_index.h"
#include "state/strategies/strategy_text.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/keld_tokens.h"
#include "theme/motion.h"
#include "theme/zoom_scope.h"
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
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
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
    return AppTheme::accentAdapted(w, AppTheme::tokens(w).accent);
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
        // The border as a ring filled on its own (cheaper than a stroke), then the tint inside.
        const QRectF outer(rect());
        const QRectF inner = outer.adjusted(1, 1, -1, -1);
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRoundedRect(outer, outer.height() / 2, outer.height() / 2);
        ring.addRoundedRect(inner, inner.height() / 2, inner.height() / 2);
        painter.fillPath(ring, border);
        QPainterPath tint;
        tint.addRoundedRect(inner, inner.height() / 2, inner.height() / 2);
        painter.fillPath(tint, fill);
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
    auto* name =
        new StyledTextLabel(goal.name().isEmpty() ? QStringLiteral("(Untitled goal)") : goal.name(),
                            TextStyles::rowHeading);
    name->setObjectName(QStringLiteral("goalName"));
    name->setWordWrap(true);
    header->addWidget(name, 1);
    auto* status = new ElegantToneChip(GoalStrategyIndex::statusLabel(goal.status()),
                                       goalCardStatusTone(goal.status()));
    status->setObjectName(QStringLiteral("goalStatusChip"));
    header->addWidget(status, 0, Qt::AlignVCenter);
    m_menu = TopBarIconButton::opening(AppIcons::moreHorizontal, QStringLiteral("Goal actions"),
                                       this, [open = intents.openMenu](QWidget* button) {
                                           if (open) {
                                               open(button);
                                           }
                                       });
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
    auto* target =
        new StyledTextLabel(goal.targetLabel() + QStringLiteral(" · ") + goal.horizonLabel(),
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
    strategyHeader->addWidget(
        goalCardPill(hasRunning ? QStringLiteral("Restrategize") : QStringLiteral("Strategize"),
                     hasRunning ? AppIcons::refreshCw : AppIcons::stars, [strategize, hasRunning] {
                         if (strategize) {
                             strategize(hasRunning);
                         }
                     }));
    column->addLayout(strategyHeader);

    QList<Strategy> shown = data.proposals;
    shown.append(data.running);
    if (!shown.isEmpty()) {
        QList<GoalStrategyList::Item> items;
        items.reserve(shown.size());
        for (const Strategy& strategy : shown) {
            items.append(GoalStrategyList::itemOf(strategy, goal.id(), data.names));
        }
        column->addWidget(new GoalStrategyList(std::move(items), intents.openStrategy));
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

GoalStrategyList::GoalStrategyList(QList<Item> items, std::function<void(const QString& id)> onOpen,
                                   QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_onOpen(std::move(onOpen))
    , m_tintFrom(m_items.size(), 0.0)
    , m_tintTo(m_items.size(), 0.0)
    , m_tint(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("goalStrategyList"));
    m_tint->setObjectName(QStringLiteral("goalStrategyTint"));
    connect(m_tint, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_tintProgress = value.toDouble();
        update();
    });
    // A run with no duration may announce no value (the last one was the end already).
    connect(m_tint, &QVariantAnimation::finished, this, [this] {
        m_tintProgress = 1;
        update();
    });
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_items.isEmpty() ? QString() : m_items.first().title);
}

GoalStrategyList::Item GoalStrategyList::itemOf(const Strategy& strategy, const QString& goalId,
                                                const QHash<QString, QString>& names)
{
    Item item;
    item.id = strategy.id();
    const bool proposal = StrategyText::isProposal(strategy);
    item.title = proposal                    ? QStringLiteral("Strategy proposed — review")
                 : strategy.name().isEmpty() ? QStringLiteral("(Untitled strategy)")
                                             : strategy.name();
    item.chip = StrategyText::statusLabel(strategy.status());
    item.chipTone = strategy.status() == StrategyStatus::pending
                        ? (proposal ? ElegantTone::info : ElegantTone::neutral)
                        : strategyStatusTone(strategy.status());
    if (const std::optional<QString> also =
            GoalStrategyIndex::alsoServes(strategy, goalId, names)) {
        item.alsoServes = QStringLiteral("Also serves: ") + *also;
    }
    if (strategy.lastReviewVerdict() && strategy.lastReviewedAt()) {
        const StrategyReviewVerdict verdict = *strategy.lastReviewVerdict();
        item.review = QStringLiteral("Reviewed ") +
                      FormatUtils::formatRelativeTime(strategy.lastReviewedAt()) +
                      QStringLiteral(" · ") + goalCardVerdictText(verdict);
        item.reviewTone = goalCardVerdictTone(verdict);
    }
    return item;
}

namespace {

const TextStyle& goalListChipStyle()
{
    static const TextStyle style = TextStyles::eyebrow.withSpacing(0.3).withHeight(1.21);
    return style;
}

} // namespace

struct GoalStrategyList::Measured {
    int padX;
    int padY;
    int lineGap;
    QFont title;
    QFont caption;
    QFont chip;
    int titleHeight;
    int captionHeight;
    int chipHeight;
    int chipPadX;
    double chipRadius;
    double radius;
    // Per item: the widths of its status chip and of its review chip.
    QList<int> chipWidths;
    QList<int> reviewWidths;
};

namespace {

using GoalListMetrics = GoalStrategyList::Measured;

GoalListMetrics goalListMetrics(const QWidget* w)
{
    GoalListMetrics m{};
    const double zoom = ZoomScope::of(w);
    m.padX = ZoomScope::pxi(w, 12);
    m.padY = ZoomScope::pxi(w, 9);
    m.lineGap = ZoomScope::pxi(w, 4);
    m.title = ZoomScope::font(w, TextStyles::labelStrong);
    m.caption = ZoomScope::font(w, TextStyles::caption);
    m.chip = ZoomScope::font(w, goalListChipStyle());
    m.titleHeight = int(std::ceil(TextStyles::labelStrong.lineHeight(zoom)));
    m.captionHeight = int(std::ceil(TextStyles::caption.lineHeight(zoom)));
    m.chipPadX = ZoomScope::pxi(w, ChipStyles::toneSoft.padding.left());
    m.chipHeight = int(std::ceil(goalListChipStyle().lineHeight(zoom))) +
                   2 * ZoomScope::pxi(w, ChipStyles::toneSoft.padding.top());
    m.chipRadius = ZoomScope::px(w, ChipStyles::toneSoft.radius);
    m.radius = ZoomScope::px(w, 10);
    return m;
}

// A soft chip at `topLeft` (or ending at `right` when that is given): the tone at low opacity
// with its label in the tone. Gives its width.
void goalListPaintChip(QPainter& painter, ElidedTextCache& texts, const GoalListMetrics& m,
                       const QString& label, int width, ElegantTone tone, QPoint at,
                       bool alignRight)
{
    const QRect box(alignRight ? at.x() - width : at.x(), at.y(), width, m.chipHeight);
    const QColor color = elegantToneColor(tone);
    QPainterPath path;
    path.addRoundedRect(QRectF(box), m.chipRadius, m.chipRadius);
    painter.fillPath(path, AppTheme::withOpacity(color, ChipStyles::toneSoft.fillOpacity));
    painter.setPen(color);
    texts.draw(painter, QRectF(box), label, m.chip, Qt::AlignCenter);
}

} // namespace

GoalStrategyList::~GoalStrategyList() = default;

void GoalStrategyList::measure() const
{
    if (m_measuredWidth == width() && m_boxes.size() == m_items.size()) {
        return;
    }
    m_measured = std::make_unique<Measured>(goalListMetrics(this));
    Measured& m = *m_measured;
    const QFontMetrics chipMetrics(m.chip);
    const int gap = ZoomScope::pxi(this, kGap);
    m_boxes.clear();
    int y = 0;
    for (const Item& item : m_items) {
        m.chipWidths.append(chipMetrics.horizontalAdvance(item.chip) + 2 * m.chipPadX);
        m.reviewWidths.append(
            item.review ? chipMetrics.horizontalAdvance(*item.review) + 2 * m.chipPadX : 0);
        int height = 2 * m.padY + std::max(m.titleHeight, m.chipHeight);
        if (item.alsoServes) {
            height += m.lineGap + m.captionHeight;
        }
        if (item.review) {
            height += m.lineGap + m.chipHeight;
        }
        m_boxes.append(QRect(0, y, width(), height));
        y += height + gap;
    }
    m_totalHeight = m_items.isEmpty() ? 0 : y - gap;
    m_measuredWidth = width();
}

int GoalStrategyList::heightForWidth(int) const
{
    measure();
    return m_totalHeight;
}

QSize GoalStrategyList::sizeHint() const
{
    return {ZoomScope::pxi(this, 320), heightForWidth(width())};
}

QSize GoalStrategyList::minimumSizeHint() const
{
    return {ZoomScope::pxi(this, 160), heightForWidth(width())};
}

QRect GoalStrategyList::itemRect(int index) const
{
    measure();
    return index >= 0 && index < m_boxes.size() ? m_boxes.at(index) : QRect();
}

void GoalStrategyList::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        m_measuredWidth = -1;
        m_texts.clear();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

int GoalStrategyList::indexAt(const QPoint& point) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (itemRect(i).contains(point)) {
            return i;
        }
    }
    return -1;
}

void GoalStrategyList::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    measure();
    const Measured& m = *m_measured;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor titleColor = AppTheme::txtPrimary(this);
    const QColor captionColor = goalCardSecondary(this);
    const QColor rest = AppTheme::bgSecondary(this);
    const QColor lit = AppTheme::bgTertiary(this);
    const QColor border = AppTheme::bdrLight(this);
    const QColor focus = goalCardAccent(this);
    const QRect exposed = event->rect();
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect box = m_boxes.at(i);
        if (!box.intersects(exposed)) {
            continue;
        }
        const Item& item = m_items.at(i);
        const bool current = hasFocus() && i == m_current;
        // The border as a fill under the panel's own: filling is far cheaper than stroking.
        QPainterPath outline;
        outline.addRoundedRect(QRectF(box), m.radius, m.radius);
        painter.fillPath(outline, current ? focus : border);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), m.radius - 1, m.radius - 1);
        const double depth = tintOf(i);
        painter.fillPath(panel, depth >= 1 ? lit : depth <= 0 ? rest : lerpColor(rest, lit, depth));

        const QRect inner = box.adjusted(m.padX, m.padY, -m.padX, -m.padY);
        const int firstLine = std::max(m.titleHeight, m.chipHeight);
        const int chipWidth = m.chipWidths.at(i);
        goalListPaintChip(painter, m_texts, m, item.chip, chipWidth, item.chipTone,
                          QPoint(inner.right() + 1, inner.top() + (firstLine - m.chipHeight) / 2),
                          true);
        painter.setPen(titleColor);
        const int titleWidth = std::max(0, inner.width() - chipWidth - m.padX);
        m_texts.draw(painter, QRectF(inner.left(), inner.top(), titleWidth, firstLine), item.title,
                     m.title);
        int y = inner.top() + firstLine;
        if (item.alsoServes) {
            y += m.lineGap;
            painter.setPen(captionColor);
            m_texts.draw(painter, QRectF(inner.left(), y, inner.width(), m.captionHeight),
                         *item.alsoServes, m.caption);
            y += m.captionHeight;
        }
        if (item.review) {
            y += m.lineGap;
            goalListPaintChip(painter, m_texts, m, *item.review, m.reviewWidths.at(i),
                              item.reviewTone, QPoint(inner.left(), y), false);
        }
    }
}

void GoalStrategyList::mouseMoveEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (index != m_hovered) {
        m_hovered = index;
        retint();
    }
    QWidget::mouseMoveEvent(event);
}

void GoalStrategyList::leaveEvent(QEvent* event)
{
    m_hovered = -1;
    retint();
    QWidget::leaveEvent(event);
}

void GoalStrategyList::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0 && m_onOpen) {
        m_onOpen(m_items.at(index).id);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void GoalStrategyList::setCurrent(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return;
    }
    m_current = index;
    setAccessibleName(m_items.at(index).title);
    retint();
}

double GoalStrategyList::tintOf(int index) const
{
    const double from = m_tintFrom.value(index);
    const double to = m_tintTo.value(index);
    return from + (to - from) * std::clamp(m_tintProgress, 0.0, 1.0);
}

void GoalStrategyList::retint()
{
    QList<double> target(m_items.size(), 0.0);
    for (int i = 0; i < m_items.size(); ++i) {
        target[i] = (i == m_hovered || (hasFocus() && i == m_current)) ? 1.0 : 0.0;
    }
    update();
    if (target == m_tintTo) {
        return;
    }
    // From where each panel stands now, so a change in the middle of one does not jump.
    QList<double> from(m_items.size(), 0.0);
    for (int i = 0; i < m_items.size(); ++i) {
        from[i] = tintOf(i);
    }
    m_tintFrom = std::move(from);
    m_tintTo = std::move(target);
    m_tintProgress = 0;
    Motion::run(m_tint, 0.0, 1.0, kTintMs, QEasingCurve::Linear);
}

void GoalStrategyList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        setCurrent(m_current - 1);
        return;
    case Qt::Key_Down:
        setCurrent(m_current + 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current >= 0 && m_current < m_items.size() && m_onOpen) {
            m_onOpen(m_items.at(m_current).id);
        }
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void GoalStrategyList::focusInEvent(QFocusEvent* event)
{
    if (m_current < 0) {
        setCurrent(0);
    }
    retint();
    QWidget::focusInEvent(event);
}

void GoalStrategyList::focusOutEvent(QFocusEvent* event)
{
    retint();
    QWidget::focusOutEvent(event);
}
