#include "widgets/tasks/task_card.h"

#include "theme/keld_tokens.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/design_button.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/box_decoration.h"
#include "theme/motion.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/task_visuals.h"
#include "widgets/task_meta_chips.h"
#include "widgets/task_status_pill.h"
#include "widgets/task_tag_chip.h"
#include "widgets/tasks/task_pickers.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The left edge of the card in the task's priority colour.
class TaskCardPriorityBar final : public QWidget {
public:
    TaskCardPriorityBar(QString priority, QWidget* parent)
        : QWidget(parent)
        , m_priority(std::move(priority))
    {
        setFixedWidth(4);
        setMinimumHeight(64);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(taskPriorityTone(m_priority, this));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    QString m_priority;
};

// What the completion checkbox shows: checked (filled green) or not, and whether a change runs
// (the ring in place of the check mark).
struct TaskCheckLook {
    bool checked = false;
    bool busy = false;
};

// The looks of the checkboxes whose status change runs, by task id. The list draws the card of
// the task's new version while the change still runs; that card starts from the look the old
// card showed and changes from there, as one checkbox would.
QHash<QString, TaskCheckLook>& taskChangingLooks()
{
    static QHash<QString, TaskCheckLook> looks;
    return looks;
}

// The completion checkbox: a rounded square outlined in the medium border colour, filled green
// with a white check when completed; while a change runs a small progress ring stands in place
// of the check (white on the green fill, the secondary text colour on the empty box). A change
// of look (fill, border, check, ring) runs over 150 ms through the motion helper.
class TaskCardCheckbox final : public DesignButton {
public:
    static constexpr int kLookMs = 150;

    TaskCardCheckbox(bool checked, std::function<void()> onPressed, QWidget* parent)
        : DesignButton(parent)
        , m_look{checked, false}
        , m_fill(checked ? 1 : 0)
        , m_mark(checked ? 1 : 0)
    {
        setPressedCallback(std::move(onPressed));
        setFixedSize(22, 22);
        const QString name = checked ? u"Reopen"_s : u"Mark as done"_s;
        setAccessibleName(name);
        setToolTip(name);
        m_change.setParent(this);
        connect(&m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            const double t = v.toDouble();
            m_fill = m_fromFill + (target().fill - m_fromFill) * t;
            m_mark = m_fromMark + (target().mark - m_fromMark) * t;
            update();
        });
    }
    // Shows `look`, changing to it over 150 ms (at once while the desktop asks for less motion).
    void setLook(TaskCheckLook look)
    {
        const bool ringComes = look.busy && !m_look.busy;
        m_look = look;
        m_fromFill = m_fill;
        m_fromMark = m_mark;
        placeRing(ringComes);
        Motion::run(&m_change, 0.0, 1.0, kLookMs, QEasingCurve::Linear);
    }
    // Starts from `shown` (the look of the card this one takes the place of) and changes to
    // its own.
    void changeFrom(TaskCheckLook shown)
    {
        const TaskCheckLook own = m_look;
        m_look = shown;
        m_fill = shown.checked ? 1 : 0;
        m_mark = shown.checked && !shown.busy ? 1 : 0;
        setLook(own);
    }
    void setBusy(bool busy) { setLook({m_look.checked, busy}); }
    [[nodiscard]] bool isBusy() const { return m_look.busy; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QColor green = AppTheme::tokens(this).toneSuccessStrong;
        const QColor edge = isHovered() ? AppTheme::txtSecondary(this) : AppTheme::bdrMedium(this);
        const double f = std::clamp(m_fill, 0.0, 1.0);
        const QColor border = lerpColor(edge, green, f);
        painter.setPen(QPen(border, 1.5 - 0.5 * f));
        painter.setBrush(AppTheme::withOpacity(green, f));
        painter.drawRoundedRect(box, 6, 6);
        if (m_mark > 0) {
            painter.setOpacity(std::clamp(m_mark, 0.0, 1.0));
            AppIcons::paint(painter, box.adjusted(3, 3, -3, -3), AppIcons::check,
                            AppTheme::tokens(this).onMedia);
            painter.setOpacity(1);
        }
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()), CornerRadii::all(6), false);
        }
    }

private:
    struct Target {
        double fill;
        double mark;
    };
    [[nodiscard]] Target target() const
    {
        return {m_look.checked ? 1.0 : 0.0, m_look.checked && !m_look.busy ? 1.0 : 0.0};
    }
    void placeRing(bool fadeIn)
    {
        if (m_look.busy && !m_ring) {
            m_ring = new CircularLoader(this);
            m_ring->setLoaderSize(12);
            m_ring->setStrokeWidth(1.5);
            m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
        }
        if (!m_ring) {
            return;
        }
        if (m_look.checked) {
            m_ring->setColor(AppTheme::tokens(this).onMedia);
        } else {
            m_ring->setColorSource([](const QWidget* w) { return AppTheme::txtSecondary(w); });
        }
        m_ring->setVisible(m_look.busy);
        if (fadeIn) {
            Motion::fadeIn(m_ring, kLookMs, QEasingCurve::Linear);
        }
    }

    TaskCheckLook m_look;
    // How far the box is filled green (0 the empty box, 1 the green one) and how strongly the
    // check mark shows, now and where the running change began.
    double m_fill = 0;
    double m_mark = 0;
    double m_fromFill = 0;
    double m_fromMark = 0;
    QVariantAnimation m_change;
    CircularLoader* m_ring = nullptr;
};

// The assignee's letter in a small circle: tinted purple for an assignee, grey without one.
class TaskAssigneeAvatar final : public QWidget {
public:
    TaskAssigneeAvatar(const QString& letter, bool assigned, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_assigned(assigned)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(18, 18);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new StyledTextLabel(
            letter, TextStyles::labelSmallStrong.withSize(9), [assigned](const QWidget* w) {
                return assigned ? AppTheme::accentText(w, AppTheme::tokens(w).brandSecondary)
                                : AppTheme::txtSecondary(w);
            });
        text->setWordWrap(false);
        layout->addWidget(text, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_assigned
                             ? AppTheme::withOpacity(AppTheme::tokens(this).brandSecondary, 0.15)
                             : AppTheme::withOpacity(AppTheme::txtTertiary(this), 0.18));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    bool m_assigned = false;
};

} // namespace

TaskCard::TaskCard(Task task, QList<User> members, int depth, bool expanded, Actions actions,
                   QWidget* parent)
    : TaskCardSurface(parent)
    , m_task(std::move(task))
    , m_members(std::move(members))
    , m_actions(std::move(actions))
{
    setObjectName(u"TaskCard"_s);
    setAccessibleName(m_task.title());
    setOpenAction(m_actions.open);
    const bool completed = isCompleted();
    const QString status = m_task.status().toUpper();
    const bool overdue = isTaskOverdue(m_task.status(), m_task.dueDate());
    setOverdue(overdue);

    // A step sits one level in per depth, the whole card with it.
    setContentsMargins(depth * kStepIndent, 0, 0, 0);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 14, 12);
    outer->setSpacing(10);
    if (m_task.childCount() > 0 && m_actions.toggleExpand) {
        m_expand = new TopBarIconButton(
            expanded ? AppIcons::chevronDown : AppIcons::chevronRight,
            expanded ? u"Collapse steps"_s : u"Expand steps"_s, this,
            [this] { m_actions.toggleExpand(); }, this);
        outer->addWidget(m_expand, 0, Qt::AlignTop);
    }
    outer->addWidget(new TaskCardPriorityBar(m_task.priority(), this));

    m_checkbox = new TaskCardCheckbox(
        completed, [this] { AsyncErrors::detach(toggleCompletion()); }, this);
    outer->addWidget(m_checkbox, 0, Qt::AlignTop);
    if (const auto shown = taskChangingLooks().constFind(m_task.id());
        shown != taskChangingLooks().cend()) {
        static_cast<TaskCardCheckbox*>(m_checkbox)->changeFrom(*shown);
    }

    auto* body = new QVBoxLayout;
    body->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    m_title = new StyledTextLabel(
        m_task.title(), TextStyles::labelStrong.withStrikeOut(completed),
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this);
    m_title->setMaxLines(2);
    titleRow->addWidget(m_title, 1);
    if (m_task.childCount() > 0) {
        auto* percent =
            new ElegantToneChip(QString::number(m_task.completionPercent()) + u'%',
                                completed ? ElegantTone::success : ElegantTone::info, false, this);
        percent->setObjectName(u"taskCompletionChip"_s);
        titleRow->addWidget(percent, 0, Qt::AlignTop);
    }
    body->addLayout(titleRow);
    if (m_task.description() && !m_task.description()->isEmpty()) {
        auto* description = new StyledTextLabel(
            *m_task.description(), TextStyles::bodySmall,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, this);
        description->setMaxLines(2);
        body->addWidget(description);
    }
    if (!completed && m_task.lastProgressNote()) {
        auto* noteRow = new QHBoxLayout;
        noteRow->setSpacing(6);
        const auto muted = [](const QWidget* w) { return AppTheme::txtSecondary(w); };
        noteRow->addWidget(new LineIconView(AppIcons::pencil, 12, muted, this), 0, Qt::AlignTop);
        auto* note = new StyledTextLabel(m_task.lastProgressNote()->comment(),
                                         TextStyles::bodySmall.withItalic(), muted, this);
        note->setWordWrap(false);
        noteRow->addWidget(note, 1);
        body->addLayout(noteRow);
    }

    auto* meta = new QHBoxLayout;
    meta->setSpacing(12);
    auto* chevron = new LineIconView(AppIcons::chevronDown, 12, [status](const QWidget* w) {
        QColor tone = TaskStatusPill::toneOf(status, w);
        tone.setAlphaF(0.7);
        return tone;
    });
    m_pill = new TaskStatusPill(m_task.status(), chevron, this);
    m_pill->setAccessibleName(u"Status: "_s + formatTaskStatus(m_task.status()));
    // The pill takes its own press (a pill without a tap action is a plain box, and the press
    // would open the card instead).
    m_pill->setOnTap([this] { showStatusMenu(); });
    meta->addWidget(m_pill);
    meta->addWidget(new TaskMetaSeparator(this));
    if (completed) {
        m_dateText = u"Completed "_s + formatCompletedAt(m_task.updatedAt());
        meta->addWidget(new TaskMetaIconLabel(
            AppIcons::check, m_dateText,
            [](const QWidget* w) {
                return AppTheme::accentText(w, AppTheme::tokens(w).toneSuccessStrong);
            },
            false, this));
    } else if (m_task.dueDate()) {
        m_dateText = formatTaskDueDate(m_task.dueDate()).value_or(QString());
        meta->addWidget(new TaskMetaIconLabel(
            AppIcons::calendar, m_dateText,
            [overdue](const QWidget* w) {
                return overdue ? AppTheme::tokens(w).statusDanger : AppTheme::txtSecondary(w);
            },
            overdue, this));
    } else if (status != "CANCELLED"_L1) {
        m_dateText = u"No deadline"_s;
        auto* pick = new TextActionButton(
            new TaskMetaIconLabel(
                AppIcons::calendar, m_dateText,
                [](const QWidget* w) { return AppTheme::txtTertiary(w); }, false),
            [this] {
                AsyncErrors::detach([](QPointer<TaskCard> self, Task task) -> QCoro::Task<void> {
                    auto picking = pickTaskDueDate(self, task);
                    const std::optional<Task> picked = co_await std::move(picking);
                    if (self && picked && self->m_actions.changed) {
                        self->m_actions.changed(*picked);
                    }
                }(this, m_task));
            });
        pick->setPadding(QMarginsF(6, 2, 6, 2));
        pick->setAccessibleName(u"Set a due date"_s);
        pick->setToolTip(u"Set a due date"_s);
        meta->addWidget(pick);
    }
    meta->addWidget(new TaskMetaSeparator(this));
    std::optional<QString> name;
    if (m_task.assignedTo()) {
        for (const User& member : std::as_const(m_members)) {
            if (member.id() == *m_task.assignedTo()) {
                name = member.name().value_or(QString());
                break;
            }
        }
    }
    if (!name) {
        name = m_task.assignedToName();
    }
    const bool assigned = name.has_value();
    const QString letter = name && !name->isEmpty() ? name->left(1).toUpper() : u"U"_s;
    auto* who = new QWidget;
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(6);
    whoRow->addWidget(new TaskAssigneeAvatar(letter, assigned), 0, Qt::AlignVCenter);
    auto* whoName = new StyledTextLabel(
        assigned ? *name : u"Unassigned"_s, TextStyles::labelSmall, [assigned](const QWidget* w) {
            return assigned ? AppTheme::txtSecondary(w) : AppTheme::txtTertiary(w);
        });
    whoName->setWordWrap(false);
    whoRow->addWidget(whoName, 0, Qt::AlignVCenter);
    auto* assignee = new TextActionButton(who, [this] {
        AsyncErrors::detach(
            [](QPointer<TaskCard> self, Task task, QList<User> members) -> QCoro::Task<void> {
                auto picking = pickTaskAssignee(self, task, members);
                const std::optional<Task> picked = co_await std::move(picking);
                if (self && picked && self->m_actions.changed) {
                    self->m_actions.changed(*picked);
                }
            }(this, m_task, m_members));
    });
    assignee->setPadding(QMarginsF(6, 2, 6, 2));
    assignee->setAccessibleName(u"Assignee"_s);
    assignee->setToolTip(u"Assignee"_s);
    meta->addWidget(assignee);
    meta->addStretch(1);
    // The tags first: from the right when side by side, on top when stacked.
    m_metaAndTags = new QBoxLayout(QBoxLayout::RightToLeft);
    m_metaAndTags->setSpacing(0);
    if (!m_task.effectiveTags().isEmpty()) {
        m_tags = new TaskTagChipRow(m_task.effectiveTags(), 4, this);
        m_metaAndTags->addWidget(m_tags);
        m_tagGap = new QSpacerItem(16, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_metaAndTags->addItem(m_tagGap);
    }
    m_metaAndTags->addLayout(meta, 1);
    body->addLayout(m_metaAndTags);
    placeTags();
    outer->addLayout(body, 1);

    if (completed) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.7);
        setGraphicsEffect(effect);
    }
}

void TaskCard::resizeEvent(QResizeEvent* event)
{
    TaskCardSurface::resizeEvent(event);
    placeTags();
}

void TaskCard::placeTags()
{
    if (!m_tags || !m_metaAndTags) {
        return;
    }
    const bool beside = WidgetResponsive::isExpanded(this);
    const QBoxLayout::Direction direction =
        beside ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom;
    if (m_metaAndTags->direction() == direction) {
        return;
    }
    m_metaAndTags->setDirection(direction);
    if (beside) {
        m_tagGap->changeSize(16, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_metaAndTags->setAlignment(m_tags, {});
    } else {
        m_tagGap->changeSize(0, 12, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_metaAndTags->setAlignment(m_tags, Qt::AlignLeft);
    }
    m_metaAndTags->invalidate();
}

bool TaskCard::isCompleted() const
{
    return m_task.status().toUpper() == "COMPLETED"_L1;
}

double TaskCard::drawnOpacity() const
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

QCoro::Task<void> TaskCard::toggleCompletion()
{
    if (m_updating) {
        co_return;
    }
    if (m_task.status().toUpper() == "BLOCKED"_L1) {
        showInfo(this, u"Change status from the badge to keep the blocker context"_s);
        co_return;
    }
    auto changing = changeStatus(isCompleted() ? u"PENDING"_s : u"COMPLETED"_s);
    co_await std::move(changing);
}

QCoro::Task<void> TaskCard::changeStatus(QString status)
{
    if (m_updating || !m_actions.updateStatus) {
        co_return;
    }
    m_updating = true;
    refreshUpdating();
    QPointer<TaskCard> self(this);
    const QString id = m_task.id();
    taskChangingLooks().insert(id, {isCompleted(), true});
    auto sending = m_actions.updateStatus(m_task, status);
    const std::optional<Task> changed = co_await std::move(sending);
    taskChangingLooks().remove(id);
    if (!self) {
        co_return;
    }
    if (!changed) {
        showError(this, u"Could not change status"_s);
    }
    m_updating = false;
    refreshUpdating();
}

void TaskCard::refreshUpdating()
{
    static_cast<TaskCardCheckbox*>(m_checkbox)->setBusy(m_updating);
}

void TaskCard::showStatusMenu()
{
    if (m_updating) {
        return;
    }
    const QString current = m_task.status().toUpper();
    // Rows of 48 with an 8-pixel dot in each status's colour; the current one in its colour.
    QList<ElegantPopupItem> items = taskStatusMenuItems(m_task.status());
    for (ElegantPopupItem& item : items) {
        item.icon.reset();
        item.tone = [status = item.value.toString()](const QWidget* w) {
            return TaskStatusPill::toneOf(status, w);
        };
        item.height = 48;
    }
    showElegantPopup(m_pill, items, this, [this, current](const QVariant& value) {
        const QString chosen = value.toString();
        if (chosen.toUpper() != current) {
            AsyncErrors::detach(changeStatus(chosen));
        }
    });
}

QString TaskCard::formatCompletedAt(const Timestamp& updatedAt)
{
    const qint64 seconds = (Clock::nowMicros() - updatedAt.toMicrosSinceEpoch()) / 1000000;
    if (seconds < 60) {
        return u"Just now"_s;
    }
    if (seconds < 3600) {
        return QString::number(seconds / 60) + u"m ago"_s;
    }
    if (seconds < 24 * 3600) {
        return QString::number(seconds / 3600) + u"h ago"_s;
    }
    if (seconds < 7 * 24 * 3600) {
        return QString::number(seconds / (24 * 3600)) + u"d ago"_s;
    }
    return formatTaskDueDate(updatedAt).value_or(QString());
}
