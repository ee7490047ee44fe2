#include "pages/templates/template_form_parts.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/accessible_role.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/form_card.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "state/templates/template_form_controller.h"
#include "state/templates/template_rules.h"
#include "utils/page_pop_value.h"
#include "utils/text_controller.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kTemplateDropdownHeight = 56;

QFont templateDropdownFont(const QWidget* context, const TextStyle& style)
{
    return ZoomScope::font(context, style);
}

} // namespace

TemplateDropdownField::TemplateDropdownField(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(u"templateDropdown"_s);
    setFocusPolicy(m_params.locked ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(m_params.locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_params.label);
    setAccessibleDescription(shownText());
    AccessibleRole::set(this, QAccessible::ComboBox);
    if (m_params.locked && !m_params.lockedTooltip.isEmpty()) {
        setToolTip(m_params.lockedTooltip);
    }
}

void TemplateDropdownField::setValue(const QString& value)
{
    m_params.value = value;
    setAccessibleDescription(shownText());
    update();
}

void TemplateDropdownField::setHelper(const QString& helper)
{
    m_params.helper = helper;
    updateGeometry();
    update();
}

QString TemplateDropdownField::shownText() const
{
    for (const auto& [value, label] : m_params.entries) {
        if (value == m_params.value) {
            return label;
        }
    }
    return m_params.value;
}

void TemplateDropdownField::openMenu()
{
    if (m_params.locked) {
        return;
    }
    QList<ElegantPopupItem> items;
    for (const auto& [value, label] : m_params.entries) {
        ElegantPopupItem item;
        item.value = value;
        item.label = label;
        item.selected = value == m_params.value;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::start;
    options.menuWidth = std::max<double>(ElegantPopupMenu::kDefaultWidth, width());
    showElegantPopup(
        this, std::move(items), this,
        [this](const QVariant& chosen) {
            const QString value = chosen.toString();
            setValue(value);
            if (m_params.onChanged) {
                const auto changed = m_params.onChanged;
                changed(value);
            }
        },
        options);
}

QSize TemplateDropdownField::sizeHint() const
{
    double height = kTemplateDropdownHeight;
    if (!m_params.helper.isEmpty()) {
        height += 22;
    }
    return {240, qRound(ZoomScope::px(this, height))};
}

void TemplateDropdownField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double box = ZoomScope::px(this, kTemplateDropdownHeight);
    const QRectF frame = QRectF(0, 0, width(), box).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = ZoomScope::px(this, 8);
    painter.setBrush(AppTheme::bgCard(this));
    const bool focused = hasFocus();
    painter.setPen(QPen(focused ? AppTheme::tokens(this).accent : AppTheme::bdrLight(this),
                        focused ? 1.0 : 0.6));
    painter.drawRoundedRect(frame, radius, radius);
    const double padX = ZoomScope::px(this, 16);
    painter.setFont(templateDropdownFont(this, TextStyles::caption));
    painter.setPen(AppTheme::txtSecondary(this));
    painter.drawText(
        QRectF(padX, ZoomScope::px(this, 8), width() - 2 * padX, ZoomScope::px(this, 18)),
        Qt::AlignLeft | Qt::AlignVCenter, m_params.label);
    painter.setFont(templateDropdownFont(this, TextStyles::bodyMedium));
    painter.setPen(m_params.locked ? AppTheme::txtTertiary(this) : AppTheme::txtPrimary(this));
    const double chevron = m_params.locked ? 0 : ZoomScope::px(this, 24);
    const QRectF valueBox(padX, ZoomScope::px(this, 26), width() - 2 * padX - chevron,
                          ZoomScope::px(this, 22));
    const QFontMetricsF metrics(painter.font());
    painter.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(shownText(), Qt::ElideRight, valueBox.width()));
    if (!m_params.locked) {
        // The chevron: two strokes pointing down.
        const double cx = width() - padX - ZoomScope::px(this, 8);
        const double cy = box / 2;
        const double s = ZoomScope::px(this, 4);
        painter.setPen(QPen(AppTheme::txtSecondary(this), ZoomScope::px(this, 1.5), Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(cx - s, cy - s / 2);
        path.lineTo(cx, cy + s / 2);
        path.lineTo(cx + s, cy - s / 2);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    if (!m_params.helper.isEmpty()) {
        painter.setFont(templateDropdownFont(this, TextStyles::caption));
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(
            QRectF(padX, box + ZoomScope::px(this, 4), width() - 2 * padX, ZoomScope::px(this, 18)),
            Qt::AlignLeft | Qt::AlignVCenter, m_params.helper);
    }
}

void TemplateDropdownField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        openMenu();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TemplateDropdownField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter || event->key() == Qt::Key_Down) {
        openMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TemplateDropdownField::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TemplateDropdownField::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

namespace TemplateFormParts {

QWidget* section(const QString& title, const QString& line, QList<QWidget*> widgets,
                 QWidget* action)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    auto* heading = new StyledTextLabel(title, TextStyles::rowHeading, AppTheme::txtPrimary);
    heading->setAccessibleName(title);
    head->addWidget(heading, 1);
    if (action) {
        head->addWidget(action, 0, Qt::AlignVCenter);
    }
    column->addLayout(head);
    if (!line.isEmpty()) {
        auto* text = new StyledTextLabel(line, TextStyles::cardText, AppTheme::txtSecondary);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    for (QWidget* widget : widgets) {
        column->addWidget(widget);
    }
    return new FormCard(inner);
}

ElegantTextField* field(const QString& label, const QString& hint, const QString& helper,
                        int minLines, int maxLines)
{
    auto* input = new ElegantTextField;
    input->setLabelText(label);
    input->setHintText(hint);
    if (!helper.isEmpty()) {
        input->setHelperText(helper);
    }
    if (maxLines > 1) {
        input->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        input->setMinLines(minLines);
        input->setMaxLines(maxLines);
    }
    input->setAccessibleName(label);
    return input;
}

QWidget* textAction(const QString& text, std::function<void()> onPressed)
{
    auto* button = new TextActionButton(
        u"+ "_s + text, TextStyles::labelStrong,
        [](const QWidget* w) { return AppTheme::tokens(w).accent; }, std::move(onPressed));
    button->setAccessibleName(text);
    return button;
}

void placeSubmit(QPointer<PrimaryButton>& submit, QVBoxLayout* slot, const QString& label,
                 bool busy, std::function<void()> onPressed)
{
    if (submit) {
        submit->hide();
        submit->deleteLater();
    }
    submit = submitButton(label, busy, std::move(onPressed));
    slot->addWidget(submit, 0, Qt::AlignRight);
}

PrimaryButton* submitButton(const QString& label, bool busy, std::function<void()> onPressed)
{
    auto* button = new PrimaryButton(busy ? QString() : label, std::move(onPressed));
    button->setObjectName(u"templateSubmit"_s);
    button->setAccessibleName(label);
    button->setEnabled(!busy);
    button->setMinimumWidth(160);
    if (busy) {
        auto* spinner = new IndeterminateSpinner(16, 2, button);
        spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).onMedia; });
        spinner->move(72, 12);
    }
    return button;
}

ScreenFrame* frame(QWidget* page, const QString& title, QWidget* column)
{
    return ScreenFrame::install(page, {.title = title,
                                       .showBack = true,
                                       .maxContentWidth = 760,
                                       .scrollable = true,
                                       .plainBody = column});
}

QVBoxLayout* column(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(16, 24, 16, 32);
    layout->setSpacing(16);
    return layout;
}

void insertBlank(ElegantTextField* field)
{
    int start = -1;
    int end = -1;
    auto* plain = qobject_cast<QPlainTextEdit*>(field->editor());
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    if (plain) {
        const QTextCursor cursor = plain->textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
    } else if (line) {
        start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end = line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
    }
    TextController text(field->text());
    const int caret = TemplateRules::insertBlankIntoController(text, start, end);
    field->setText(text.text());
    if (plain) {
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(caret);
        plain->setTextCursor(cursor);
    } else if (line) {
        line->setCursorPosition(caret);
    }
}

void closeSaved(QWidget* page)
{
    RouterNavigator* navigator = RouterNavigator::nearestOf(page);
    if (!navigator || !navigator->canPop()) {
        return;
    }
    // The page the navigator holds may be a frame around this one.
    PagePopValue::set(page, true);
    if (QWidget* top = navigator->topWidget()) {
        PagePopValue::set(top, true);
    }
    navigator->pop();
}

void followSaving(QWidget* page, TemplateFormController* controller)
{
    QObject::connect(controller, &TemplateFormController::feedback, page,
                     [page](TemplateFormController::Feedback kind, const QString& text) {
                         if (kind == TemplateFormController::Feedback::success) {
                             showSuccess(page, text);
                         } else {
                             showError(page, text);
                         }
                     });
    QObject::connect(controller, &TemplateFormController::saved, page,
                     [page] { closeSaved(page); });
}

bool validateAll(const QList<ElegantTextField*>& fields)
{
    bool valid = true;
    for (ElegantTextField* field : fields) {
        valid = field->validate() && valid;
    }
    return valid;
}

} // namespace TemplateFormParts
