#include "widgets/tasks/task_filter_sheet.h"

#include "theme/keld_palette.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/design_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor kSheetIndigo(0x3D, 0x4A, 0x94);
const QColor kSheetRed(0xE5, 0x3E, 0x3E);

QColor taskSheetStatusColour(const QString& status, const QWidget* context)
{
    const QString upper = status.toUpper();
    if (upper == "COMPLETED"_L1 || upper == "DONE"_L1) {
        return QColor(KeldPalette::green700);
    }
    if (upper == "IN_PROGRESS"_L1) {
        return QColor(KeldPalette::blue600);
    }
    if (upper == "BLOCKED"_L1) {
        return kSheetRed;
    }
    return AppTheme::txtSecondary(context);
}

QColor taskSheetPriorityColour(const QString& priority)
{
    if (priority == "HIGH"_L1) {
        return kSheetRed;
    }
    if (priority == "MEDIUM"_L1) {
        return QColor(KeldPalette::amber600);
    }
    return QColor(KeldPalette::green700);
}

QSet<QString> taskSheetToggled(QSet<QString> set, const QString& value)
{
    if (!set.remove(value)) {
        set.insert(value);
    }
    return set;
}

// A choice of the sheet: a rounded chip on the secondary background, or, chosen, tinted in its
// colour with a check before the label. Colours are read at paint time.
class TaskSheetChip final : public DesignButton {
public:
    TaskSheetChip(QString text, bool selected, QColor colour, std::function<void()> onTap)
        : m_text(std::move(text))
        , m_selected(selected)
        , m_colour(colour)
    {
        setPressedCallback(std::move(onTap));
        setCheckable(true);
        setChecked(selected);
        setAccessibleName(m_text);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF metrics(chipFont());
        double width = metrics.horizontalAdvance(m_text) + 2 * kPaddingX;
        if (m_selected) {
            width += kCheckSide + kCheckGap;
        }
        return {int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * kPaddingY))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = AppTheme::bgSecondary(this);
        QColor border = AppTheme::txtTertiary(this);
        border.setAlphaF(0.15);
        QColor ink = AppTheme::txtPrimary(this);
        if (m_selected) {
            fill = m_colour;
            fill.setAlphaF(0.1);
            border = m_colour;
            border.setAlphaF(0.3);
            ink = m_colour;
        } else if (isHovered()) {
            border.setAlphaF(0.35);
        }
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 8, 8);
        double x = kPaddingX;
        if (m_selected) {
            AppIcons::paint(painter,
                            QRectF(x, (height() - kCheckSide) / 2.0, kCheckSide, kCheckSide),
                            AppIcons::check, ink);
            x += kCheckSide + kCheckGap;
        }
        painter.setFont(chipFont());
        painter.setPen(ink);
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_text);
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()), CornerRadii::all(8), false);
        }
    }

private:
    static constexpr double kPaddingX = 10;
    static constexpr double kPaddingY = 5;
    static constexpr double kCheckSide = 12;
    static constexpr double kCheckGap = 4;

    [[nodiscard]] QFont chipFont() const
    {
        return ZoomScope::font(this,
                               m_selected ? TextStyles::labelEmphasis : TextStyles::labelMedium);
    }

    QString m_text;
    bool m_selected;
    QColor m_colour;
};

} // namespace

TaskFilterSheet::TaskFilterSheet(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_filters(m_inputs.filters)
    , m_sortOption(m_inputs.sortOption)
    , m_sortAscending(m_inputs.sortAscending)
{
    setObjectName(u"TaskFilterSheet"_s);
    auto* layout = new QVBoxLayout(this);
    // The top margin holds the drag handle, which paintEvent draws.
    layout->setContentsMargins(20, 24, 20, 20);
    auto* header = new QHBoxLayout;
    header->addWidget(new StyledTextLabel(
                          u"Filter & Sort"_s, TextStyles::headlineSmall,
                          [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this),
                      1);
    auto* clear = new QToolButton(this);
    clear->setText(u"Clear All"_s);
    clear->setAccessibleName(u"Clear All"_s);
    clear->setAutoRaise(true);
    clear->setStyleSheet(u"QToolButton{color:%1;}"_s.arg(kSheetRed.name()));
    connect(clear, &QToolButton::clicked, this, &TaskFilterSheet::clearAll);
    m_clearAll = clear;
    header->addWidget(clear);
    auto* apply = new QPushButton(u"Apply"_s, this);
    apply->setAccessibleName(u"Apply"_s);
    apply->setDefault(true);
    apply->setStyleSheet(
        u"QPushButton{background:%1;color:white;border-radius:8px;padding:6px 16px;}"_s.arg(
            kSheetIndigo.name()));
    connect(apply, &QPushButton::clicked, this, &TaskFilterSheet::apply);
    m_apply = apply;
    header->addWidget(apply);
    layout->addLayout(header);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    ThemedScrollBar::install(m_scroll);
    auto* holder = new QWidget;
    m_bodyLayout = new QVBoxLayout(holder);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(holder);
    // The sheet's own card shows through the sections.
    holder->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    if (!m_inputs.members.isEmpty()) {
        m_searchField = new QLineEdit(this);
        m_searchField->setPlaceholderText(u"Search team members..."_s);
        m_searchField->setAccessibleName(u"Search team members"_s);
        m_searchField->setClearButtonEnabled(true);
        connect(m_searchField, &QLineEdit::textChanged, this, &TaskFilterSheet::setMemberSearch);
    }
    rebuild();
}

QCoro::Task<void> TaskFilterSheet::show(QWidget* context, Inputs inputs)
{
    ElegantRawSheetOptions options;
    options.backgroundColor = Qt::transparent;
    auto showing = showElegantRawSheetValue(
        context,
        [inputs = std::move(inputs)](QWidget*) -> QWidget* { return new TaskFilterSheet(inputs); },
        options);
    std::ignore = co_await std::move(showing);
}

QSize TaskFilterSheet::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_scroll && m_scroll->widget()) {
        // The scroll area's own hint is bounded; the sheet wants the whole body.
        hint.rheight() += m_scroll->widget()->sizeHint().height() - m_scroll->sizeHint().height();
    }
    const QWidget* top = window();
    if (top && top != this) {
        hint.setHeight(std::min(hint.height(), int(top->height() * kMaxWindowShare)));
    }
    return hint;
}

void TaskFilterSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(roundedRectPath(QRectF(rect()), CornerRadii::top(20)), AppTheme::bgCard(this));
    QColor handle = AppTheme::txtTertiary(this);
    handle.setAlphaF(0.4);
    painter.setBrush(handle);
    painter.drawRoundedRect(QRectF((width() - 36) / 2.0, 10, 36, 4), 2, 2);
}

bool TaskFilterSheet::showsClearAll() const
{
    return m_filters.hasActiveFilters() || m_sortOption != TaskSortOption::dueDate;
}

QString TaskFilterSheet::formatLabel(const QString& value)
{
    QStringList words = QString(value).replace(u'_', u' ').split(u' ');
    for (QString& word : words) {
        if (!word.isEmpty()) {
            word = word.left(1).toUpper() + word.mid(1).toLower();
        }
    }
    return words.join(u' ');
}

QString TaskFilterSheet::sortChipText(TaskSortOption option) const
{
    if (option != m_sortOption) {
        return taskSortOptionLabel(option);
    }
    return (m_sortAscending ? u"↑ "_s : u"↓ "_s) + taskSortOptionLabel(option);
}

void TaskFilterSheet::chooseSort(TaskSortOption option)
{
    if (option == m_sortOption) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortOption = option;
        m_sortAscending = true;
    }
    rebuild();
}

void TaskFilterSheet::toggleStatus(const QString& status)
{
    m_filters = m_filters.copyWith({.statuses = taskSheetToggled(m_filters.statuses(), status)});
    rebuild();
}

void TaskFilterSheet::togglePriority(const QString& priority)
{
    m_filters =
        m_filters.copyWith({.priorities = taskSheetToggled(m_filters.priorities(), priority)});
    rebuild();
}

void TaskFilterSheet::toggleTag(const QString& tag)
{
    m_filters = m_filters.copyWith({.tags = taskSheetToggled(m_filters.tags(), tag)});
    rebuild();
}

void TaskFilterSheet::chooseDueDate(TaskDueDateFilter filter)
{
    m_filters = m_filters.copyWith({.dueDateFilter = filter});
    rebuild();
}

void TaskFilterSheet::setMemberSearch(const QString& text)
{
    m_search = text;
    rebuild();
}

void TaskFilterSheet::chooseMember(const QString& userId)
{
    m_filters = m_filters.copyWith({.assigneeId = userId});
    rebuild();
}

void TaskFilterSheet::chooseAllMembers()
{
    m_filters = m_filters.copyWith({.clearAssignee = true});
    rebuild();
}

void TaskFilterSheet::clearAll()
{
    m_filters = TaskFilters::empty();
    m_sortOption = TaskSortOption::dueDate;
    m_sortAscending = true;
    rebuild();
}

void TaskFilterSheet::apply()
{
    // Copies first: a callback may close the page that owns the sheet.
    const TaskFilters filters = m_filters;
    const TaskSortOption sort = m_sortOption;
    const bool ascending = m_sortAscending;
    const auto inputs = m_inputs;
    if (inputs.onFilters) {
        inputs.onFilters(filters);
    }
    if (inputs.onSort) {
        inputs.onSort(sort);
    }
    if (inputs.onDirection) {
        inputs.onDirection(ascending);
    }
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop();
    }
}

QWidget* TaskFilterSheet::chip(const QString& text, bool selected, QColor colour,
                               std::function<void()> onTap)
{
    return new TaskSheetChip(text, selected, colour, std::move(onTap));
}

void TaskFilterSheet::rebuild()
{
    m_clearAll->setVisible(showsClearAll());
    if (m_searchField) {
        m_searchField->setParent(nullptr);
    }
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    const auto section = [&](const QString& title) {
        column->addSpacing(8);
        column->addWidget(
            new StyledTextLabel(title, TextStyles::overlineStrong,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    };
    const auto chipRow = [&](const QList<QWidget*>& chips) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        for (QWidget* c : chips) {
            row->addWidget(c);
        }
        row->addStretch(1);
        column->addLayout(row);
    };
    section(u"SORT BY"_s);
    QList<QWidget*> sorts;
    for (const TaskSortOption option : {TaskSortOption::dueDate, TaskSortOption::priority,
                                        TaskSortOption::createdAt, TaskSortOption::alphabetical}) {
        sorts.append(chip(sortChipText(option), option == m_sortOption, kSheetIndigo,
                          [this, option] { chooseSort(option); }));
    }
    chipRow(sorts);
    section(u"STATUS"_s);
    QList<QWidget*> statuses;
    for (const char* status : {"PENDING", "IN_PROGRESS", "BLOCKED", "COMPLETED", "CANCELLED"}) {
        const QString value = QLatin1String(status);
        statuses.append(chip(formatLabel(value), m_filters.statuses().contains(value),
                             taskSheetStatusColour(value, this),
                             [this, value] { toggleStatus(value); }));
    }
    chipRow(statuses);
    section(u"PRIORITY"_s);
    QList<QWidget*> priorities;
    for (const char* priority : {"HIGH", "MEDIUM", "LOW"}) {
        const QString value = QLatin1String(priority);
        priorities.append(chip(u"● "_s + value, m_filters.priorities().contains(value),
                               taskSheetPriorityColour(value),
                               [this, value] { togglePriority(value); }));
    }
    chipRow(priorities);
    section(u"DUE DATE"_s);
    QList<QWidget*> dues;
    for (const TaskDueDateFilter filter :
         {TaskDueDateFilter::all, TaskDueDateFilter::overdue, TaskDueDateFilter::today,
          TaskDueDateFilter::thisWeek, TaskDueDateFilter::upcoming}) {
        dues.append(chip(taskDueDateFilterLabel(filter), m_filters.dueDateFilter() == filter,
                         kSheetIndigo, [this, filter] { chooseDueDate(filter); }));
    }
    chipRow(dues);
    if (!m_inputs.availableTags.isEmpty()) {
        section(u"TAGS"_s);
        QList<QWidget*> tags;
        for (const QString& tag : std::as_const(m_inputs.availableTags)) {
            tags.append(chip(tag, m_filters.tags().contains(tag), kSheetIndigo,
                             [this, tag] { toggleTag(tag); }));
        }
        chipRow(tags);
    }
    m_memberLabels.clear();
    m_moreNote.clear();
    if (!m_inputs.members.isEmpty()) {
        section(u"ASSIGNEE"_s);
        column->addWidget(m_searchField);
        QList<User> matches;
        for (const User& member : std::as_const(m_inputs.members)) {
            if (m_search.isEmpty() ||
                (member.name() && member.name()->toLower().contains(m_search.toLower()))) {
                matches.append(member);
            }
        }
        const auto row = [&](const QString& avatar, const QString& label, bool selected,
                             std::function<void()> onTap) {
            auto* button =
                new TextActionButton((avatar.isEmpty() ? QString() : u"("_s + avatar + u")  "_s) +
                                         label + (selected ? u"   ✓"_s : QString()),
                                     selected ? TextStyles::labelStrong : TextStyles::labelMedium,
                                     [selected](const QWidget* w) {
                                         return selected ? kSheetIndigo : AppTheme::txtPrimary(w);
                                     },
                                     [onTap = std::move(onTap)] { onTap(); });
            button->setAccessibleName(label.isEmpty() ? u"Member"_s : label);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setPadding(QMarginsF(8, 8, 8, 8));
            button->setRadius(CornerRadii::all(8));
            column->addWidget(button);
        };
        row(QString(), u"All Team Members"_s, !m_filters.assigneeId(),
            [this] { chooseAllMembers(); });
        for (int i = 0; i < matches.size() && i < kMaxMemberRows; ++i) {
            const User& member = matches[i];
            const QString name = member.name().value_or(QString());
            const QString avatar = name.isEmpty() ? u"?"_s : name.left(1).toUpper();
            const QString label = member.name() ? *member.name() : member.email();
            m_memberLabels.append(label);
            row(avatar, label, m_filters.assigneeId() == member.id(),
                [this, id = member.id()] { chooseMember(id); });
        }
        if (matches.size() > kMaxMemberRows) {
            m_moreNote = QString::number(matches.size() - kMaxMemberRows) + u" more members..."_s;
            column->addWidget(
                new StyledTextLabel(m_moreNote, TextStyles::bodySmall,
                                    [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
        }
    }
    column->addStretch(1);
    m_bodyLayout->addWidget(m_body);
    m_body->show();
    if (m_searchField && !m_search.isEmpty()) {
        m_searchField->setFocus();
    }
}
