#include "widgets/tasks/task_picker_sheets.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/picker_divider.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/task_visuals.h"
#include "utils/text_controller.h"
#include "widgets/task_status_pill.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The round member avatar: the letter in the avatar colours, 32 across.
class TaskPickerAvatar final : public QWidget {
public:
    explicit TaskPickerAvatar(QString letter)
        : m_letter(std::move(letter))
    {
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::avatarBg(this));
        painter.drawEllipse(QRectF(rect()));
        painter.setFont(ZoomScope::font(this, TextStyles::rowTitle));
        painter.setPen(AppTheme::avatarFg(this));
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

// A full-width row that pops the sheet's route with `value` when tapped (Enter or Space from
// the keyboard).
InkTapSurface* taskPickerRow(const QString& accessibleName, const QVariant& value)
{
    auto* row = new InkTapSurface;
    row->setAccessibleName(accessibleName);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(12);
    row->setPadding(QMarginsF(20, 10, 20, 10));
    row->setRadius(CornerRadii::all(8));
    const QPointer<InkTapSurface> guard(row);
    row->setOnTap([guard, value] {
        if (!guard) {
            return;
        }
        if (ElegantRoute* route = ElegantRoute::of(guard)) {
            route->pop(value);
        }
    });
    return row;
}

// The sheet's title, 20 in from both sides.
QHBoxLayout* taskPickerTitle(const QString& text)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(new StyledTextLabel(text, TextStyles::sheetHeading, LabelStyles::primary), 1);
    return row;
}

} // namespace

AssigneePickerSheet::AssigneePickerSheet(QList<User> members,
                                         std::optional<QString> currentAssignee, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AssigneePickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(0);
    column->addLayout(taskPickerTitle(tr("Assign to")));
    column->addWidget(new ScaledGap(8));

    InkTapSurface* unassigned =
        taskPickerRow(tr("Unassigned"), QString::fromLatin1(kUnassignMarker));
    unassigned->setObjectName(QStringLiteral("assigneeUnassigned"));
    auto* unassignedLayout = static_cast<QHBoxLayout*>(unassigned->layout());
    unassignedLayout->addWidget(new LineIconView(AppIcons::user, 20, &AppTheme::txtSecondary), 0,
                                Qt::AlignVCenter);
    unassignedLayout->addWidget(
        new StyledTextLabel(tr("Unassigned"), TextStyles::cardText, LabelStyles::primary), 1,
        Qt::AlignVCenter);
    m_unassigned = unassigned;
    column->addWidget(unassigned);
    column->addWidget(new PickerDivider);

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    for (const User& member : std::as_const(members)) {
        const bool current = currentAssignee && *currentAssignee == member.id();
        // A member with an empty name shows no name but is still announced.
        const QString name = shownName(member);
        InkTapSurface* row = taskPickerRow(name.isEmpty() ? tr("Unknown") : name, member.id());
        row->setObjectName(QStringLiteral("assigneeMember"));
        auto* layout = static_cast<QHBoxLayout*>(row->layout());
        layout->addWidget(new TaskPickerAvatar(avatarLetter(member)), 0, Qt::AlignVCenter);
        layout->addWidget(new StyledTextLabel(name, TextStyles::cardText, LabelStyles::primary), 1,
                          Qt::AlignVCenter);
        if (current) {
            auto* check = new LineIconView(AppIcons::check, 18, &AppTheme::successClr);
            check->setObjectName(QStringLiteral("assigneeCurrent"));
            layout->addWidget(check, 0, Qt::AlignVCenter);
            row->setAccessibleDescription(tr("Current assignee"));
        }
        m_memberRows.append(row);
        listColumn->addWidget(row);
    }
    listColumn->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll->setWidget(list);
    ThemedScrollBar::install(scroll);
    column->addWidget(scroll, 1);
}

QString AssigneePickerSheet::avatarLetter(const User& member)
{
    const QString name = member.name().value_or(QString());
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

QString AssigneePickerSheet::shownName(const User& member)
{
    return member.name() ? *member.name() : tr("Unknown");
}

DependencyPickerSheet::DependencyPickerSheet(QList<Task> candidates, QWidget* parent)
    : QWidget(parent)
    , m_candidates(std::move(candidates))
    , m_controller(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("DependencyPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    column->addLayout(taskPickerTitle(tr("Wait on which task?")));
    column->addWidget(new ScaledGap(12));

    m_search = new PageSearchField(m_controller, tr("Search by title or description"));
    m_search->setObjectName(QStringLiteral("dependencySearch"));
    m_search->setAccessibleName(tr("Search tasks"));
    m_search->editor()->setAccessibleName(tr("Search tasks"));
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 0, 20, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    column->addWidget(new ScaledGap(8));

    auto* area = new QWidget;
    auto* areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    areaColumn->setSpacing(0);
    auto* list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 12);
    m_list->setSpacing(0);
    m_list->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll->setWidget(list);
    ThemedScrollBar::install(m_scroll);
    areaColumn->addWidget(m_scroll, 1);
    auto* noMatches =
        new StyledTextLabel(tr("No matches."), TextStyles::cardText, LabelStyles::muted);
    noMatches->setObjectName(QStringLiteral("dependencyNoMatches"));
    noMatches->setAlignment(Qt::AlignCenter);
    m_noMatches = noMatches;
    areaColumn->addWidget(m_noMatches, 1, Qt::AlignCenter);
    column->addWidget(area, 1);

    connect(m_controller, &TextController::textChanged, this,
            [this](const QString& text) { setQuery(text); });
    rebuild();
}

DependencyPickerSheet::~DependencyPickerSheet() = default;

bool DependencyPickerSheet::matches(const Task& task, const QString& query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) {
        return true;
    }
    if (task.title().toLower().contains(needle)) {
        return true;
    }
    return task.description() && task.description()->toLower().contains(needle);
}

QList<Task> DependencyPickerSheet::shownTasks() const
{
    QList<Task> shown;
    for (const Task& task : m_candidates) {
        if (matches(task, m_query)) {
            shown.append(task);
        }
    }
    return shown;
}

void DependencyPickerSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued: the sheet's route gives the focus to its surface as it shows.
    const QPointer<QLineEdit> editor(m_search->editor());
    editor->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, editor, [editor] {
        if (editor) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    });
}

void DependencyPickerSheet::setQuery(const QString& text)
{
    m_query = text.trimmed();
    rebuild();
}

void DependencyPickerSheet::rebuild()
{
    for (QWidget* row : std::as_const(m_rows)) {
        m_list->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    const QList<Task> shown = shownTasks();
    for (const Task& task : shown) {
        InkTapSurface* row = taskPickerRow(task.title(), task.id());
        row->setObjectName(QStringLiteral("dependencyRow"));
        auto* layout = static_cast<QHBoxLayout*>(row->layout());
        layout->addWidget(new TaskStatusPill(task.status()), 0, Qt::AlignVCenter);
        layout->addWidget(
            new ClampedTextLabel(task.title(), TextStyles::cardText, &AppTheme::txtPrimary, 1), 1,
            Qt::AlignVCenter);
        if (const std::optional<QString> due = formatTaskDueDate(task.dueDate())) {
            layout->addWidget(new StyledTextLabel(*due, TextStyles::caption, LabelStyles::tertiary),
                              0, Qt::AlignVCenter);
            row->setAccessibleDescription(formatTaskStatus(task.status()) + QStringLiteral(", ") +
                                          *due);
        } else {
            row->setAccessibleDescription(formatTaskStatus(task.status()));
        }
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows.append(row);
    }
    m_scroll->setVisible(!shown.isEmpty());
    m_noMatches->setVisible(shown.isEmpty());
}
