#include "widgets/tasks/task_list.h"

#include "state/task_state_provider.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/tinted_badge.h"
#include "utils/async_errors.h"
#include "utils/task_visuals.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The gap under each card and placeholder.
constexpr int kTaskListRowGap = 12;

// On an opacity effect the fade put on or took over: the opacity of the row's own look (a done
// card's 70 %), which the fade scales and gives back at its end.
constexpr const char* kTaskListRestOpacity = "taskListRestOpacity";

void taskListFadeRow(QWidget* row, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(row);
        effect->setProperty(kTaskListRestOpacity, 1.0);
        row->setGraphicsEffect(effect);
    } else if (!effect->property(kTaskListRestOpacity).isValid()) {
        effect->setProperty(kTaskListRestOpacity, effect->opacity());
    }
    effect->setOpacity(effect->property(kTaskListRestOpacity).toDouble() * opacity);
}

void taskListEndRowFade(QWidget* row)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
    if (!effect || !effect->property(kTaskListRestOpacity).isValid()) {
        return;
    }
    const double rest = effect->property(kTaskListRestOpacity).toDouble();
    if (rest >= 1) {
        // A row left with an effect keeps drawing through a buffer.
        row->setGraphicsEffect(nullptr);
        return;
    }
    effect->setProperty(kTaskListRestOpacity, QVariant());
    effect->setOpacity(rest);
}

// One grey bar of a loading row, rounded at its ends.
class TaskListPlaceholderBar final : public QWidget {
public:
    TaskListPlaceholderBar(double alpha, QWidget* parent)
        : QWidget(parent)
        , m_alpha(alpha)
    {
        setFixedHeight(12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = AppTheme::txtTertiary(this);
        fill.setAlphaF(m_alpha);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    double m_alpha;
};

bool taskListSameCard(const Task& a, const Task& b)
{
    const auto note = [](const Task& task) {
        return task.lastProgressNote() ? task.lastProgressNote()->comment() : QString();
    };
    return a.id() == b.id() && a.title() == b.title() && a.description() == b.description() &&
           a.status() == b.status() && a.priority() == b.priority() && a.dueDate() == b.dueDate() &&
           a.assignedTo() == b.assignedTo() && a.assignedToName() == b.assignedToName() &&
           a.updatedAt() == b.updatedAt() && a.childCount() == b.childCount() &&
           a.completionPercent() == b.completionPercent() &&
           a.effectiveTags() == b.effectiveTags() && note(a) == note(b) &&
           bool(a.lastProgressNote()) == bool(b.lastProgressNote());
}

bool taskListSameMembers(const QList<User>& a, const QList<User>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id() != b[i].id() || a[i].name() != b[i].name()) {
            return false;
        }
    }
    return true;
}

} // namespace

TaskList::TaskList(QList<Task> tasks, QList<User> members, TaskStateProvider* tree, Actions actions,
                   QWidget* parent)
    : QWidget(parent)
    , m_tasks(std::move(tasks))
    , m_members(std::move(members))
    , m_tree(tree)
    , m_actions(std::move(actions))
{
    setObjectName(u"TaskList"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new LazyListView(this);
    m_view->setObjectName(u"TaskListRows"_s);
    m_view->setPadding(QMarginsF(16, 0, 16, 24));
    layout->addWidget(m_view);
    m_groups = groupTasksByStatus(m_tasks);
    for (const bool completedSection : {true, false}) {
        auto* animation = new QVariantAnimation(this);
        fadeOf(completedSection).animation = animation;
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this, completedSection](const QVariant& value) {
                    applyFade(completedSection, value.toDouble());
                });
        connect(animation, &QAbstractAnimation::finished, this,
                [this, completedSection] { fadeFinished(completedSection); });
    }
    m_view->setRowBuilder([this](int index) { return buildRow(index); });
    if (m_tree) {
        connect(m_tree, &TaskStateProvider::changed, this, &TaskList::rebuild);
    }
    rebuild();
}

void TaskList::setTasks(QList<Task> tasks, QList<User> members)
{
    m_tasks = std::move(tasks);
    if (!taskListSameMembers(m_members, members)) {
        // Every card names its assignee from the members: none is kept.
        m_members = std::move(members);
        m_rows.clear();
        m_view->replaceRows(0, m_view->rowCount(), 0);
    }
    m_groups = groupTasksByStatus(m_tasks);
    rebuild();
}

QList<TaskTreeRow> TaskList::rowsOf(const TaskGroup& group) const
{
    TaskStateProvider* tree = m_tree.data();
    TaskTreeLookup lookup{
        [tree](const QString& id) { return tree ? tree->getCachedTask(id) : std::nullopt; },
        [tree](const QString& id) { return tree && tree->isExpanded(id); },
        [tree](const QString& id) {
            return tree ? tree->getCachedChildren(id) : std::optional<QList<Task>>();
        },
        [tree](const QString& id) { return tree && tree->isLoadingChildren(id); },
    };
    return flattenTaskTree(group.tasks, lookup);
}

QList<TaskCard*> TaskList::cards() const
{
    QList<TaskCard*> cards;
    for (const int index : m_view->builtRows()) {
        if (auto* card = qobject_cast<TaskCard*>(m_view->rowWidget(index))) {
            cards.append(card);
        }
    }
    return cards;
}

void TaskList::toggleSection(bool completedSection)
{
    bool& open = completedSection ? m_completedOpen : m_cancelledOpen;
    open = !open;
    SectionFade& fade = fadeOf(completedSection);
    // From where a running fade stands, so that a section opened again while it fades out
    // comes back without a jump.
    const bool running = fade.animation->state() == QAbstractAnimation::Running;
    const double from = running ? fade.animation->currentValue().toDouble() : (open ? 0.0 : 1.0);
    const bool focused = holdsFocus(completedSection);
    fade.closing = !open;
    rebuild();
    // The header was built again for its new chevron: the focus goes to the new one.
    if (focused) {
        focusHeader(completedSection);
    }
    if (!Motion::reduced()) {
        applyFade(completedSection, from);
    }
    // With less motion the end comes at once: the rows of a closed section go here.
    Motion::run(fade.animation, from, open ? 1.0 : 0.0, kSectionFadeMs, QEasingCurve::InOutQuad);
}

bool TaskList::isSectionFading(bool completedSection) const
{
    return fadeOf(completedSection).animation->state() == QAbstractAnimation::Running;
}

TaskList::SectionFade& TaskList::fadeOf(bool completedSection)
{
    return completedSection ? m_completedFade : m_cancelledFade;
}

const TaskList::SectionFade& TaskList::fadeOf(bool completedSection) const
{
    return completedSection ? m_completedFade : m_cancelledFade;
}

bool TaskList::isRowOf(int index, bool completedSection) const
{
    if (index < 0 || index >= m_rows.size() || m_rows[index].kind == Row::Kind::header) {
        return false;
    }
    const TaskGroup& group = m_groups.value(m_rows[index].group);
    return completedSection ? group.completed : group.cancelled;
}

bool TaskList::holdsFocus(bool completedSection) const
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused) {
        return false;
    }
    for (const int index : m_view->builtRows()) {
        if (index >= m_rows.size()) {
            continue;
        }
        const TaskGroup& group = m_groups.value(m_rows[index].group);
        if (!(completedSection ? group.completed : group.cancelled)) {
            continue;
        }
        const QWidget* widget = m_view->rowWidget(index);
        if (widget && (widget == focused || widget->isAncestorOf(focused))) {
            return true;
        }
    }
    return false;
}

void TaskList::focusHeader(bool completedSection)
{
    m_view->layoutNow();
    for (int index = 0; index < m_rows.size(); ++index) {
        const Row& row = m_rows[index];
        const TaskGroup& group = m_groups.value(row.group);
        if (row.kind != Row::Kind::header ||
            !(completedSection ? group.completed : group.cancelled)) {
            continue;
        }
        QWidget* header = m_view->rowWidget(index);
        if (auto* fold = header ? header->findChild<TextActionButton*>() : nullptr) {
            fold->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
}

void TaskList::applyFade(bool completedSection, double opacity)
{
    const SectionFade& fade = fadeOf(completedSection);
    for (const int index : m_view->builtRows()) {
        if (!isRowOf(index, completedSection)) {
            continue;
        }
        QWidget* row = m_view->rowWidget(index);
        if (!row) {
            continue;
        }
        // Rows on their way out take no clicks.
        row->setAttribute(Qt::WA_TransparentForMouseEvents, fade.closing);
        if (opacity >= 1 && !fade.closing) {
            taskListEndRowFade(row);
        } else {
            taskListFadeRow(row, opacity);
        }
    }
}

void TaskList::fadeFinished(bool completedSection)
{
    SectionFade& fade = fadeOf(completedSection);
    if (!fade.closing) {
        applyFade(completedSection, 1.0);
        return;
    }
    // The rows go now; a focus left in them moves to the header rather than to whatever row
    // comes next.
    const bool focused = holdsFocus(completedSection);
    fade.closing = false;
    rebuild();
    if (focused) {
        focusHeader(completedSection);
    }
}

QList<TaskList::Row> TaskList::flatten() const
{
    QList<Row> rows;
    for (int g = 0; g < m_groups.size(); ++g) {
        const TaskGroup& group = m_groups[g];
        const bool folding = group.completed || group.cancelled;
        const bool open = !folding || isSectionOpen(group.completed);
        rows.append({.kind = Row::Kind::header,
                     .group = g,
                     .open = open,
                     .title = group.title,
                     .count = group.tasks.size()});
        // A closed section keeps its rows while they fade out.
        if (!open && !(folding && fadeOf(group.completed).closing)) {
            continue;
        }
        for (const TaskTreeRow& row : rowsOf(group)) {
            if (row.placeholder) {
                rows.append({.kind = Row::Kind::placeholder, .group = g, .depth = row.depth});
                continue;
            }
            const bool expanded = m_tree && m_tree->isExpanded(row.task->id());
            rows.append({.kind = Row::Kind::card,
                         .group = g,
                         .depth = row.depth,
                         .expanded = expanded,
                         .task = row.task});
        }
    }
    return rows;
}

bool TaskList::sameRow(const Row& a, const Row& b)
{
    if (a.kind != b.kind || a.depth != b.depth) {
        return false;
    }
    switch (a.kind) {
    case Row::Kind::header:
        return a.title == b.title && a.count == b.count && a.open == b.open;
    case Row::Kind::placeholder:
        return true;
    case Row::Kind::card:
        return a.expanded == b.expanded && taskListSameCard(*a.task, *b.task);
    }
    return false;
}

void TaskList::rebuild()
{
    QList<Row> rows = flatten();
    m_placeholders = int(std::count_if(rows.cbegin(), rows.cend(), [](const Row& row) {
        return row.kind == Row::Kind::placeholder;
    }));
    // Only the rows between the unchanged start and end are built again.
    qsizetype head = 0;
    const qsizetype shorter = std::min(rows.size(), m_rows.size());
    while (head < shorter && sameRow(rows[head], m_rows[head])) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < shorter - head &&
           sameRow(rows[rows.size() - 1 - tail], m_rows[m_rows.size() - 1 - tail])) {
        ++tail;
    }
    const qsizetype removed = m_rows.size() - head - tail;
    const qsizetype inserted = rows.size() - head - tail;
    m_rows = std::move(rows);
    if (removed > 0 || inserted > 0) {
        m_view->replaceRows(int(head), int(removed), int(inserted));
    }
}

QWidget* TaskList::buildRow(int index)
{
    if (index < 0 || index >= m_rows.size()) {
        return nullptr;
    }
    const Row& row = m_rows[index];
    QWidget* built = nullptr;
    switch (row.kind) {
    case Row::Kind::header:
        return buildHeader(m_groups.value(row.group), row.open);
    case Row::Kind::placeholder:
        built = buildPlaceholder(row.depth);
        break;
    case Row::Kind::card:
        built = buildCard(row);
        break;
    }
    // A row built while its section fades (in view as it opens, or scrolled to as it closes)
    // joins the fade where it stands; rows built later appear at once.
    const TaskGroup& group = m_groups.value(row.group);
    if (built && (group.completed || group.cancelled)) {
        const SectionFade& fade = fadeOf(group.completed);
        if (fade.animation->state() == QAbstractAnimation::Running) {
            built->setAttribute(Qt::WA_TransparentForMouseEvents, fade.closing);
            taskListFadeRow(built, fade.animation->currentValue().toDouble());
        }
    }
    return built;
}

QWidget* TaskList::buildHeader(const TaskGroup& group, bool open)
{
    const bool folding = group.completed || group.cancelled;
    // The section tones are lightened in dark, as the accents are, to keep their contrast. Read
    // at paint time, so the header follows a theme change.
    const auto tone = [blocked = group.blocked, completed = group.completed,
                       cancelled = group.cancelled](const QWidget* w) {
        if (blocked) {
            return AppTheme::accentText(w, AppTheme::tokens(w).statusDanger);
        }
        if (completed) {
            return AppTheme::accentText(w, AppTheme::tokens(w).toneSuccessStrong);
        }
        if (cancelled) {
            return AppTheme::txtTertiary(w);
        }
        return AppTheme::txtSecondary(w);
    };
    auto* header = new QWidget;
    header->setObjectName(u"TaskListHeader"_s);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 16, 4, 8);
    row->setSpacing(8);
    auto* badge =
        new TintedBadge(QString::number(group.tasks.size()), TextStyles::labelSmallStrong, tone);
    badge->setObjectName(u"TaskListCount"_s);
    if (folding) {
        auto* line = new QWidget;
        auto* inside = new QHBoxLayout(line);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->setSpacing(8);
        inside->addWidget(
            new LineIconView(open ? AppIcons::chevronDown : AppIcons::chevronRight, 16, tone));
        inside->addWidget(new StyledTextLabel(group.title, TextStyles::labelStrong, tone));
        inside->addWidget(badge);
        const bool completedSection = group.completed;
        auto* fold = new TextActionButton(
            line, [this, completedSection] { toggleSection(completedSection); });
        fold->setPadding(QMarginsF(4, 4, 8, 4));
        fold->setAccessibleName(group.title + (open ? u", open"_s : u", closed"_s));
        row->addWidget(fold);
    } else {
        row->addWidget(new StyledTextLabel(group.title, TextStyles::labelStrong, tone, header));
        row->addWidget(badge);
    }
    row->addStretch(1);
    return header;
}

QWidget* TaskList::buildCard(const Row& row)
{
    const Task& task = *row.task;
    TaskCard::Actions actions;
    actions.open = [open = m_actions.open, task] {
        if (open) {
            open(task);
        }
    };
    actions.changed = m_actions.changed;
    actions.updateStatus = m_actions.updateStatus;
    if (task.childCount() > 0 && m_tree) {
        actions.toggleExpand = [tree = m_tree, id = task.id()] {
            if (tree) {
                AsyncErrors::detach(tree->toggleExpanded(id));
            }
        };
    }
    auto* card = new TaskCard(task, m_members, row.depth, row.expanded, actions);
    // The gap to the next row lies in the card's bottom margin, outside what it paints.
    const QMargins margins = card->contentsMargins();
    card->setContentsMargins(margins.left(), margins.top(), margins.right(), kTaskListRowGap);
    return card;
}

QWidget* TaskList::buildPlaceholder(int depth)
{
    auto* card = new QWidget;
    card->setObjectName(u"TaskListPlaceholder"_s);
    card->setFixedHeight(56 + kTaskListRowGap);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(depth * TaskCard::kStepIndent + 12, 0, 12, kTaskListRowGap);
    auto* longBar = new TaskListPlaceholderBar(0.25, card);
    auto* shortBar = new TaskListPlaceholderBar(0.15, card);
    shortBar->setFixedWidth(60);
    row->addWidget(longBar, 1);
    row->addSpacing(24);
    row->addWidget(shortBar);
    return card;
}
