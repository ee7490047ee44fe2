#pragma once

#include "models/chat_resume_event.h"
#include "models/json_object.h"
#include "models/message.h"
#include "theme/ui/text_action_button.h"
#include "widgets/proposals/edit_mode_toggle.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "widgets/proposals/proposal_text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <memory>

#include <nlohmann/json.hpp>

// Small drivers of the proposal cards for tests: build an interrupt message, find controls by
// what the user sees, and type or tap the way the user does.
namespace ProposalTest {

inline Message interruptMessage(const nlohmann::ordered_json& payload,
                                const QString& interruptId = QStringLiteral("int-1"))
{
    nlohmann::ordered_json metadata{{"payloadKind", "goal-proposal-v1"}};
    if (!payload.is_discarded()) {
        metadata["payload"] = payload;
    }
    Message::Fields fields{.id = QStringLiteral("msg-1"), .metadata = JsonObject(metadata)};
    if (!interruptId.isEmpty()) {
        fields.interruptId = interruptId;
    }
    return Message(std::move(fields));
}

// The exact JSON text of an event, or "<none>" without one.
inline QString eventJson(const std::shared_ptr<const ChatResumeEvent>& event)
{
    return event ? QString::fromStdString(event->toJson().dump()) : QStringLiteral("<none>");
}

// The exact confirm event that sends `item` (its JSON text) as the one edited item of the
// proposal "int-1".
inline QString confirmSending(const QString& item)
{
    return QStringLiteral(R"({"kind":"confirm-proposal-v1","proposalId":"int-1",)"
                          R"("editedPayload":[%1]})")
        .arg(item);
}

// Adds a row whose columns are all texts, one text a column in the order the columns were added.
inline void addTextRow(const char* name, std::initializer_list<const char*> texts)
{
    QTestData& row = QTest::newRow(name);
    for (const char* text : texts) {
        row << QString::fromUtf8(text);
    }
}

inline ProposalTextField* fieldWithHint(QWidget* root, const QString& hint)
{
    for (auto* field : root->findChildren<ProposalTextField*>()) {
        if (field->hint() == hint) {
            return field;
        }
    }
    return nullptr;
}

inline ProposalChoiceChip* chipLabelled(QWidget* root, const QString& label)
{
    for (auto* chip : root->findChildren<ProposalChoiceChip*>()) {
        if (chip->label() == label) {
            return chip;
        }
    }
    return nullptr;
}

// Replaces the field's text by typing, so the field reports it as a user edit.
inline void typeInto(ProposalTextField* field, const QString& text)
{
    QWidget* editor = field->editor();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        plain->selectAll();
        QTest::keyClick(plain, Qt::Key_Backspace);
    }
    if (!text.isEmpty()) {
        QTest::keyClicks(editor, text);
    }
}

inline void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

inline void tapEditToggle(QWidget* root)
{
    auto* toggle = root->findChild<EditModeToggle*>();
    QVERIFY(toggle);
    tap(toggle->button());
}

} // namespace ProposalTest
