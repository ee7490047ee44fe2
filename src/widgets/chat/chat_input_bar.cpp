#include "widgets/chat/chat_input_bar.h"

#include "services/platform/clipboard_paste_service.h"
#include "state/attachment_staging_controller.h"
#include "utils/text_controller.h"
#include "state/voice_dictation_controller.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toast_stack.h"
#include "theme/app_theme.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "widgets/chat/attachment_tile.h"
#include "widgets/chat/chat_box_decoration.h"
#include "widgets/chat/chat_send_button.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/chat/duplicate_upload_prompt.h"
#include "widgets/voice_dictation_waveform.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <exception>

namespace {

constexpr AppIcon kPaperclip{0xE12D, "paperclip"};
constexpr double kDesktopFieldMax = 150;
constexpr double kHomeFieldMax = 120;
constexpr double kDesktopButton = 32;
constexpr double kHomeButton = 44;

ChatInputBar::FilePicker& filePickerOverride()
{
    static ChatInputBar::FilePicker picker;
    return picker;
}

AttachmentIntake::Upload& uploadOverride()
{
    static AttachmentIntake::Upload upload;
    return upload;
}

QStringList dialogPick(QWidget* parent, const ChatInputBar::FilePickRequest& request)
{
    QString filter;
    if (!request.extensions.isEmpty()) {
        QStringList patterns;
        for (const QString& ext : request.extensions) {
            patterns.append(QStringLiteral("*.") + ext);
        }
        filter = QStringLiteral("%1 (%2)").arg(request.caption, patterns.join(QLatin1Char(' ')));
    }
    if (request.multiple) {
        return QFileDialog::getOpenFileNames(parent, request.caption, {}, filter);
    }
    const QString one = QFileDialog::getOpenFileName(parent, request.caption, {}, filter);
    return one.isEmpty() ? QStringList{} : QStringList{one};
}

} // namespace

ChatInputBar::ChatInputBar(Variant variant, const ComposerInputs& inputs, const QString& hint,
                           QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
    , m_variant(variant)
{
    // Toasts never cover the send and microphone buttons.
    ToastStack::standClearOf(this);
    const bool homeStyle = variant == Variant::homeStyle;
    auto* outer = new QVBoxLayout(this);
    const double pad = homeStyle ? 0 : inputs.horizontalPadding;
    outer->setContentsMargins(int(pad), 0, int(pad), 0);
    outer->setSpacing(0);

    m_card = new DecoratedTapSurface(
        Qt::Vertical, homeStyle ? QMarginsF(20, 8, 20, 24) : QMarginsF(14, 10, 10, 10),
        [this](const QWidget* c) { return cardDecoration(c); });
    m_card->setObjectName(QStringLiteral("ChatInputBarCard"));
    outer->addWidget(m_card);
    m_column = m_card->box();
    m_column->setSpacing(homeStyle ? 0 : 6);

    // The staged attachments, shown while there are any.
    m_tileScroll = new QScrollArea(m_card);
    ThemedScrollBar::install(m_tileScroll);
    m_tileScroll->setObjectName(QStringLiteral("StagedAttachments"));
    m_tileScroll->setFrameShape(QFrame::NoFrame);
    m_tileScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tileScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tileScroll->setWidgetResizable(true);
    m_tileScroll->setFocusPolicy(Qt::NoFocus);
    auto* tileHolder = new QWidget;
    m_tileRow = new QHBoxLayout(tileHolder);
    // Tiles carry room for their remove button above and to the right, so 2 here leaves the
    // tiles themselves 8 apart.
    m_tileRow->setContentsMargins(0, 0, 0, homeStyle ? 12 : 0);
    m_tileRow->setSpacing(2);
    m_tileRow->addStretch(1);
    m_tileScroll->setWidget(tileHolder);
    m_tileScroll->setAutoFillBackground(false);
    m_tileScroll->viewport()->setAutoFillBackground(false);
    tileHolder->setAutoFillBackground(false);
    m_tileScroll->setFixedHeight(homeStyle ? 78 + 12 : 62);
    m_tileScroll->hide();

    m_field = new ComposerTextEdit(inputs.textController, m_card);
    m_field->setHint(hint);
    m_field->setEnabled(inputs.enabled);
    m_field->setMaxGrowHeight(homeStyle ? kHomeFieldMax : kDesktopFieldMax);
    m_field->setEnterSubmits(!homeStyle);
    m_field->installEventFilter(this);
    m_waveform = new VoiceDictationWaveform(homeStyle ? 28 : 24, m_card);
    m_waveform->setObjectName(QStringLiteral("DictationWaveform"));
    m_waveform->setAccessibleName(tr("Dictation level"));
    m_waveform->hide();

    m_action =
        new ChatSendButton([this] { handleAction(); }, homeStyle ? kHomeButton : kDesktopButton);
    m_action->setGlow(homeStyle);
    if (inputs.showAttachButton) {
        const bool menu = bool(inputs.onPickFromLibrary) && !homeStyle;
        m_attach = new TopBarIconButton(kPaperclip,
                                        menu ? tr("Attach a document") : tr("Upload a new file"),
                                        this, [this] { onAttachPressed(); });
        m_attach->setObjectName(QStringLiteral("ChatAttachButton"));
        if (homeStyle) {
            m_attach->setAccessibleName(tr("Add attachment"));
            m_attach->setToolTip(tr("Add attachment"));
        }
        m_attach->setEnabled(inputs.enabled);
    }

    m_column->addWidget(m_tileScroll);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    if (homeStyle) {
        // One row at the bottom: paperclip, field (or the waveform), action.
        if (m_attach) {
            row->addWidget(m_attach, 0, Qt::AlignBottom);
        }
        row->addWidget(m_field, 1, Qt::AlignBottom);
        row->addWidget(m_waveform, 1, Qt::AlignVCenter);
        row->addWidget(m_action, 0, Qt::AlignBottom);
        m_column->addLayout(row);
    } else {
        // The field across the card, the tools under it.
        m_column->addWidget(m_field);
        m_column->addWidget(m_waveform);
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
    m_voice = new VoiceDictationController(inputs.textController, this);
    connect(m_voice, &VoiceDictationController::changed, this, &ChatInputBar::onVoiceChanged);
    takeStaging(inputs.staging);
    onVoiceChanged();
    if (inputs.autofocus && inputs.enabled) {
        QTimer::singleShot(0, m_field,
                           [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    }
}

ChatInputBar::~ChatInputBar()
{
    if (m_inputs.textController) {
        disconnect(m_inputs.textController, nullptr, this, nullptr);
    }
    if (m_staging) {
        disconnect(m_staging, nullptr, this, nullptr);
    }
    // An own staging controller is a child and goes with the bar; the host's stays.
}

void ChatInputBar::setFilePicker(FilePicker picker)
{
    filePickerOverride() = std::move(picker);
}

void ChatInputBar::setUploadOperation(AttachmentIntake::Upload upload)
{
    uploadOverride() = std::move(upload);
}

QString ChatInputBar::hint() const
{
    return m_field->hint();
}

QString ChatInputBar::logTag() const
{
    return m_variant == Variant::desktop ? QStringLiteral("DesktopInputBar")
                                         : QStringLiteral("HomeStyleInputBar");
}

bool ChatInputBar::isMounted() const
{
    return window() && window()->isVisible() && isVisible();
}

BoxDecoration ChatInputBar::cardDecoration(const QWidget* context) const
{
    const bool homeStyle = m_variant == Variant::homeStyle;
    BoxDecoration d =
        ChatBoxDecoration::make(context, AppTheme::bgCard(context), AppTheme::bdrNeutral(context),
                                homeStyle ? CornerRadii::top(24) : CornerRadii::all(16),
                                ChatBoxDecoration::Shadow::softInLight);
    if (m_inputs.mode == ComposerMode::you) {
        d.borderColor = AppTheme::withOpacity(AppTheme::tokens(context).brand, 0.3);
        d.borderWidth = 1;
    } else {
        d.borderColor = AppTheme::withOpacity(AppTheme::bdrNeutral(context), 0.2);
        d.borderWidth = 0.5;
    }
    if (homeStyle) {
        // Anchored to the bottom edge: the shadow falls upward.
        for (BoxShadow& shadow : d.shadows) {
            shadow.offset.setY(-std::abs(shadow.offset.y()) - 2);
        }
    }
    return d;
}

void ChatInputBar::takeStaging(AttachmentStagingController* staging)
{
    m_staging = staging;
    m_ownsStaging = !staging;
    if (!m_staging) {
        m_staging = new AttachmentStagingController(this);
    }
    connect(m_staging, &AttachmentStagingController::changed, this, [this] {
        refreshTiles();
        refreshAction();
    });
    refreshTiles();
    refreshAction();
}

void ChatInputBar::setStaging(AttachmentStagingController* staging)
{
    if (staging && staging == m_staging && !m_ownsStaging) {
        return;
    }
    if (!staging && m_ownsStaging) {
        return;
    }
    AttachmentStagingController* old = m_staging;
    const bool owned = m_ownsStaging;
    if (old) {
        disconnect(old, nullptr, this, nullptr);
    }
    takeStaging(staging);
    if (owned && old) {
        delete old;
    }
}

int ChatInputBar::stagedCount() const
{
    return m_staging ? int(m_staging->attachments().size()) : 0;
}

QList<AttachmentTile*> ChatInputBar::tiles() const
{
    QList<AttachmentTile*> out;
    for (int i = 0; i < m_tileRow->count(); ++i) {
        if (auto* tile = qobject_cast<AttachmentTile*>(m_tileRow->itemAt(i)->widget())) {
            out.append(tile);
        }
    }
    return out;
}

bool ChatInputBar::hasSendableContent() const
{
    const QString text = m_inputs.textController ? m_inputs.textController->text() : QString();
    return !text.trimmed().isEmpty() || stagedCount() > 0;
}

bool ChatInputBar::hasActiveUploads() const
{
    return m_staging && m_staging->hasActiveUploads();
}

bool ChatInputBar::canSend() const
{
    // A streaming reply blocks a send too: the host would refuse it and the text stays put.
    return hasSendableContent() && m_inputs.enabled && !m_inputs.loading && !m_inputs.streaming &&
           !hasActiveUploads();
}

void ChatInputBar::refreshTiles()
{
    const QList<Attachment> staged = m_staging ? m_staging->attachments() : QList<Attachment>{};
    QHash<QString, AttachmentTile*> kept;
    const AttachmentTile::Look look =
        m_variant == Variant::desktop ? AttachmentTile::Look::compact : AttachmentTile::Look::large;
    int index = 0;
    for (const Attachment& a : staged) {
        AttachmentTile* tile = m_tiles.take(a.id());
        if (tile) {
            tile->setAttachment(a);
        } else {
            const QString id = a.id();
            tile = new AttachmentTile(
                look, a,
                [this, id] {
                    if (m_staging) {
                        m_staging->remove(id);
                    }
                },
                [this, id] {
                    if (!m_staging) {
                        return;
                    }
                    for (const Attachment& current : m_staging->attachments()) {
                        if (current.id() == id) {
                            openDuplicatePrompt(current);
                        }
                    }
                });
        }
        m_tileRow->insertWidget(index++, tile);
        kept.insert(a.id(), tile);
    }
    for (AttachmentTile* gone : std::as_const(m_tiles)) {
        gone->deleteLater();
        gone->hide();
    }
    m_tiles = kept;
    m_tileScroll->setVisible(!staged.isEmpty());
}

void ChatInputBar::refreshAction()
{
    using Look = ChatSendButton::Look;
    const TranscriptionState dictation = m_voice->state();
    const bool dictating = m_voice->isActive();
    const bool recording = dictation == TranscriptionState::recording;
    const bool sendable = hasSendableContent();
    const bool uploads = hasActiveUploads();
    const bool sendNow = canSend();

    Look look = Look::voice;
    if (m_inputs.streaming) {
        look = Look::stop;
    } else if (m_inputs.loading) {
        look = Look::spinner;
    } else if (uploads) {
        look = Look::dimmedSpinner;
    } else if (dictating && !recording) {
        look = Look::spinner;
    } else if (recording) {
        look = Look::stopDictation;
    } else if (sendable) {
        look = Look::send;
    }
    m_action->setLook(look);

    bool acts = false;
    if (m_inputs.streaming) {
        acts = bool(m_inputs.onStop);
    } else if (dictating || sendNow) {
        acts = true;
    } else if (m_inputs.enabled && !sendable) {
        acts = true;
    }
    m_action->setEnabled(acts);

    if (m_variant == Variant::desktop) {
        QString tip;
        if (m_inputs.streaming) {
            tip = tr("Stop");
        } else if (uploads) {
            tip = tr("Waiting for uploads to complete...");
        } else if (recording) {
            tip = tr("Tap to stop dictating");
        }
        m_action->setToolTip(tip);
        if (!tip.isEmpty()) {
            m_action->setAccessibleDescription(tip);
        }
    }
    const bool filled = m_inputs.streaming || sendNow ||
                        (dictating && m_variant == Variant::desktop) ||
                        (m_inputs.enabled && !sendable && !uploads);
    m_action->setFilled(filled);

    m_field->setVisible(!recording);
    m_waveform->setVisible(recording);
}

void ChatInputBar::handleAction()
{
    if (m_inputs.streaming) {
        if (m_inputs.onStop) {
            const auto onStop = m_inputs.onStop;
            onStop();
        }
        return;
    }
    const auto voice = [this] {
        if (m_inputs.onVoice) {
            const auto onVoice = m_inputs.onVoice;
            onVoice();
        } else {
            m_voice->toggle();
        }
    };
    if (m_voice->isActive()) {
        voice();
    } else if (canSend()) {
        send();
    } else if (!m_inputs.enabled || hasSendableContent()) {
        return;
    } else {
        voice();
    }
}

void ChatInputBar::onVoiceChanged()
{
    refreshAction();
    if (m_voice->state() == TranscriptionState::error) {
        const auto message = m_voice->error();
        if (message && message != m_lastVoiceError) {
            m_lastVoiceError = message;
            if (isMounted()) {
                showError(this, *message);
            }
        }
    } else {
        m_lastVoiceError.reset();
    }
}

bool ChatInputBar::send()
{
    if (!m_inputs.textController || !m_inputs.onSend) {
        return false;
    }
    const QString text = m_inputs.textController->text().trimmed();
    if (!hasSendableContent() || m_inputs.loading || !m_inputs.enabled || m_inputs.streaming ||
        hasActiveUploads()) {
        return false;
    }
    const QList<Attachment> staged = m_staging ? m_staging->attachments() : QList<Attachment>{};
    int failed = 0;
    for (const Attachment& a : staged) {
        const bool uploaded = a.uploadStatus() == UploadStatus::Success && a.url().has_value();
        qCDebug(lcUi).noquote() << QStringLiteral("[%1]").arg(logTag()) << a.fileName()
                                << enumText(a.uploadStatus()) << a.url().value_or(QString())
                                << "uploaded:" << uploaded;
        if (a.uploadStatus() == UploadStatus::Error) {
            ++failed;
            qCDebug(lcUi).noquote() << QStringLiteral("[%1] failed:").arg(logTag()) << a.fileName()
                                    << a.errorMessage().value_or(QString());
        }
    }
    if (failed > 0) {
        showWarning(this, tr("%1 file(s) failed to upload").arg(failed),
                    tr("Remove them and try again."));
        return false;
    }
    // Hand over first, then call: the host may put the text back when it refuses the send, and
    // it may rebuild (and delete) this bar inside the callback.
    const auto onSend = m_inputs.onSend;
    m_inputs.textController->clear();
    if (m_staging) {
        m_staging->clear();
    }
    onSend(text, staged);
    return true;
}

void ChatInputBar::showMaxFilesError()
{
    if (isMounted()) {
        showWarning(this, tr("Maximum 10 files allowed"));
    }
}

QCoro::Task<bool> ChatInputBar::attachFromClipboard(bool showEmptyMessage)
{
    QPointer<ChatInputBar> self(this);
    const int staged = stagedCount();
    if (staged >= kMaxFiles) {
        showMaxFilesError();
        co_return false;
    }
    QList<PastedFile> pasted;
    try {
        const ClipboardPasteService service;
        pasted = co_await service.read(kMaxFiles - staged);
    } catch (const std::exception& e) {
        qCDebug(lcUi).noquote() << QStringLiteral("[%1] Clipboard read failed: %2")
                                       .arg(logTag(), QString::fromUtf8(e.what()));
    }
    if (!self) {
        co_return false;
    }
    if (!pasted.isEmpty()) {
        QList<AttachmentIntake::File> files;
        for (const PastedFile& p : pasted) {
            files.append({p.path, p.mimeType});
        }
        AsyncErrors::detach(addLocalFiles(files));
        co_return true;
    }
    if (showEmptyMessage && isMounted()) {
        showInfo(this, tr("No image in the clipboard"));
    }
    co_return false;
}

QCoro::Task<void> ChatInputBar::paste()
{
    if (!m_inputs.enabled) {
        co_return;
    }
    QPointer<ChatInputBar> self(this);
    const bool attached = co_await attachFromClipboard(false);
    if (self && !attached) {
        self->pasteTextAtCursor();
    }
}

void ChatInputBar::pasteTextAtCursor()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        return;
    }
    QTextCursor cursor = m_field->textCursor();
    if (cursor.isNull()) {
        cursor = QTextCursor(m_field->document());
        cursor.movePosition(QTextCursor::End);
    }
    cursor.insertText(text);
    m_field->setTextCursor(cursor);
}

AttachmentIntake::File ChatInputBar::fileFor(const QString& path)
{
    return {path, std::nullopt};
}

QCoro::Task<void> ChatInputBar::addLocalFiles(QList<AttachmentIntake::File> files)
{
    QPointer<ChatInputBar> self(this);
    AttachmentIntake::Callbacks callbacks;
    QPointer<AttachmentStagingController> staging = m_staging;
    callbacks.onDuplicate = [self](const Attachment& attachment) {
        if (self && self->isMounted()) {
            self->openDuplicatePrompt(attachment);
        }
    };
    callbacks.onError = [self](const QString& message) {
        if (self && self->isMounted()) {
            showError(self, message);
        }
    };
    callbacks.onWarning = [self](const QString& title, const QString& message) {
        if (self && self->isMounted()) {
            showWarning(self, title, message);
        }
    };
    AttachmentIntake::Upload upload =
        uploadOverride() ? uploadOverride()
                         : (staging ? staging->upload() : AttachmentIntake::Upload());
    // An own controller goes with the bar; the host's keeps receiving progress and results
    // after the bar is gone, so an upload begun in a rebuilt composer still finishes.
    const bool owned = m_ownsStaging;
    AttachmentIntake::CanWriteBack canWriteBack = [self, owned, staging] {
        return staging && (!owned || self);
    };
    co_await AttachmentIntake::addFiles(std::move(files), logTag(), std::move(callbacks),
                                        staging.data(), std::move(upload), std::move(canWriteBack));
}

void ChatInputBar::openDuplicatePrompt(const Attachment& attachment)
{
    if (m_staging) {
        AsyncErrors::detach(
            showDuplicateUploadPrompt(this, attachment, m_staging, m_inputs.artifactPanel));
    }
}

QStringList ChatInputBar::pickFiles(const FilePickRequest& request, const QString& failureLine)
{
    Q_EMIT filePickerRequested();
    try {
        const FilePicker& picker = filePickerOverride();
        return picker ? picker(this, request) : dialogPick(this, request);
    } catch (const std::exception& e) {
        qCDebug(lcUi).noquote()
            << QStringLiteral("[%1] %2%3").arg(logTag(), failureLine, QString::fromUtf8(e.what()));
    }
    return {};
}

void ChatInputBar::onAttachPressed()
{
    AsyncErrors::detach(openFilePicker());
}

QCoro::Task<void> ChatInputBar::openFilePicker()
{
    if (stagedCount() >= kMaxFiles) {
        co_return;
    }
    const QStringList paths =
        pickFiles({tr("Upload a new file"), {}, true}, QStringLiteral("Error picking file: "));
    QPointer<ChatInputBar> self(this);
    for (const QString& path : paths) {
        if (!self) {
            co_return;
        }
        QList<AttachmentIntake::File> one{fileFor(path)};
        co_await self->addLocalFiles(std::move(one));
    }
}

bool ChatInputBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat()) {
            return QWidget::eventFilter(watched, event);
        }
        if (key->key() == Qt::Key_V && (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))) {
            AsyncErrors::detach(paste());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
