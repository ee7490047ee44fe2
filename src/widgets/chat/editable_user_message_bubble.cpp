#include "widgets/chat/editable_user_message_bubble.h"

#include "theme/app_theme.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/chat/chat_box_decoration.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/edit_message_button.h"
#include "widgets/chat/message_hover_actions.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QTimer>

EditableUserMessageBubble::EditableUserMessageBubble(Message message, ChatCardActions chat,
                                                     std::function<bool()> canEdit, QWidget* bubble,
                                                     QString timeLabel, QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_chat(std::move(chat))
    , m_canEdit(std::move(canEdit))
    , m_timeLabel(std::move(timeLabel))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_hover = new MessageHoverActions(bubble, nullptr, Qt::AlignRight, this);
    column->addWidget(m_hover, 0, Qt::AlignRight);
    refreshActions(true);
    // Who may edit can change with the transcript (a confirmed id, a new turn).
    m_chat.watch(this, [this] { refreshActions(false); });
}

EditableUserMessageBubble::~EditableUserMessageBubble() = default;

bool EditableUserMessageBubble::computeOffersEdit() const
{
    // The service cannot cut the history at a message it has not stored yet.
    if (!m_chat.hasChat() || m_message.id().startsWith(QLatin1String("temp-"))) {
        return false;
    }
    return m_canEdit && m_canEdit();
}

void EditableUserMessageBubble::setMessage(Message message)
{
    m_message = std::move(message);
    if (!m_editing && m_controller && m_controller->text() != m_message.content()) {
        m_controller->setText(m_message.content());
    }
    refreshActions(false);
}

void EditableUserMessageBubble::refreshActions(bool force)
{
    const bool offers = computeOffersEdit();
    if (!force && offers == m_offersEdit && m_actionsContent == m_message.content()) {
        return;
    }
    m_offersEdit = offers;
    m_actionsContent = m_message.content();
    m_hover->setActions(buildActions());
}

QWidget* EditableUserMessageBubble::buildActions()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, ZoomScope::pxi(this, 4), 0, 0);
    layout->setSpacing(0);
    if (!m_message.content().trimmed().isEmpty()) {
        layout->addWidget(new CopyMessageButton(m_message.content()));
    }
    if (m_offersEdit) {
        layout->addSpacing(ZoomScope::pxi(this, 2));
        layout->addWidget(new EditMessageButton([this] { startEdit(); }));
    }
    layout->addSpacing(ZoomScope::pxi(this, 6));
    auto* time = new StyledTextLabel(m_timeLabel, AppTheme::caption,
                                     [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    time->setAccessibleName(m_timeLabel);
    layout->addWidget(time, 0, Qt::AlignVCenter);
    return row;
}

QWidget* EditableUserMessageBubble::buildEditor()
{
    // Right-aligned, as wide as the room allows between the two limits. Built inside this
    // widget so that the field styles itself in the transcript's theme and zoom.
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // The box takes the room first; the gap on the left only what is left above its limit.
    rowLayout->addStretch(0);
    auto* box = new DecoratedTapSurface(
        Qt::Vertical, QMarginsF(14, 10, 14, 10),
        [](const QWidget* context) {
            return ChatBoxDecoration::make(context, AppTheme::chatBubbleUser(context),
                                           AppTheme::bdrHairline(context), CornerRadii::all(16),
                                           ChatBoxDecoration::Shadow::faint);
        },
        row);
    rowLayout->addWidget(box, 1);
    box->setObjectName(QStringLiteral("UserMessageEditor"));
    box->setMinimumWidth(ZoomScope::pxi(this, kEditorMinWidth));
    box->setMaximumWidth(ZoomScope::pxi(this, kEditorMaxWidth));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_field = new ComposerTextEdit(m_controller, box);
    m_field->setAccessibleName(tr("Edit message"));
    m_field->installEventFilter(this);
    box->box()->addWidget(m_field);
    box->box()->addSpacing(ZoomScope::pxi(this, 12));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    m_cancel = new TextActionButton(
        tr("Cancel"), AppTheme::labelMedium,
        [](const QWidget* w) { return AppTheme::txtSecondary(w); }, {}, box);
    m_cancel->setAccessibleName(tr("Cancel"));
    buttons->addWidget(m_cancel);
    buttons->addSpacing(ZoomScope::pxi(this, 8));
    m_send = PrimaryButton::topBar(tr("Send"), {}, box);
    m_send->setHeight(kSendHeight);
    m_send->setAccessibleName(tr("Send"));
    buttons->addWidget(m_send);
    box->box()->addLayout(buttons);

    layout()->addWidget(row);
    return row;
}

void EditableUserMessageBubble::startEdit()
{
    if (m_editing) {
        return;
    }
    // A cancelled edit leaves nothing behind: every edit starts from the message.
    if (!m_controller) {
        m_controller = new TextController(m_message.content(), this);
    } else {
        m_controller->setText(m_message.content());
    }
    if (!m_editor) {
        m_editor = buildEditor();
    }
    setEditing(true);
    setSubmitting(false);
    QTimer::singleShot(0, this, [this] {
        if (m_editing && m_field) {
            m_field->setFocus(Qt::OtherFocusReason);
            m_field->moveCursor(QTextCursor::End);
        }
    });
}

void EditableUserMessageBubble::cancelEdit()
{
    if (!m_submitting) {
        setEditing(false);
    }
}

void EditableUserMessageBubble::setEditing(bool editing)
{
    m_editing = editing;
    m_hover->setVisible(!editing);
    if (m_editor) {
        m_editor->setVisible(editing);
    }
}

void EditableUserMessageBubble::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    if (!m_editor) {
        return;
    }
    m_field->setEnabled(!submitting);
    m_cancel->setOnPressed(submitting ? std::function<void()>{} : [this] { cancelEdit(); });
    m_send->setOnPressed(submitting ? std::function<void()>{} : [this] { submitDetached(); });
}

void EditableUserMessageBubble::submitDetached()
{
    AsyncErrors::detach(submit());
}

QCoro::Task<void> EditableUserMessageBubble::submit()
{
    const QString text = m_controller ? m_controller->text().trimmed() : QString();
    if (text.isEmpty() || m_submitting || !m_editing || !m_chat.hasChat()) {
        co_return;
    }
    QPointer<EditableUserMessageBubble> self(this);
    const ChatCardActions chat = m_chat;
    const QString id = m_message.id();
    setSubmitting(true);
    const bool started = co_await chat.editAndResume(id, text);
    // On success the chat drops this message and the transcript this bubble with it.
    if (!self) {
        co_return;
    }
    setSubmitting(false);
    if (started) {
        setEditing(false);
    } else if (m_field) {
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

bool EditableUserMessageBubble::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        return handleKeyEvent(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool EditableUserMessageBubble::handleKeyEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelEdit();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        submitDetached();
        return true;
    }
    // Shift+Enter and every other key go to the field.
    return false;
}
