#include "widgets/chat/hitl_interrupt_card.h"

#include "models/confirm_proposal_event_v1.h"
#include "models/hitl_draft.h"
#include "models/interrupt_payload.h"
#include "services/rest/connections/oauth_connect_launcher.h"
#include "services/stores/hitl_draft_cache.h"
#include "state/navigation_sink.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/chat/chat_text_label.h"
#include "widgets/chat/hitl/hitl_action_row.h"
#include "widgets/chat/hitl/hitl_connect_action_row.h"
#include "widgets/chat/hitl/hitl_note_field.h"
#include "widgets/chat/interrupt_card_separator.h"
#include "widgets/chat/payload_kind_registry.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

constexpr double kQueuedOpacity = 0.45;
constexpr int kMessageMs = 4000;

const QString kSettingsAccounts = QStringLiteral("/settings/accounts");

QLabel* italicNote(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new ChatTextLabel(text, &AppTheme::txtTertiary, parent);
    QFont font = AppTheme::caption.withSize(13).font();
    font.setItalic(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// Stores the draft of `key`; without edits of its own it keeps the edits already stored. Free
// of the card, so that it can run after the card is gone.
QCoro::Task<void> storeDraft(QString key, QString note, std::shared_ptr<const Json> edits)
{
    if (!edits) {
        const std::optional<HitlDraft> stored = co_await HitlDraftCache::load(key);
        if (stored) {
            edits = stored->editedPayload;
        }
    }
    HitlDraft draft;
    draft.note = note;
    draft.editedPayload = std::move(edits);
    co_await HitlDraftCache::save(key, std::move(draft));
}

// A small bar under the card for transient messages.
class MessageBarLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bdrLight(this), 0.6));
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
        setPalette(colours);
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

HITLInterruptCard::HITLInterruptCard(Message message, ChatPayloadKind kind, ChatCardActions chat,
                                     QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_kind(kind)
    , m_chat(std::move(chat))
{
    setObjectName(QStringLiteral("hitlInterruptCard"));
    setAccessibleName(QStringLiteral("Approval card"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    outer->setSpacing(8);
    m_frame = new ElegantHitlCard(QMarginsF(18, 18, 18, 16));
    // On the whole card, so that the frame's shadow dims with it.
    m_dim = new QGraphicsOpacityEffect(this);
    m_dim->setOpacity(1.0);
    setGraphicsEffect(m_dim);
    outer->addWidget(m_frame);
    m_messageBar = new MessageBarLabel;
    m_messageBar->setObjectName(QStringLiteral("hitlMessageBar"));
    m_messageBar->setFont(AppTheme::labelMedium.font());
    m_messageBar->setWordWrap(true);
    m_messageBar->setContentsMargins(14, 10, 14, 10);
    m_messageBar->setAccessibleName(QStringLiteral("Message"));
    m_messageBar->hide();
    outer->addWidget(m_messageBar);
    m_messageTimer = new QTimer(this);
    m_messageTimer->setSingleShot(true);
    m_messageTimer->setInterval(kMessageMs);
    connect(m_messageTimer, &QTimer::timeout, this, [this] {
        m_messageBar->clear();
        m_messageBar->hide();
    });

    m_chat.watch(this, [this] { onChatChanged(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationInactive || state == Qt::ApplicationSuspended) {
                    AsyncErrors::detach(saveDraft());
                }
            });
    rebuild();
    AsyncErrors::detach(restoreDraft());
}

HITLInterruptCard::~HITLInterruptCard()
{
    // The body's widgets are still in place while this runs (they go with the base class), so
    // the edits typed into them are kept with the note: the transcript lets a card go when it
    // scrolls far away or its group is drawn anew, and the card that comes back restores them.
    if (!m_busy && !m_answered) {
        AsyncErrors::detach(storeDraft(proposalId(), m_note, snapshotEdits()));
    }
}

QString HITLInterruptCard::proposalId() const
{
    return payloadProposalId(m_message);
}

bool HITLInterruptCard::isQueued() const
{
    return !m_busy && !m_connecting && m_chat.isBusy();
}

QString HITLInterruptCard::headerText() const
{
    return isQueued() ? QStringLiteral("NEXT UP") : QStringLiteral("APPROVAL NEEDED");
}

QString HITLInterruptCard::messageBarText() const
{
    return m_messageBar->isVisibleTo(this) ? m_messageBar->text() : QString();
}

std::optional<QString> HITLInterruptCard::operatorNote() const
{
    const QString trimmed = m_note.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> HITLInterruptCard::resumeAddress() const
{
    if (!m_message.metadata()) {
        return std::nullopt;
    }
    const Json* address = m_message.metadata()->find("resumeAddress");
    if (!address || !address->is_string() || address->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(address->get<std::string>());
}

std::optional<QString> HITLInterruptCard::rawConnectIdentifier() const
{
    if (!m_message.metadata()) {
        return std::nullopt;
    }
    const Json* payload = m_message.metadata()->find("payload");
    if (!payload || !payload->is_object()) {
        return std::nullopt;
    }
    const char* key =
        m_kind == ChatPayloadKind::connectionPrerequisiteV1 ? "provider" : "channelLabel";
    const auto found = payload->find(key);
    if (found == payload->end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

bool HITLInterruptCard::hasConnectRow() const
{
    if (m_kind == ChatPayloadKind::connectionPrerequisiteV1) {
        return true;
    }
    if (m_kind != ChatPayloadKind::sourceAdapterPrerequisiteV1 || !m_message.metadata()) {
        return false;
    }
    const Json* payload = m_message.metadata()->find("payload");
    if (!payload || !payload->is_object()) {
        return false;
    }
    const auto adapter = payload->find("adapterKind");
    return adapter != payload->end() && adapter->is_string() &&
           QString::fromStdString(adapter->get<std::string>()).toLower() ==
               QLatin1String("connection");
}

bool HITLInterruptCard::isSinglePost() const
{
    if (m_kind != ChatPayloadKind::broadcastBatchApprovalV1) {
        return false;
    }
    const std::optional<BroadcastBatchApprovalPayloadV1> batch =
        broadcastBatchApprovalPayload(m_message);
    return batch && batch->totalPosts() == 1 && batch->flaggedCount() == 0 &&
           batch->singleItemPreview().has_value();
}

bool HITLInterruptCard::actionsHidden() const
{
    return m_kind == ChatPayloadKind::broadcastBatchApprovalV1 && !isSinglePost();
}

Message HITLInterruptCard::messageWithRestoredEdits() const
{
    if (!m_restoredEdits || !m_restoredEdits->is_array() || m_restoredEdits->empty() ||
        !m_message.metadata()) {
        return m_message;
    }
    const Json& metadata = m_message.metadata()->json();
    const auto payload = metadata.find("payload");
    const PayloadKindEntry* entry = PayloadKindRegistry::instance().entry(m_kind);
    const PayloadRestoreFn restore = entry ? entry->restoreEdits : PayloadRestoreFn();
    // A kind with a restore of its own reads a payload of one map as a list of one.
    const bool oneMap = restore && payload != metadata.end() && payload->is_object();
    if (payload == metadata.end() || (!oneMap && (!payload->is_array() || payload->empty()))) {
        return m_message;
    }
    const Json list = oneMap ? Json::array({*payload}) : *payload;
    Json items = Json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        if (!item.is_object() || i >= m_restoredEdits->size() ||
            !(*m_restoredEdits)[i].is_object()) {
            items.push_back(item);
            continue;
        }
        if (restore) {
            items.push_back(restore(item, (*m_restoredEdits)[i]));
            continue;
        }
        Json merged = item;
        Json fields = Json::object();
        if (const auto own = item.find("spec"); own != item.end() && own->is_object()) {
            fields = *own;
        }
        for (const auto& [key, value] : (*m_restoredEdits)[i].items()) {
            fields[key] = value;
        }
        merged["spec"] = std::move(fields);
        items.push_back(std::move(merged));
    }
    Json changed = metadata;
    changed["payload"] = oneMap ? items.front() : std::move(items);
    Message::Changes changes;
    changes.metadata = JsonObject(std::move(changed));
    return m_message.copyWith(changes);
}

void HITLInterruptCard::onChatChanged()
{
    if (isQueued() != m_builtQueued) {
        rebuild();
    }
}

void HITLInterruptCard::rebuild()
{
    if (m_content) {
        // Later: the rebuild may run inside a handler of one of these controls.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
        m_content = nullptr;
    }
    const PayloadKindEntry* entry = PayloadKindRegistry::instance().entry(m_kind);
    const bool queued = isQueued();
    m_builtQueued = queued;
    // Parented at once, so that every control reads the theme and zoom around the card when it
    // is built.
    m_content = new QWidget(entry ? static_cast<QWidget*>(m_frame) : this);
    m_content->setObjectName(QStringLiteral("hitlCardContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (!entry) {
        m_frame->hide();
        column->setContentsMargins(0, 8, 0, 8);
        QLabel* text = italicNote(
            QStringLiteral("(unhandled payload kind: ") + wireString(m_kind) + u')', m_content);
        text->setObjectName(QStringLiteral("hitlUnhandled"));
        column->addWidget(text);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_content);
        m_content->show();
        return;
    }
    m_frame->show();
    m_dim->setOpacity(queued ? kQueuedOpacity : 1.0);

    auto* header = new ChatTextLabel(headerText(), &AppTheme::hitlHeaderColor, m_content);
    header->setObjectName(QStringLiteral("hitlHeader"));
    header->setFont(TextStyles::cardOverline.font());
    header->setAccessibleName(headerText());
    column->addWidget(header);
    column->addSpacing(12);

    m_controller.unreadable = false;
    if (QWidget* body = entry->render(m_content, messageWithRestoredEdits(), m_controller)) {
        body->setObjectName(body->objectName().isEmpty() ? QStringLiteral("hitlBody")
                                                         : body->objectName());
        column->addWidget(body);
    }

    if (!actionsHidden()) {
        column->addSpacing(14);
        column->addWidget(new InterruptCardSeparator(m_content));
        column->addSpacing(14);
        if (!queued) {
            HitlNoteField::Inputs note;
            note.note = m_note;
            note.open = m_noteOpen;
            note.enabled = !m_busy;
            note.focusOnOpen = m_focusNote;
            m_focusNote = false;
            note.onToggle = [this] {
                m_noteOpen = !m_noteOpen;
                m_focusNote = m_noteOpen;
                rebuild();
            };
            note.onEdited = [this](const QString& text) { m_note = text; };
            column->addWidget(new HitlNoteField(std::move(note), m_content), 0,
                              m_noteOpen ? Qt::Alignment() : Qt::AlignLeft);
            column->addSpacing(12);
        }
        column->addWidget(buildActions(m_content));
    }
    m_frame->column()->addWidget(m_content);
    // At once rather than on the layout's next pass, so the card never shows an empty frame.
    m_content->show();
}

QWidget* HITLInterruptCard::buildActions(QWidget* parent)
{
    if (isQueued()) {
        QLabel* waiting = italicNote(
            QStringLiteral("Finishing the last one. This will be ready in a moment."), parent);
        waiting->setObjectName(QStringLiteral("hitlQueuedText"));
        return waiting;
    }
    // A body that could not be read offers no way to confirm what the user cannot see.
    std::function<void()> approve;
    if (!m_controller.unreadable) {
        approve = [this] { startAnswer(true); };
    }
    std::function<void()> reject = [this] { startAnswer(false); };
    if (hasConnectRow()) {
        HitlConnectActionRow::Inputs inputs;
        inputs.busy = m_busy;
        inputs.connecting = m_connecting;
        inputs.sentToSettings = m_sentToSettings;
        inputs.onConnect = [this] { AsyncErrors::detach(handleConnectNow()); };
        inputs.onApprove = std::move(approve);
        inputs.onReject = std::move(reject);
        return new HitlConnectActionRow(std::move(inputs), parent);
    }
    const bool single = isSinglePost();
    HitlActionRow::Inputs inputs;
    inputs.busy = m_busy;
    inputs.onApprove = std::move(approve);
    inputs.onReject = std::move(reject);
    inputs.approveLabel = single ? QStringLiteral("Send") : QStringLiteral("Approve");
    inputs.rejectLabel = single ? QStringLiteral("Hold") : QStringLiteral("Decline");
    return new HitlActionRow(std::move(inputs), parent);
}

void HITLInterruptCard::startAnswer(bool approve)
{
    AsyncErrors::detach([](QPointer<HITLInterruptCard> card, bool approve) -> QCoro::Task<void> {
        if (!card) {
            co_return;
        }
        if (approve) {
            co_await card->handleApprove();
        } else {
            co_await card->handleReject();
        }
    }(this, approve));
}

QCoro::Task<bool> HITLInterruptCard::handleApprove()
{
    if (m_controller.unreadable) {
        co_return false;
    }
    const bool accepted = co_await sendAnswer(true);
    co_return accepted;
}

QCoro::Task<void> HITLInterruptCard::handleReject()
{
    co_await sendAnswer(false);
}

QCoro::Task<bool> HITLInterruptCard::sendAnswer(bool approve)
{
    const PayloadKindEntry* entry = PayloadKindRegistry::instance().entry(m_kind);
    if (!entry) {
        debugPrint(lcChat(), QStringLiteral("[HITLInterruptCard] ") +
                                 QStringLiteral("No registry entry for ") + wireString(m_kind));
        co_return false;
    }
    if (m_busy) {
        co_return false;
    }
    const PayloadComposeFn& compose = approve ? entry->confirmEvent : entry->cancelEvent;
    std::shared_ptr<const ChatResumeEvent> event = compose(this, m_message, m_controller);
    m_busy = true;
    rebuild();
    QPointer<HITLInterruptCard> self(this);
    const QString id = proposalId();
    ChatInterruptAnswer answer;
    answer.resumeEvent = std::move(event);
    answer.resumeAddress = resumeAddress();
    answer.operatorNote = operatorNote();
    const ChatCardActions chat = m_chat;
    bool accepted = false;
    if (chat.hasChat()) {
        const QString action = approve ? QStringLiteral("APPROVE") : QStringLiteral("REJECT");
        accepted = co_await chat.answerInterrupt(id, action, std::move(answer));
    }
    // Only an accepted answer clears the draft: after a refused or failed one (approve or
    // decline) the card stays, and so does what was typed.
    if (accepted) {
        if (self) {
            m_answered = true;
        }
        co_await HitlDraftCache::clear(id);
    }
    if (self) {
        m_busy = false;
        rebuild();
    }
    co_return accepted;
}

QCoro::Task<void> HITLInterruptCard::handleConnectNow()
{
    const std::optional<QString> identifier = rawConnectIdentifier();
    const std::optional<OAuthConnectTarget> target =
        identifier ? resolveOAuthConnectTarget(*identifier) : std::nullopt;
    if (!target) {
        m_sentToSettings = true;
        rebuild();
        NavigationSink::instance().push(kSettingsAccounts);
        co_return;
    }
    m_connecting = true;
    rebuild();
    QPointer<HITLInterruptCard> self(this);
    const InPlaceConnectResult result = co_await runInPlaceConnect(this, *target);
    if (!self) {
        co_return;
    }
    m_connecting = false;
    rebuild();
    switch (result) {
    case InPlaceConnectResult::success: {
        const bool approved = co_await handleApprove();
        if (self && !approved) {
            showMessage(QStringLiteral("Connected. Tap 'Save for later' to lock this plan in."));
        }
        break;
    }
    case InPlaceConnectResult::failed:
        showMessage(QStringLiteral("Couldn't connect. Try again, or save this plan for later."));
        break;
    case InPlaceConnectResult::cancelled:
        break;
    }
}

void HITLInterruptCard::showMessage(const QString& text)
{
    m_messageBar->setText(text);
    m_messageBar->show();
    m_messageTimer->start();
}

std::shared_ptr<const Json> HITLInterruptCard::snapshotEdits()
{
    const PayloadKindEntry* entry = PayloadKindRegistry::instance().entry(m_kind);
    if (!entry) {
        return nullptr;
    }
    try {
        const std::shared_ptr<const ChatResumeEvent> event =
            entry->confirmEvent(this, m_message, m_controller);
        const auto* confirm = dynamic_cast<const ConfirmProposalEventV1*>(event.get());
        if (confirm && confirm->editedPayload()) {
            Json list = Json::array();
            for (const Json& item : *confirm->editedPayload()) {
                list.push_back(item);
            }
            return std::make_shared<const Json>(std::move(list));
        }
    } catch (const std::exception& error) {
        debugPrint(lcChat(), QStringLiteral("[HITLInterruptCard] ") +
                                 QStringLiteral("draft snapshot skipped: ") +
                                 QString::fromUtf8(error.what()));
    } catch (...) {
        debugPrint(lcChat(), QStringLiteral("[HITLInterruptCard] ") +
                                 QStringLiteral("draft snapshot skipped: unknown error"));
    }
    return nullptr;
}

QCoro::Task<void> HITLInterruptCard::saveDraft(bool canReadEdits)
{
    if (m_busy || m_answered) {
        co_return;
    }
    std::shared_ptr<const Json> edits = canReadEdits ? snapshotEdits() : nullptr;
    co_await storeDraft(proposalId(), m_note, std::move(edits));
}

QCoro::Task<void> HITLInterruptCard::restoreDraft()
{
    QPointer<HITLInterruptCard> self(this);
    const std::optional<HitlDraft> draft = co_await HitlDraftCache::load(proposalId());
    if (!self || !draft) {
        co_return;
    }
    if (draft->note && !draft->note->trimmed().isEmpty() && m_note.trimmed().isEmpty()) {
        m_note = *draft->note;
        m_noteOpen = true;
    }
    m_restoredEdits = draft->editedPayload;
    m_controller.kindState.reset();
    rebuild();
}
