#include "widgets/tasks/task_detail_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/format_utils.h"
#include "utils/task_visuals.h"
#include "widgets/task_status_pill.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The step's check box: 20 by 20, rounded; filled green with a check mark when done.
class TaskStepCheckBox final : public QWidget {
public:
    TaskStepCheckBox(bool done, std::function<void()> onToggle, QWidget* parent)
        : QWidget(parent)
        , m_done(done)
        , m_onToggle(std::move(onToggle))
    {
        setFixedSize(20, 20);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(done ? u"Mark step as not started"_s : u"Mark step as done"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7);
        // The done green of task statuses.
        const QColor done = AppTheme::tokens(this).toneSuccessStrong;
        QColor border = m_done ? done : AppTheme::bdrMedium(this);
        painter.setPen(QPen(border, 1.4));
        QColor fill = done;
        fill.setAlphaF(m_done ? 0.15 : 0.0);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 5, 5);
        if (m_done) {
            painter.setPen(QPen(done, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QList<QPointF>{{5.5, 10.5}, {8.7, 13.6}, {14.5, 7}});
        }
        if (hasFocus()) {
            painter.setPen(QPen(AppTheme::tokens(this).focusRing, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onToggle) {
            m_onToggle();
        }
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && m_onToggle) {
            m_onToggle();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool m_done;
    std::function<void()> m_onToggle;
};

StyledTextLabel* taskDetailLabel(const QString& text, const TextStyle& style,
                                 const LabelStyle& look)
{
    auto* label = new StyledTextLabel(text, style, look);
    label->setWordWrap(true);
    return label;
}

} // namespace

ElegantTone taskDetailTone(TaskDetailRules::Tone tone)
{
    switch (tone) {
    case TaskDetailRules::Tone::info:
        return ElegantTone::info;
    case TaskDetailRules::Tone::warning:
        return ElegantTone::warning;
    case TaskDetailRules::Tone::critical:
        return ElegantTone::critical;
    case TaskDetailRules::Tone::success:
        return ElegantTone::success;
    case TaskDetailRules::Tone::neutral:
        return ElegantTone::neutral;
    }
    return ElegantTone::neutral;
}

TaskInlineEditor::TaskInlineEditor(const QString& text, const TextStyle& style, const QString& hint,
                                   int maxLines, int minLines, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_style(style)
    , m_maxLines(std::max(1, maxLines))
    , m_minLines(std::clamp(minLines, 1, std::max(1, maxLines)))
{
    ThemedScrollBar::install(this);
    setFrameShape(QFrame::NoFrame);
    setPlainText(text);
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Room for the overhang of the first letter.
    document()->setDocumentMargin(2);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QPlainTextEdit{background:transparent;}"_s);
    moveCursor(QTextCursor::End);
    connect(document(), &QTextDocument::contentsChanged, this, &TaskInlineEditor::fitHeight);
    restyle();
}

void TaskInlineEditor::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange) {
        restyle();
    }
}

void TaskInlineEditor::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    restyle();
}

void TaskInlineEditor::restyle()
{
    setFont(ZoomScope::font(this, m_style));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, AppTheme::txtPrimary(this));
    colours.setColor(QPalette::PlaceholderText, AppTheme::txtTertiary(this));
    setPalette(colours);
    fitHeight();
}

void TaskInlineEditor::fitHeight()
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    lines = std::clamp(lines, m_minLines, m_maxLines);
    const int line = QFontMetrics(font()).lineSpacing();
    setFixedHeight(lines * line + contentsMargins().top() + contentsMargins().bottom() + 4);
}

void TaskInlineEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape ends only an edit someone discards; elsewhere it closes the sheet around the field.
    static const QMetaMethod cancelSignal = QMetaMethod::fromSignal(&TaskInlineEditor::cancelled);
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        isSignalConnected(cancelSignal)) {
        if (!m_ended) {
            m_ended = true;
            Q_EMIT cancelled();
        }
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TaskInlineEditor::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A popup of the field's own (its context menu) takes the focus without ending the edit.
    if (event->reason() == Qt::PopupFocusReason || m_ended) {
        return;
    }
    m_ended = true;
    Q_EMIT committed(toPlainText());
}

TaskTapEditWrap::TaskTapEditWrap(QWidget* child, const QString& accessibleName,
                                 std::function<void()> onTap, QWidget* parent)
    : InkTapSurface(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setAccessibleName(accessibleName);
    setRadius(CornerRadii::all(6));
    setHoverWash(false);
    setOnTap(std::move(onTap));
    setCursor(Qt::IBeamCursor);
}

TaskMetaField::TaskMetaField(const QString& label, QWidget* value, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new StyledTextLabel(label.toUpper(), TextStyles::overlineStrong.withSize(11),
                                        LabelStyles::tertiary);
    caption->setObjectName(u"taskMetaLabel"_s);
    column->addWidget(caption);
    column->addWidget(value, 0, Qt::AlignLeft);
    column->addStretch(1);
}

TaskChipButton::TaskChipButton(const QString& label, ElegantTone tone,
                               const QString& accessibleName, std::function<void()> onTap,
                               QWidget* parent)
    : InkTapSurface(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chip = new ElegantToneChip(label, tone);
    layout->addWidget(m_chip);
    setRadius(CornerRadii::all(4));
    setAccessibleName(accessibleName);
    setOnTap(std::move(onTap));
}

QWidget* taskMetaInlineValue(const QString& text, bool muted, const QString& accessibleName,
                             std::function<void()> onTap)
{
    auto* value = new TextActionButton(
        text, muted ? TextStyles::bodyMedium : TextStyles::bodyMedium.withWeight(500),
        [muted](const QWidget* w) {
            return muted ? AppTheme::txtTertiary(w) : AppTheme::txtPrimary(w);
        },
        std::move(onTap));
    value->setAccessibleName(accessibleName);
    value->setObjectName(muted ? u"taskMetaMuted"_s : u"taskMetaValue"_s);
    // In line with the field's label above it.
    value->setPadding(QMarginsF(0, 2, 4, 2));
    return value;
}

TaskDependencyRefRow::TaskDependencyRefRow(const TaskRef& reference, std::function<void()> onOpen,
                                           std::function<void()> onRemove, QWidget* parent)
    : InkTapSurface(parent)
{
    setObjectName(u"taskDependencyRow"_s);
    setAccessibleName(reference.title());
    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    setPadding(QMarginsF(8, 6, 8, 6));
    setRadius(CornerRadii::all(8));
    row->addWidget(new TaskStatusPill(reference.status()), 0, Qt::AlignVCenter);
    auto* title =
        new StyledTextLabel(reference.title(), TextStyles::bodyMedium, LabelStyles::primary);
    title->setWordWrap(false);
    row->addWidget(title, 1, Qt::AlignVCenter);
    if (const std::optional<QString> due = formatTaskDueDate(reference.dueDate())) {
        row->addWidget(new StyledTextLabel(*due, TextStyles::bodySmall, LabelStyles::tertiary), 0,
                       Qt::AlignVCenter);
    }
    if (onRemove) {
        auto* remove = new TopBarIconButton(AppIcons::close, u"Remove"_s, std::move(onRemove));
        remove->setToolTip(u"Remove"_s);
        remove->setMinimumSize(28, 28);
        m_remove = remove;
        row->addWidget(remove, 0, Qt::AlignVCenter);
    }
    setOnTap(std::move(onOpen));
}

TaskStepRow::TaskStepRow(const Task& step, std::function<void()> onToggle,
                         std::function<void()> onOpen, QWidget* parent)
    : InkTapSurface(parent)
{
    setObjectName(u"taskStepRow"_s);
    setAccessibleName(step.title());
    const bool done = TaskDetailRules::isCompleted(step.status());
    const bool closed = done || TaskDetailRules::isCancelled(step.status());
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    setPadding(QMarginsF(4, 8, 8, 8));
    setRadius(CornerRadii::all(8));
    m_check = new TaskStepCheckBox(done, std::move(onToggle), this);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    m_title = new StyledTextLabel(step.title(), TextStyles::bodyLarge.withStrikeOut(closed),
                                  closed ? LabelStyles::tertiary : LabelStyles::primary);
    m_title->setMaxLines(2);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (step.childCount() > 0) {
        m_chip = new ElegantToneChip(QString::number(step.completionPercent()) + u'%',
                                     step.completionPercent() >= 100 ? ElegantTone::success
                                                                     : ElegantTone::neutral);
        row->addWidget(m_chip, 0, Qt::AlignVCenter);
    }
    setOnTap(std::move(onOpen));
}

TaskNoteParagraph::TaskNoteParagraph(const TaskHistoryEntry& entry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"taskNote"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    column->addWidget(taskDetailLabel(TaskDetailRules::noteText(entry), TextStyles::bodyLarge,
                                      LabelStyles::primary));
    column->addWidget(taskDetailLabel(TaskDetailRules::actorOf(entry) + u" · "_s +
                                          FormatUtils::formatRelativeTime(entry.createdAt()),
                                      TextStyles::bodySmall, LabelStyles::tertiary));
}

TaskHistoryRow::TaskHistoryRow(const TaskHistoryEntry& entry, QWidget* parent)
    : QWidget(parent)
    , m_sentence(TaskDetailRules::summarize(entry))
{
    setObjectName(u"taskHistoryRow"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(taskDetailLabel(m_sentence, TextStyles::bodyMedium, LabelStyles::primary));
    column->addWidget(taskDetailLabel(FormatUtils::formatRelativeTime(entry.createdAt()),
                                      TextStyles::bodySmall, LabelStyles::tertiary));
}

TaskSheetRow::TaskSheetRow(const AppIcon& icon, const Look& look, QVariant value, QWidget* parent)
    : InkTapSurface(parent)
    , m_label(look.label)
    , m_selected(look.selected)
{
    setObjectName(u"taskSheetRow"_s);
    setAccessibleName(look.label);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    setPadding(QMarginsF(12, 10, 12, 10));
    setRadius(CornerRadii::all(8));
    row->addWidget(new LineIconView(icon, 20, &AppTheme::txtSecondary), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(new StyledTextLabel(
        look.label, look.selected ? TextStyles::bodyLarge.withWeight(600) : TextStyles::bodyLarge,
        LabelStyles::primary));
    if (look.secondLine) {
        text->addWidget(
            new StyledTextLabel(*look.secondLine, TextStyles::bodySmall, LabelStyles::tertiary));
    }
    row->addLayout(text, 1);
    if (look.selected) {
        setAccessibleDescription(u"Selected"_s);
        row->addWidget(
            new LineIconView(AppIcons::check, 18,
                             [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
            0, Qt::AlignVCenter);
    }
    const QPointer<TaskSheetRow> guard(this);
    setOnTap([guard, value] {
        if (guard) {
            if (ElegantRoute* route = ElegantRoute::of(guard)) {
                route->pop(value);
            }
        }
    });
}

QWidget* taskAddAffordance(const QString& label, std::function<void()> onTap)
{
    auto* button = new TextActionButton(
        label, TextStyles::bodyLarge.withWeight(600),
        [](const QWidget* w) { return AppTheme::tokens(w).accent; }, std::move(onTap));
    button->setObjectName(u"taskAddAffordance"_s);
    button->setPadding(QMarginsF(0, 6, 8, 6));
    button->setAccessibleName(label);
    return button;
}
