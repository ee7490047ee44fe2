#include "widgets/chat/hitl/hitl_note_field.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "widgets/chat/chat_text_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

HitlNoteField::HitlNoteField(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_open(inputs.open)
    , m_enabled(inputs.enabled)
    , m_focusOnOpen(inputs.focusOnOpen)
    , m_onToggle(std::move(inputs.onToggle))
{
    setObjectName(QStringLiteral("hitlNoteField"));
    if (!m_open) {
        const bool hasNote = !inputs.note.trimmed().isEmpty();
        const QString label =
            hasNote ? QStringLiteral("Note added — tap to edit") : QStringLiteral("Add a note");
        setAccessibleName(label);
        setFocusPolicy(m_enabled ? Qt::StrongFocus : Qt::NoFocus);
        setCursor(m_enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(2, 4, 6, 4);
        row->setSpacing(6);
        auto* icon =
            new LineIconView(AppIcons::messageSquareText, 14, &AppTheme::txtTertiary, this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto* text = new ChatTextLabel(label, &AppTheme::txtTertiary, this);
        text->setObjectName(QStringLiteral("hitlNoteRowText"));
        text->setFont(AppTheme::caption.withSize(13).font());
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text);
        setEnabled(m_enabled);
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_field = new ElegantTextField(this);
    m_field->setObjectName(QStringLiteral("hitlNoteText"));
    m_field->setAccessibleName(QStringLiteral("Note for the assistant"));
    m_field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_field->setMinLines(2);
    m_field->setMaxLines(4);
    m_field->setMaxLength(kMaxLength);
    m_field->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    m_field->setHintText(QStringLiteral("Anything I should keep in mind on this one?"));
    m_field->setText(inputs.note);
    // Typing goes on after the note already there.
    if (auto* lines = qobject_cast<QPlainTextEdit*>(m_field->editor())) {
        lines->moveCursor(QTextCursor::End);
    }
    m_field->setEnabled(m_enabled);
    if (inputs.onEdited) {
        connect(m_field, &ElegantTextField::textEdited, this, inputs.onEdited);
    }
    column->addWidget(m_field);
    auto* hide = new CleanButton(QStringLiteral("Hide note"), CleanButtonVariant::ghost, {}, this);
    hide->setObjectName(QStringLiteral("hitlHideNote"));
    hide->setAccessibleName(QStringLiteral("Hide note"));
    hide->setPadding(QMarginsF(2, 4, 8, 4));
    if (m_enabled) {
        hide->setOnPressed([this] { toggle(); });
    }
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(hide);
    row->addStretch(1);
    column->addLayout(row);
}

void HitlNoteField::toggle()
{
    if (!m_enabled || !m_onToggle) {
        return;
    }
    // Copy first: the toggle rebuilds the card, which destroys this field.
    const std::function<void()> action = m_onToggle;
    QTimer::singleShot(0, this, action);
}

void HitlNoteField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_field && m_focusOnOpen) {
        m_focusOnOpen = false;
        QTimer::singleShot(0, m_field, [field = m_field] {
            QWidget* editor = field->editor();
            if (!editor) {
                return;
            }
            editor->setFocus(Qt::OtherFocusReason);
        });
    }
}

void HitlNoteField::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_open && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void HitlNoteField::keyPressEvent(QKeyEvent* event)
{
    if (!m_open && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                    event->key() == Qt::Key_Enter)) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HitlNoteField::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_open && hasFocus()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ring = AppTheme::tokens(this).focusRing;
        ring.setAlphaF(0.55);
        painter.setPen(QPen(ring, 1.2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 4, 4);
    }
}
