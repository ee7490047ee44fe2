#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;
class QWidget;

// The frame of the profile area's full-page text editors: the editor, the frame with a back
// control and a "Save" action, and leaving the page stack.
namespace EditorPageFrame {

// A borderless multi-line editor with the hint "Start writing...", holding `text`.
[[nodiscard]] QPlainTextEdit* textEditor(const QString& accessibleName, const QString& text);
// The frame around `editor` (inset 16) titled `title`; `page` is the page it fills.
void build(QWidget* page, const QString& title, QPlainTextEdit* editor,
           std::function<void()> onBack, std::function<void()> onSave);
// Pops `page` off its page stack when it lies on top.
void leave(QWidget* page);

} // namespace EditorPageFrame
