#include "widgets/home_v2/memory_review_sheet.h"

#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "widgets/home_v2/decision_sheet_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace DecisionSheetParts;

namespace {
namespace MemoryReviewLocal {

const QString kFromChats = QStringLiteral("From our chats");
const QString kSaveFailed = QStringLiteral("Could not save — try again?");
const QString kDiscardFailed = QStringLiteral("Could not discard — try again?");

void setButtonLabel(TextActionButton* button, const QString& label)
{
    button->setText(label);
    button->setAccessibleName(label);
    if (auto* text = qobject_cast<StyledTextLabel*>(button->child())) {
        text->setText(label);
    }
}

} // namespace MemoryReviewLocal
} // namespace

MemoryReviewSheet::MemoryReviewSheet(Capture capture,
                                     std::shared_ptr<const HomeCardRequests> requests,
                                     QWidget* parent)
    : QWidget(parent)
    , m_capture(std::move(capture))
    , m_requests(std::move(requests))
{
    using namespace MemoryReviewLocal;
    setAccessibleName(QStringLiteral("Keep this?"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StyledTextLabel(
        headerText(m_capture.subjectName), TextStyles::captionTight.withWeight(500),
        [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    column->addSpacing(ZoomScope::pxi(this, 8));
    auto* title = new StyledTextLabel(m_capture.title, TextStyles::actionLabel.withSpacing(0),
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(ZoomScope::pxi(this, 12));
    m_captureSlot = new QVBoxLayout;
    m_captureSlot->setContentsMargins(0, 0, 0, 0);
    m_text = new StyledTextLabel(m_capture.content, TextStyles::bodyMediumTight.withSpacing(0),
                                 [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_text->setWordWrap(true);
    m_captureSlot->addWidget(m_text);
    column->addLayout(m_captureSlot);
    m_errorLine = errorLine();
    column->addSpacing(ZoomScope::pxi(this, 12));
    column->addWidget(m_errorLine);
    column->addSpacing(ZoomScope::pxi(this, 20));
    QPointer<MemoryReviewSheet> self(this);
    m_discard = textButton(QStringLiteral("Discard"), TextTone::primary, true, [self] {
        if (self) {
            self->discard();
        }
    });
    m_toggle = textButton(QStringLiteral("Edit"), TextTone::primary, false, [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    m_save = new BusyPrimaryButton(QStringLiteral("Save"), [self] {
        if (self) {
            self->save();
        }
    });
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(ZoomScope::pxi(this, 8));
    actions->addWidget(m_discard);
    actions->addStretch(1);
    actions->addWidget(m_toggle);
    actions->addWidget(m_save->button());
    column->addLayout(actions);
    refresh();
}

MemoryReviewSheet::~MemoryReviewSheet() = default;

QString MemoryReviewSheet::headerText(const std::optional<QString>& subjectName)
{
    const QString subject = subjectName.value_or(QString()).trimmed();
    return subject.isEmpty() ? MemoryReviewLocal::kFromChats
                             : subject + QStringLiteral(" · ") + MemoryReviewLocal::kFromChats;
}

std::optional<QString> MemoryReviewSheet::editedText(bool editing, const QString& typed,
                                                     const QString& content)
{
    if (!editing) {
        return std::nullopt;
    }
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty() || trimmed == content.trimmed()) {
        return std::nullopt;
    }
    return trimmed;
}

QString MemoryReviewSheet::contentOf(const HomeWidgetPreviewItem& item)
{
    if (auto content = metaText(item, "content")) {
        return *content;
    }
    return item.subtitle() ? *item.subtitle() : item.title();
}

std::optional<QString> MemoryReviewSheet::subjectOf(const HomeWidgetPreviewItem& item)
{
    return metaText(item, "subjectName");
}

QWidget* MemoryReviewSheet::button(const QString& name) const
{
    for (QWidget* candidate : {static_cast<QWidget*>(m_discard), static_cast<QWidget*>(m_toggle),
                               static_cast<QWidget*>(m_save->button())}) {
        if (candidate && candidate->accessibleName() == name) {
            return candidate;
        }
    }
    return nullptr;
}

void MemoryReviewSheet::toggleEditing()
{
    if (m_busy) {
        return;
    }
    m_editing = !m_editing;
    if (m_editing && !m_field) {
        // Made on first use with the proposed text; what is typed survives a "Cancel".
        m_field = new ElegantTextField;
        m_field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        m_field->setMinLines(3);
        m_field->setMaxLines(std::nullopt);
        m_field->setText(m_capture.content);
        m_field->setAccessibleName(QStringLiteral("Capture text"));
        QPointer<MemoryReviewSheet> self(this);
        connect(m_field, &ElegantTextField::textEdited, this, [self] {
            if (self) {
                self->refresh();
            }
        });
        m_captureSlot->addWidget(m_field);
    }
    refresh();
    if (m_editing && m_field) {
        if (QWidget* editor = m_field->editor()) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    }
}

void MemoryReviewSheet::refresh()
{
    using namespace MemoryReviewLocal;
    m_text->setVisible(!m_editing);
    if (m_field) {
        m_field->setVisible(m_editing);
    }
    setButtonLabel(m_toggle, m_editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    m_save->setLabel(m_editing ? QStringLiteral("Save edits") : QStringLiteral("Save"));
    m_save->setBusy(m_busy);
    // A blank edit cannot be saved: it would quietly keep the proposed text instead.
    const bool blankEdit = m_editing && m_field && m_field->text().trimmed().isEmpty();
    m_save->setEnabled(!blankEdit);
    QPointer<MemoryReviewSheet> self(this);
    m_discard->setOnPressed(m_busy ? std::function<void()>() : [self] {
        if (self) {
            self->discard();
        }
    });
    m_toggle->setOnPressed(m_busy ? std::function<void()>() : [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    const TextTone tone = m_busy ? TextTone::secondary : TextTone::primary;
    setTextTone(m_discard, tone);
    setTextTone(m_toggle, tone);
    showError(m_errorLine, m_error.value_or(QString()));
}

QCoro::Task<void> MemoryReviewSheet::save()
{
    const std::optional<QString> edited =
        editedText(m_editing, m_field ? m_field->text() : QString(), m_capture.content);
    return sendDecision({this, &m_busy, &m_error, [this] { refresh(); },
                         [requests = m_requests, id = m_capture.pendingActionId, edited]() {
                             return HomeCardRequests::orNone(requests).keepMemory(id, edited);
                         },
                         MemoryReviewLocal::kSaveFailed,
                         static_cast<int>(MemoryReviewResult::approved)});
}

QCoro::Task<void> MemoryReviewSheet::discard()
{
    return sendDecision({this, &m_busy, &m_error, [this] { refresh(); },
                         [requests = m_requests, id = m_capture.pendingActionId]() {
                             return HomeCardRequests::orNone(requests).discardMemory(id);
                         },
                         MemoryReviewLocal::kDiscardFailed,
                         static_cast<int>(MemoryReviewResult::rejected)});
}

QCoro::Task<std::optional<MemoryReviewResult>>
showMemoryReviewSheet(QWidget* context, QString content, QString pendingActionId, QString title,
                      std::optional<QString> subjectName,
                      std::shared_ptr<const HomeCardRequests> requests)
{
    auto* sheet = new MemoryReviewSheet(
        {std::move(pendingActionId), std::move(title), std::move(content), std::move(subjectName)},
        std::move(requests));
    ElegantSheetOptions options;
    options.title = QStringLiteral("Keep this?");
    options.scrollable = true;
    const std::optional<int> value = co_await showElegantSheet<int>(context, sheet, options);
    if (!value) {
        co_return std::nullopt;
    }
    co_return static_cast<MemoryReviewResult>(*value);
}
