#include "widgets/tasks/task_filter_sheet.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"
#include "theme/ui/design_button.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/team_initial_tile.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "utils/text_controller.h"
#include "widgets/tasks/task_card_surface.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tone a status chip takes when picked.
QColor taskSheetStatusColour(const QString& status, const QWidget* context)
{
    const QString upper = status.toUpper();
    if (upper == "COMPLETED"_L1 || upper == "DONE"_L1) {
        return AppTheme::tokens(context).toneSuccessStrong;
    }
    if (upper == "IN_PROGRESS"_L1) {
        return AppTheme::tokens(context).toneInfo;
    }
    if (upper == "BLOCKED"_L1) {
        return AppTheme::tokens(context).statusDanger;
    }
    return AppTheme::txtSecondary(context);
}

QSet<QString> taskSheetToggled(QSet<QString> set, const QString& value)
{
    if (!set.remove(value)) {
        set.insert(value);
    }
    return set;
}

// A choice of the sheet: a rounded chip on the secondary surface under a light outline, or,
// picked, tinted in its tone with a check before the label (the brand as the theme adapts it
// when the chip has no tone of its own; a tone is lightened in dark as the accents are, so the
// label keeps its contrast). Optionally a dot in `dot` before the label and a direction mark
// after it. Colours are read at paint time.
class TaskSheetChip final : public DesignButton {
public:
    enum class Mark { none, ascending, descending };

    struct Look {
        QString text;
        bool selected = false;
        std::optional<QColor> tone;
        std::optional<QColor> dot;
        Mark mark = Mark::none;
    };

    TaskSheetChip(Look look, std::function<void()> onTap)
        : m_look(std::move(look))
    {
        setPressedCallback(std::move(onTap));
        setCheckable(true);
        setChecked(m_look.selected);
        QString name = m_look.text;
        if (m_look.mark != Mark::none) {
            name += m_look.mark == Mark::ascending ? u", ascending"_s : u", descending"_s;
        }
        setAccessibleName(name);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF metrics(chipFont());
        double width = metrics.horizontalAdvance(m_look.text) + 2 * kPaddingX;
        if (m_look.selected) {
            width += kIconSide + kIconGap;
        }
        if (m_look.dot) {
            width += kDotSide + kIconGap;
        }
        if (m_look.mark != Mark::none) {
            width += kIconGap + kIconSide;
        }
        return {int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * kPaddingY))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const ChipStyle& rest = ChipStyles::neutral;
        const KeldTokens& tokens = AppTheme::tokens(this);
        QColor fill = roleColor(tokens, rest.fill);
        QColor border = roleColor(tokens, rest.border);
        QColor ink = roleColor(tokens, rest.label);
        if (isHovered()) {
            border = AppTheme::txtTertiary(this);
        }
        if (m_look.selected) {
            const ChipStyle& picked = ChipStyles::accent;
            const QColor tone = m_look.tone ? AppTheme::accentText(this, *m_look.tone)
                                            : roleColor(tokens, picked.label);
            fill = tone;
            fill.setAlphaF(picked.fillOpacity);
            border = tone;
            border.setAlphaF(picked.borderOpacity);
            ink = tone;
        }
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, kRadius, kRadius);
        double x = kPaddingX;
        if (m_look.selected) {
            AppIcons::paint(painter, QRectF(x, (height() - kIconSide) / 2.0, kIconSide, kIconSide),
                            AppIcons::check, ink);
            x += kIconSide + kIconGap;
        }
        if (m_look.dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*m_look.dot);
            painter.drawEllipse(QRectF(x, (height() - kDotSide) / 2.0, kDotSide, kDotSide));
            x += kDotSide + kIconGap;
        }
        painter.setFont(chipFont());
        painter.setPen(ink);
        const double textWidth = QFontMetricsF(chipFont()).horizontalAdvance(m_look.text);
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_look.text);
        if (m_look.mark != Mark::none) {
            x += textWidth + kIconGap;
            AppIcons::paint(
                painter, QRectF(x, (height() - kIconSide) / 2.0, kIconSide, kIconSide),
                m_look.mark == Mark::ascending ? AppIcons::chevronUp : AppIcons::chevronDown, ink);
        }
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()), CornerRadii::all(kRadius), false);
        }
    }

private:
    static constexpr double kPaddingX = 10;
    static constexpr double kPaddingY = 5;
    static constexpr double kIconSide = 12;
    static constexpr double kIconGap = 4;
    static constexpr double kDotSide = 8;
    static constexpr double kRadius = 8;

    [[nodiscard]] QFont chipFont() const
    {
        return ZoomScope::font(this, m_look.selected ? TextStyles::labelEmphasis
                                                     : TextStyles::labelMedium);
    }

    Look m_look;
};

// A member row of the assignee section: the initial, the name from the left, a check at the end
// when picked.
QWidget* taskSheetMemberRow(const QString& initial, const QString& label, bool selected,
                            std::function<void()> onTap)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    if (initial.isEmpty()) {
        row->addWidget(new LineIconView(
            AppIcons::users, 16, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    } else {
        row->addWidget(
            new TeamInitialTile(initial, 24, 12, TextStyles::labelSmallStrong, selected));
    }
    const auto ink = [selected](const QWidget* w) {
        return selected ? roleColor(AppTheme::tokens(w), ChipStyles::accent.label)
                        : AppTheme::txtPrimary(w);
    };
    row->addWidget(new StyledTextLabel(
                       label, selected ? TextStyles::labelStrong : TextStyles::labelMedium, ink),
                   1);
    if (selected) {
        row->addWidget(new LineIconView(AppIcons::check, 16, ink));
    }
    auto* button = new TextActionButton(line, [onTap = std::move(onTap)] { onTap(); });
    // A list row: the content runs the whole width from the left, not centred like a label.
    button->layout()->setAlignment(line, Qt::AlignVCenter);
    button->setAccessibleName(label.isEmpty() ? u"Member"_s : label);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setPadding(QMarginsF(8, 6, 8, 6));
    button->setRadius(CornerRadii::all(8));
    return button;
}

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
    // The sheet frame around it draws the card and the handle and pads the body.
    layout->setContentsMargins(4, 0, 4, 4);
    auto* header = new QHBoxLayout;
    header->addWidget(new StyledTextLabel(
                          u"Filter & Sort"_s, TextStyles::headlineSmall,
                          [](const QWidget* w) { return AppTheme::txtPrimary(w); }, this),
                      1);
    auto* clear = new TextActionButton(
        u"Clear All"_s, TextStyles::labelStrong,
        [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; }, [this] { clearAll(); },
        this);
    clear->setAccessibleName(u"Clear All"_s);
    clear->setPadding(QMarginsF(10, 6, 10, 6));
    m_clearAll = clear;
    header->addWidget(clear);
    header->addSpacing(4);
    auto* applying = PrimaryButton::topBar(
        u"Apply"_s, [this] { apply(); }, this);
    applying->setAccessibleName(u"Apply"_s);
    m_apply = applying;
    header->addWidget(applying);
    layout->addLayout(header);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    ThemedScrollBar::install(m_scroll);
    auto* holder = new QWidget;
    m_bodyLayout = new QVBoxLayout(holder);
    // Room on the right for the scroll bar beside the sections.
    m_bodyLayout->setContentsMargins(0, 0, 12, 0);
    m_scroll->setWidget(holder);
    // The sheet's own card shows through the sections.
    holder->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    if (!m_inputs.members.isEmpty()) {
        m_searchText = new TextController({}, this);
        m_searchField = new PageSearchField(m_searchText, u"Search team members..."_s, this);
        m_searchField->setAccessibleName(u"Search team members"_s);
        m_searchField->editor()->setAccessibleName(u"Search team members"_s);
        m_searchField->setFillColor([](const QWidget* w) { return AppTheme::bgSecondary(w); });
        connect(m_searchText, &TextController::textChanged, this,
                &TaskFilterSheet::setMemberSearch);
    }
    rebuild();
}

QCoro::Task<void> TaskFilterSheet::show(QWidget* context, Inputs inputs)
{
    auto showing = showElegantSheetValue(context, new TaskFilterSheet(std::move(inputs)));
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
        const bool picked = option == m_sortOption;
        auto* sort =
            new TaskSheetChip({.text = taskSortOptionLabel(option),
                               .selected = picked,
                               .mark = !picked           ? TaskSheetChip::Mark::none
                                       : m_sortAscending ? TaskSheetChip::Mark::ascending
                                                         : TaskSheetChip::Mark::descending},
                              [this, option] { chooseSort(option); });
        sort->setToolTip(sortChipText(option));
        sorts.append(sort);
    }
    chipRow(sorts);
    section(u"STATUS"_s);
    QList<QWidget*> statuses;
    for (const char* status : {"PENDING", "IN_PROGRESS", "BLOCKED", "COMPLETED", "CANCELLED"}) {
        const QString value = QLatin1String(status);
        statuses.append(new TaskSheetChip({.text = formatLabel(value),
                                           .selected = m_filters.statuses().contains(value),
                                           .tone = taskSheetStatusColour(value, this)},
                                          [this, value] { toggleStatus(value); }));
    }
    chipRow(statuses);
    section(u"PRIORITY"_s);
    QList<QWidget*> priorities;
    for (const char* priority : {"HIGH", "MEDIUM", "LOW"}) {
        const QString value = QLatin1String(priority);
        const QColor tone = taskPriorityTone(value, this);
        priorities.append(new TaskSheetChip({.text = value,
                                             .selected = m_filters.priorities().contains(value),
                                             .tone = tone,
                                             .dot = tone},
                                            [this, value] { togglePriority(value); }));
    }
    chipRow(priorities);
    section(u"DUE DATE"_s);
    QList<QWidget*> dues;
    for (const TaskDueDateFilter filter :
         {TaskDueDateFilter::all, TaskDueDateFilter::overdue, TaskDueDateFilter::today,
          TaskDueDateFilter::thisWeek, TaskDueDateFilter::upcoming}) {
        dues.append(new TaskSheetChip({.text = taskDueDateFilterLabel(filter),
                                       .selected = m_filters.dueDateFilter() == filter},
                                      [this, filter] { chooseDueDate(filter); }));
    }
    chipRow(dues);
    if (!m_inputs.availableTags.isEmpty()) {
        section(u"TAGS"_s);
        QList<QWidget*> tags;
        for (const QString& tag : std::as_const(m_inputs.availableTags)) {
            tags.append(new TaskSheetChip({.text = tag, .selected = m_filters.tags().contains(tag)},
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
            column->addWidget(taskSheetMemberRow(avatar, label, selected, std::move(onTap)));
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
        m_searchField->editor()->setFocus();
    }
}
