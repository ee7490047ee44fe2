#include "widgets/onboarding/strategize/goal_dots_row.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace GoalDotsUi {

QColor accent(const QWidget* context)
{
    return AppTheme::tokens(context).accent;
}

// One goal's dot: ring, optional fill and centred icon; a tap reports it.
class GoalDot final : public QWidget {
public:
    GoalDot(const StrategizeGoalEntry& goal, bool active, std::function<void()> onTap)
        : m_goal(goal)
        , m_active(active)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("goal-dot"));
        const int size = goal.isVigilance() ? 36 : 32;
        setFixedSize(size + 8, size + 8);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(goal.goalName + QStringLiteral(", ") + GoalStatusWords::word(goal));
        setToolTip(goal.goalName + u'\n' + GoalStatusWords::word(goal));
        const AppIcon& icon = goal.isVigilance()  ? AppIcons::eye
                              : goal.isRatified() ? AppIcons::lock
                              : goal.isSkipped()  ? AppIcons::arrowRight
                                                  : AppIcons::target;
        auto* glyph = new LineIconView(icon, goal.isVigilance() ? 16 : 14,
                                       [this](const QWidget* w) { return iconColour(w); });
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(glyph, 0, Qt::AlignCenter);
    }

    [[nodiscard]] bool isFilled() const
    {
        return m_goal.isRatified() || (!m_goal.isSkipped() && m_active);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double ring = m_active ? 2 : 1.5;
        const QRectF circle =
            QRectF(rect()).adjusted(4 + ring / 2, 4 + ring / 2, -4 - ring / 2, -4 - ring / 2);
        const QColor colour = ringColour();
        if (m_active) {
            QColor shadow = colour;
            shadow.setAlphaF(0.28);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow);
            painter.drawEllipse(circle.translated(0, 2).adjusted(-2, -2, 2, 2));
        }
        painter.setPen(QPen(colour, ring));
        painter.setBrush(isFilled() ? QBrush(colour) : QBrush(AppTheme::bgCard(this)));
        painter.drawEllipse(circle);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap) {
            const auto tap = m_onTap;
            tap();
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_onTap) {
            const auto tap = m_onTap;
            tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    [[nodiscard]] QColor ringColour() const
    {
        if (m_goal.isRatified()) {
            return AppTheme::successClr(this);
        }
        if (m_goal.isSkipped()) {
            QColor faded = accent(this);
            faded.setAlphaF(0.45);
            return faded;
        }
        return m_active ? accent(this) : AppTheme::warmBorderSubtleClr(this);
    }

    [[nodiscard]] QColor iconColour(const QWidget* w) const
    {
        if (isFilled()) {
            return AppTheme::tokens(w).onMedia;
        }
        return m_goal.isSkipped() ? accent(w) : AppTheme::txtSecondary(w);
    }

    StrategizeGoalEntry m_goal;
    bool m_active;
    std::function<void()> m_onTap;
};

} // namespace GoalDotsUi

namespace GoalStatusWords {

QString word(const StrategizeGoalEntry& goal)
{
    if (goal.isRatified()) {
        return QStringLiteral("Locked in");
    }
    if (goal.isSkipped()) {
        return QStringLiteral("Skipped");
    }
    if (goal.sessionStatus == QLatin1String("in_progress")) {
        return QStringLiteral("Planning with you");
    }
    return QStringLiteral("Ready to plan");
}

ElegantTone tone(const StrategizeGoalEntry& goal)
{
    if (goal.isRatified()) {
        return ElegantTone::success;
    }
    if (goal.isSkipped()) {
        return ElegantTone::warning;
    }
    return goal.sessionStatus == QLatin1String("in_progress") ? ElegantTone::info
                                                              : ElegantTone::neutral;
}

} // namespace GoalStatusWords

GoalDotsRow::GoalDotsRow(const QList<StrategizeGoalEntry>& goals, int activeIndex,
                         std::function<void(int index)> onTap, QWidget* parent)
    : QScrollArea(parent)
{
    ThemedScrollBar::install(this);
    setObjectName(QStringLiteral("goal-dots-row"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    for (int i = 0; i < goals.size(); ++i) {
        auto* dot = new GoalDotsUi::GoalDot(goals.at(i), i == activeIndex, [onTap, i] {
            if (onTap) {
                onTap(i);
            }
        });
        m_dots.append(dot);
        row->addWidget(dot);
    }
    row->addStretch(1);
    setWidget(strip);
    viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    setFixedHeight(52);
}

ActiveGoalLabel::ActiveGoalLabel(const StrategizeGoalEntry& goal, std::function<void()> onSkip,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("active-goal-label"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (goal.isVigilance()) {
        row->addWidget(new LineIconView(AppIcons::eye, 14, &GoalDotsUi::accent));
    }
    auto* name = new StyledTextLabel(goal.goalName, TextStyles::rowTitle, &AppTheme::txtPrimary);
    name->setObjectName(QStringLiteral("active-goal-name"));
    name->setWordWrap(false);
    row->addWidget(name, 1);
    auto* chip = new ElegantToneChip(GoalStatusWords::word(goal), GoalStatusWords::tone(goal));
    chip->setObjectName(QStringLiteral("active-goal-status"));
    row->addWidget(chip);
    if (!goal.isResolved()) {
        auto* skip = new TextActionButton(QStringLiteral("Skip for now"), TextStyles::smallAction,
                                          &AppTheme::txtSecondary, std::move(onSkip));
        skip->setObjectName(QStringLiteral("active-goal-skip"));
        skip->setAccessibleName(QStringLiteral("Skip for now"));
        row->addWidget(skip);
    }
}
