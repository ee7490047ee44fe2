#pragma once

#include "state/profile/instructions_controller.h"
#include "theme/ui/kit/phase_binding.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class PageStates;
class QTextEdit;

// The full-page editor of one instruction text. Without a save callback (the form its openers
// use) "Save" closes the page and hands the text back; with one, "Save" hands the text to the
// callback and the page stays. The saved mark is the text the page was given (setSavedText moves
// it without touching what is being typed). Leaving with unsaved changes asks "Unsaved Changes":
// save saves as above, discard leaves, cancel stays.
class InstructionsPage final : public QWidget {
    Q_OBJECT
public:
    using SaveCallback = std::function<void(const QString& text)>;

    InstructionsPage(QString title, QString text, QWidget* parent = nullptr);
    // `onLeave` replaces popping the page off its stack (the routed form leaves its route).
    InstructionsPage(QString title, QString text, SaveCallback onSave,
                     std::function<void()> onLeave, QWidget* parent = nullptr);
    ~InstructionsPage() override;

    // Pushes the editor onto the page stack around `context` and completes when it closes:
    // with the text when the user saved, with nothing otherwise. Nothing at once without a
    // page stack.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> open(QWidget* context, QString title,
                                                                  QString text);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] QString savedText() const { return m_savedText; }
    void setSavedText(const QString& text) { m_savedText = text; }
    [[nodiscard]] bool hasUnsavedChanges() const;
    [[nodiscard]] QTextEdit* editor() const { return m_editor; }
    // "Save": closes the page with the text, or hands it to the callback.
    void save();
    // The back control's steps: nothing to lose leaves at once, else the unsaved-changes question.
    void handleBackPress();

Q_SIGNALS:
    // Emitted once, when the page closes or is destroyed first.
    void closed(std::optional<QString> text);

private:
    void finish(std::optional<QString> text);
    QCoro::Task<void> askBeforeLeaving();

    QString m_savedText;
    SaveCallback m_onSave;
    std::function<void()> m_onLeave;
    QTextEdit* m_editor = nullptr;
    bool m_finished = false;
};

// "/profile/instructions/:key": reads the prompt through the data cache ("user_prompts"), then
// edits it in an InstructionsPage whose "Save" sends PUT "/user/prompts" with {key: text} and
// clears the entry. A failed read shows an error with "Retry" and never an editor, so Save can
// never write an empty text over the stored one.
class InstructionsRoute final : public QWidget {
    Q_OBJECT
public:
    explicit InstructionsRoute(QString key, QWidget* parent = nullptr);
    // Reads and saves through `controller`.
    explicit InstructionsRoute(std::unique_ptr<InstructionsController> controller,
                               QWidget* parent = nullptr);
    ~InstructionsRoute() override;

    // "Relevance Prompt", "Tweet Creation", ...; an unknown key is its own title.
    [[nodiscard]] static QString titleFor(const QString& key);

    QCoro::Task<void> load();
    QCoro::Task<void> save(QString text);

    [[nodiscard]] const QString& key() const { return m_controller->key(); }
    [[nodiscard]] const std::optional<QString>& loadedText() const
    {
        return m_controller->loadedText();
    }
    [[nodiscard]] bool loadFailed() const
    {
        return m_controller->phase() == InstructionsController::Phase::failed;
    }
    // The editor once the text is read, else null.
    [[nodiscard]] InstructionsPage* page() const { return m_page; }

private:
    std::unique_ptr<InstructionsController> m_controller;
    QPointer<InstructionsPage> m_page;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
};
