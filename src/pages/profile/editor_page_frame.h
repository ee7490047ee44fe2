#pragma once

#include <QString>

#include <functional>

class QTextEdit;
class QWidget;

// The frame of the profile area's full-page text editors: the editor, the frame with a back
// control and a "Save" action, and leaving the page stack.
namespace EditorPageFrame {

// A borderless multi-line plain-text editor with the hint "Start writing...", holding `text`, in
// bodyLarge with its line height (kept when the text is replaced).
[[nodiscard]] QTextEdit* textEditor(const QString& accessibleName, const QString& text);
// Marks `host` as a body that shows its textEditor() later (once its text is read), so that the
// frame built around it has the "Hide keyboard" action too.
void holdsEditorLater(QWidget* host);
// The frame around `body` (the editor inset 16, or any other body) titled `title`; `page` is the
// page it fills; without `onSave` there is no "Save" action. When `body` is or holds a
// textEditor(), a "Hide keyboard" action ahead of "Save" is shown while that editor has the
// focus, and takes the focus from it. Returns the frame.
QWidget* build(QWidget* page, const QString& title, QWidget* body, std::function<void()> onBack,
               std::function<void()> onSave);
// The same with the research editor's intro card ("profile.research-context") above the body.
QWidget* buildWithResearchIntro(QWidget* page, const QString& title, QWidget* body,
                                std::function<void()> onBack, std::function<void()> onSave);
// Pops `page` off its page stack when it lies on top.
void leave(QWidget* page);
// Leaves the screen that holds `page`: back through the page stack when it can go back, else to
// "/profile".
void leaveOrProfile(QWidget* page);
// The body of an editor whose text could not be read: the message and "Retry". Saving stays
// off until the text is read, so an empty field never overwrites the stored text.
[[nodiscard]] QWidget* notLoadedBody(const QString& message, std::function<void()> onRetry);
// Eight placeholder bars of the loading editor.
[[nodiscard]] QWidget* loadingBody();
// A bare page with a centred 24-pixel progress ring.
[[nodiscard]] QWidget* spinnerBody();

} // namespace EditorPageFrame
