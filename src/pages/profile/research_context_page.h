#pragma once

#include "state/profile/research_context_controller.h"
#include "theme/ui/kit/phase_binding.h"

#include <QTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

// "About You": the editor of the research context, what the assistant keeps about the user.
// Given a text it opens at once; given "" it reads GET "/user/profile" first (placeholder bars)
// and, when that fails, shows an error with "Retry" instead of the editor, so Save never writes
// an empty text over the stored one. "Save" sends PUT "/user/profile" with
// {"researchContext": text}, one at a time, and tells the outcome in a toast ("Research context
// saved", or "Failed to save" / "Please try again."). Leaving with unsaved changes asks
// "Unsaved Changes"; its Save waits for the save and leaves only when it succeeded.
class ResearchContextPage final : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, notLoaded, editing };

    explicit ResearchContextPage(QString text, QWidget* parent = nullptr);
    // Takes the controller over; opens the editor at once when it holds a non-empty text.
    explicit ResearchContextPage(std::unique_ptr<ResearchContextController> controller,
                                 QWidget* parent = nullptr);
    ~ResearchContextPage() override;

    // Pushes the editor onto the page stack around `context`; completes when it closes (at once
    // without a page stack).
    static QCoro::Task<void> open(QWidget* context, QString text);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString savedText() const { return m_controller->savedText(); }
    [[nodiscard]] bool isSaving() const { return m_controller->isSaving(); }
    [[nodiscard]] bool hasUnsavedChanges() const;
    [[nodiscard]] QTextEdit* editor() const { return m_editor; }

    QCoro::Task<void> fetchContent();
    // True when the text is now on the service; false when it failed, when a save is already
    // under way, or when there is no loaded text to save.
    QCoro::Task<bool> save();
    void handleBackPress();

Q_SIGNALS:
    // Emitted once, when the page leaves or is destroyed first.
    void closed();

private:
    [[nodiscard]] static State stateOf(PageStates::Phase phase);
    // Shows the placeholder bars, or the editor on the saved text.
    void showState(State state);
    void leave();
    QCoro::Task<void> askBeforeLeaving();
    QCoro::Task<void> saveFromAction();

    std::unique_ptr<ResearchContextController> m_controller;
    State m_state = State::loading;
    QPointer<QTextEdit> m_editor;
    QWidget* m_frame = nullptr;
    QWidget* m_bodyHost = nullptr;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
    bool m_finished = false;
};

// "/profile/research-context": reads the research context first (a progress ring), then shows
// the editor with it; a failed read opens the editor with "", which reads once more itself.
class ResearchContextRoute final : public QWidget {
    Q_OBJECT
public:
    // Reads through `controller` and hands it to the editor.
    explicit ResearchContextRoute(std::unique_ptr<ResearchContextController> controller,
                                  QWidget* parent = nullptr);
    ~ResearchContextRoute() override;

    [[nodiscard]] ResearchContextPage* page() const { return m_page; }

private:
    void showPage();

    std::unique_ptr<ResearchContextController> m_controller;
    QPointer<QWidget> m_spinner;
    QPointer<ResearchContextPage> m_page;
};
