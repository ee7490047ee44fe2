#include "widgets/chat/chat_input_bar.h"

#include "state/attachment_staging_controller.h"
#include "state/text_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/shell/top_bar_icon_button.h"
#include "utils/log_categories.h"
#include "widgets/chat/chat_box_decoration.h"
#include "widgets/chat/chat_send_button.h"
#include "widgets/chat/composer_text_edit.h"

#include <QBoxLayout>
#include <QTimer>

namespace {

constexpr AppIcon kPaperclip{0xE12D, "paperclip"};

BoxDecoration cardDecoration(const QWidget* context, bool homeStyle)
{
    return ChatBoxDecoration::make(context, AppTheme::bgCard(context),
                                   AppTheme::bdrNeutral(context),
                                   homeStyle ? CornerRadii::top(20) : CornerRadii::all(16),
                                   ChatBoxDecoration::Shadow::softInLight);
}

} // namespace

ChatInputBar::ChatInputBar(Variant variant, const ComposerInputs& inputs, const QString& hint,
                           QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
    , m_variant(variant)
{
    m_staging = inputs.staging;
    if (!m_staging) {
        m_staging = new AttachmentStagingController(this);
        m_ownsStaging = true;
    }
    const bool homeStyle = variant == Variant::homeStyle;
    auto* outer = new QVBoxLayout(this);
    const double pad = homeStyle ? 0 : inputs.horizontalPadding;
    outer->setContentsMargins(int(pad), 0, int(pad), 0);
    outer->setSpacing(0);

    m_card = new DecoratedTapSurface(Qt::Vertical, QMarginsF(14, 10, 10, 10),
                                     [homeStyle](const QWidget* c) {
                                         return cardDecoration(c, homeStyle);
                                     });
    m_card->setObjectName(QStringLiteral("ChatInputBarCard"));
    outer->addWidget(m_card);
    m_column = m_card->box();
    m_column->setSpacing(6);

    m_field = new ComposerTextEdit(inputs.textController, m_card);
    m_field->setHint(hint);
    m_field->setEnabled(inputs.enabled);
    m_action = new ChatSendButton([this] {
        if (m_action->look() == ChatSendButton::Look::stop) {
            if (m_inputs.onStop) {
                const auto onStop = m_inputs.onStop;
                onStop();
            }
        } else if (m_action->look() == ChatSendButton::Look::voice) {
            if (m_inputs.onVoice) {
                const auto onVoice = m_inputs.onVoice;
                onVoice();
            }
        } else {
            send();
        }
    });
    if (inputs.showAttachButton) {
        const bool menu = bool(inputs.onPickFromLibrary) && !homeStyle;
        m_attach = new TopBarIconButton(kPaperclip,
                                        menu ? tr("Attach a document") : tr("Upload a new file"),
                                        [this] { onAttachPressed(); });
        m_attach->setObjectName(QStringLiteral("ChatAttachButton"));
        m_attach->setEnabled(inputs.enabled);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    if (homeStyle) {
        // One row: paperclip, field, action.
        if (m_attach) {
            row->addWidget(m_attach, 0, Qt::AlignBottom);
        }
        row->addWidget(m_field, 1, Qt::AlignVCenter);
        row->addWidget(m_action, 0, Qt::AlignBottom);
        m_column->addLayout(row);
    } else {
        // The field across the card, the tools under it.
        m_column->addWidget(m_field);
        if (m_attach) {
            row->addWidget(m_attach);
        }
        row->addStretch(1);
        row->addWidget(m_action);
        m_column->addLayout(row);
    }

    connect(m_field, &ComposerTextEdit::submitted, this, [this] { send(); });
    if (inputs.textController) {
        connect(inputs.textController, &TextController::textChanged, this,
                [this](const QString& text) {
                    refreshAction();
                    if (m_inputs.onStartedTyping) {
                        const auto onTyping = m_inputs.onStartedTyping;
                        onTyping(text);
                    }
                });
    }
    refreshAction();
    if (inputs.autofocus && inputs.enabled) {
        QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    }
}

ChatInputBar::~ChatInputBar()
{
    if (m_inputs.textController) {
        disconnect(m_inputs.textController, nullptr, this, nullptr);
    }
    // An own staging controller is a child and goes with the bar; the host's stays.
}

QString ChatInputBar::hint() const
{
    return m_field->hint();
}

void ChatInputBar::refreshAction()
{
    using Look = ChatSendButton::Look;
    const QString text = m_inputs.textController ? m_inputs.textController->text() : QString();
    Look look = Look::send;
    bool enabled = m_inputs.enabled && !m_inputs.loading && !text.trimmed().isEmpty();
    if (m_inputs.streaming) {
        look = Look::stop;
        enabled = bool(m_inputs.onStop);
    } else if (text.trimmed().isEmpty() && m_inputs.onVoice) {
        look = Look::voice;
        enabled = m_inputs.enabled && !m_inputs.loading;
    }
    m_action->setLook(look);
    m_action->setEnabled(enabled);
}

bool ChatInputBar::send()
{
    if (!m_inputs.enabled || m_inputs.loading || m_inputs.streaming || !m_inputs.textController) {
        return false;
    }
    const QString text = m_inputs.textController->text();
    if (text.trimmed().isEmpty() || !m_inputs.onSend) {
        return false;
    }
    // A copy: the host may rebuild (and delete) this bar inside the callback.
    const auto onSend = m_inputs.onSend;
    onSend(text, {});
    return true;
}

void ChatInputBar::onAttachPressed()
{
    openFilePicker();
}

void ChatInputBar::openFilePicker()
{
    qCInfo(lcUi) << "[ChatInputBar] file picker requested";
    Q_EMIT filePickerRequested();
}
