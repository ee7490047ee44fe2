#include "widgets/chat/strategy_draft_card_message.h"

#include "models/chat_payload_kind.h"
#include "models/strategy_draft_payload_v1.h"
#include "models/strategy_draft_payload_v2.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "utils/async_errors.h"
#include "widgets/chat/strategy_draft_ratification_card_v3.h"
#include "widgets/chat/strategy_sheet/strategy_draft_v2_sheet.h"

#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

template <class Draft> std::optional<Draft> readDraft(const Json& payload)
{
    try {
        return Draft::fromJson(payload);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// Ends the card's busy state when it goes out of scope, however the awaited answer ends, unless
// the card is gone by then.
class StrategyDraftBusyScope final {
public:
    explicit StrategyDraftBusyScope(StrategyDraftCardMessage* card)
        : m_card(card)
    {
    }
    StrategyDraftBusyScope(const StrategyDraftBusyScope&) = delete;
    StrategyDraftBusyScope& operator=(const StrategyDraftBusyScope&) = delete;
    ~StrategyDraftBusyScope()
    {
        if (m_card) {
            m_card->setBusy(false);
        }
    }

private:
    QPointer<StrategyDraftCardMessage> m_card;
};

StrategyDraftCardMessage::StrategyDraftCardMessage(Message message, ChatCardActions chat,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_chat(std::move(chat))
{
    setObjectName(QStringLiteral("strategyDraftCardMessage"));
    build();
}

QString StrategyDraftCardMessage::proposalId() const
{
    return m_message.interruptId().value_or(m_message.id());
}

void StrategyDraftCardMessage::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const Json* payload = m_message.metadata() ? m_message.metadata()->find("payload") : nullptr;
    if (!payload || !payload->is_object()) {
        renderFallback(QStringLiteral("no payload"));
        return;
    }
    std::optional<QString> kindText;
    if (const Json* kind = m_message.metadata()->find("payloadKind"); kind && kind->is_string()) {
        kindText = QString::fromStdString(kind->get<std::string>());
    }
    const auto kind = chatPayloadKindFromWire(kindText);
    if (kind == ChatPayloadKind::strategyDraftV2) {
        // A second-version draft its reader rejects is not tried as a first-version one.
        auto draft = readDraft<StrategyDraftPayloadV2>(*payload);
        if (!draft) {
            renderFallback(QStringLiteral("invalid payload"));
            return;
        }
        m_sheet = new StrategyDraftV2Sheet(
            std::move(*draft), m_busy,
            [this](const QString& name, const QString& narrative) {
                handleFinalize(name, narrative);
            },
            [this] { handleRefine(); });
        column->addWidget(m_sheet);
        return;
    }
    auto draft = readDraft<StrategyDraftPayloadV1>(*payload);
    if (!draft) {
        renderFallback(QStringLiteral("invalid payload"));
        return;
    }
    m_card = new StrategyDraftRatificationCardV3(
        std::move(*draft), m_busy, [this] { handleFinalize(std::nullopt, std::nullopt); },
        [this] { handleRefine(); });
    column->addWidget(m_card);
}

void StrategyDraftCardMessage::renderFallback(const QString& reason)
{
    m_fallback = reason;
    auto* line = new ClampedTextLabel(
        QStringLiteral("(strategy draft could not be rendered \u2014 ") + reason +
            QStringLiteral(")"),
        TextStyles::rowSubtitle, [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    line->setObjectName(QStringLiteral("strategyDraftFallback"));
    line->setItalic(true);
    line->setAccessibleName(line->text());
    layout()->setContentsMargins(0, 6, 0, 6);
    layout()->addWidget(line);
}

void StrategyDraftCardMessage::setBusy(bool busy)
{
    m_busy = busy;
    if (m_card) {
        m_card->setBusy(busy);
    }
    if (m_sheet) {
        m_sheet->setBusy(busy);
    }
}

void StrategyDraftCardMessage::handleFinalize(std::optional<QString> name,
                                              std::optional<QString> narrative)
{
    if (m_busy || !m_chat.hasChat()) {
        return;
    }
    setBusy(true);
    AsyncErrors::detach(finalize(std::move(name), std::move(narrative)));
}

QCoro::Task<void> StrategyDraftCardMessage::finalize(std::optional<QString> name,
                                                     std::optional<QString> narrative)
{
    const StrategyDraftBusyScope busy(this);
    const ChatCardActions chat = m_chat;
    const QString id = proposalId();
    (void)co_await chat.finalizeStrategyDraft(id, std::move(name), std::move(narrative));
}

void StrategyDraftCardMessage::handleRefine()
{
    if (m_busy || m_prompting || !m_chat.hasChat()) {
        return;
    }
    AsyncErrors::detach(refine());
}

QCoro::Task<void> StrategyDraftCardMessage::refine()
{
    const QPointer<StrategyDraftCardMessage> self(this);
    m_prompting = true;
    std::optional<QString> note;
    try {
        note = co_await promptForRefinementNote(this);
    } catch (...) {
        if (self) {
            self->m_prompting = false;
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    m_prompting = false;
    const ChatCardActions chat = m_chat;
    if (!note || !chat.hasChat() || m_busy) {
        co_return;
    }
    setBusy(true);
    const StrategyDraftBusyScope busy(this);
    const QString id = proposalId();
    (void)co_await chat.refineStrategyDraft(id, *note);
}

QCoro::Task<std::optional<QString>>
StrategyDraftCardMessage::promptForRefinementNote(QWidget* context)
{
    // The dialog owns the field and may delete it when it closes: the text is kept here.
    auto note = std::make_shared<QString>();
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("strategyDraftRefineNote"));
    field->setAccessibleName(QStringLiteral("What should I change?"));
    field->setHintText(QStringLiteral("e.g. drop the LinkedIn watch, add a daily news roll-up"));
    field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    field->setMinLines(3);
    field->setMaxLines(6);
    field->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    field->setAutofocus(true);
    QObject::connect(field, &ElegantTextField::textEdited, field,
                     [note](const QString& text) { *note = text; });
    ElegantConfirmOptions options;
    options.bodyWidget = field;
    // The dialog gives its confirming button the focus when it opens; the note takes it back.
    QTimer::singleShot(0, field, [field] { field->editor()->setFocus(Qt::OtherFocusReason); });
    const std::optional<bool> answer = co_await showElegantConfirm(
        context, QStringLiteral("What should I change?"), QStringLiteral("Send"), options);
    if (answer != true) {
        co_return std::nullopt;
    }
    const QString trimmed = note->trimmed();
    if (trimmed.isEmpty()) {
        co_return std::nullopt;
    }
    co_return trimmed;
}
