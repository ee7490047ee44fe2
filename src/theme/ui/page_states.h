#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QVBoxLayout;

// The body of a screen in its phases: loading, empty, error with a retry, and content. The page
// gives a builder per phase; entering a phase builds that phase's widget and replaces the one
// shown, which is hidden at once and deleted later (it may hold the control whose press got
// here). Entering the phase already shown does nothing unless a rebuild is asked for. The host
// keeps no data of its own: the page asks for a phase whenever its controller changes.
//
// The keyboard focus stays in the page when a phase is built anew: when it was in the old phase
// (or on the host), it goes to the control of the same object name in the new one, else, when it
// came there by the keyboard, to the new one's first control that Tab reaches, else to the host;
// never out to the window's frame.
//
// Defaults for the builders left unset: loading is a spinner centred in the body; error is the
// message centred in the body with a "Retry" button under it, which runs the retry given with
// the error (no button without one); empty is a centred line "Nothing here yet.". Content has no
// default.
class PageStates final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { none, loading, empty, error, content };

    using Build = std::function<QWidget*()>;
    using BuildError = std::function<QWidget*(const QString& message, std::function<void()> retry)>;

    struct Builders {
        Build loading;
        Build empty;
        BuildError error;
        Build content;
        // The content is built once and kept, hidden, while another phase shows; entering the
        // content again shows it as it was (a page that fills its rows in place). Its builder may
        // hand over a widget made beforehand (a child of the host, hidden).
        bool keepContent = false;
        // The loading and the empty phase kept the same way: built (or handed over) once, shown
        // again as they were; showEmpty(true) builds the empty one anew. The error is built from
        // its message each time.
        bool keepLoading = false;
        bool keepEmpty = false;
        // The first time the content or the empty phase shows, it takes the keyboard focus when
        // the focus was in the phase before it (or on the host) or on no control of the window:
        // its own focus widget, else its first control that Tab reaches on from where the focus
        // was, else the phase itself, for no particular reason (a list that loads under the
        // window's first focus hands it to its first row, as a stack of views does). Later
        // entries follow the rule above.
        bool focusFirstShown = false;
        // The content as one of several views made beforehand (children of the host, hidden)
        // that all live as long as the host, so that a page can fill each while it is hidden:
        // entering the content shows the view this gives, and entering it again while this gives
        // another swaps them, the one left kept hidden. Takes the place of `content`.
        Build contentView;
    };

    explicit PageStates(Builders builders, QWidget* parent = nullptr);

    void showLoading();
    // With `rebuild`, builds the empty phase anew even when it is shown already (its text
    // changed).
    void showEmpty(bool rebuild = false);
    // `retry` is called when the user asks to try again (not when the host is destroyed).
    void showError(const QString& message, std::function<void()> retry = {});
    // With `rebuild`, builds the content anew even when it is shown already (not with a
    // `contentView`).
    void showContent(bool rebuild = false);

    [[nodiscard]] Phase phase() const { return m_phase; }
    // The widget of the phase shown; null before the first phase.
    [[nodiscard]] QWidget* current() const { return m_current; }
    // The message of the error shown; empty in other phases.
    [[nodiscard]] QString errorMessage() const { return m_errorMessage; }

    // The default widgets, for pages that wrap them.
    [[nodiscard]] static QWidget* defaultLoading();
    [[nodiscard]] static QWidget* defaultEmpty(const QString& text);
    [[nodiscard]] static QWidget* defaultError(const QString& message, std::function<void()> retry);

Q_SIGNALS:
    void phaseChanged(PageStates::Phase phase);

private:
    void enter(Phase phase, QWidget* widget);
    // The phase's kept widget when it is kept and no rebuild is asked for, else one built anew
    // (kept when `keep`; a kept one it replaces goes).
    [[nodiscard]] QWidget* keptOrBuilt(Phase phase, bool keep, bool rebuild, const Build& build);
    [[nodiscard]] bool isKept(const QWidget* widget) const;

    Builders m_builders;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_current;
    // The kept widget of each phase (keepLoading, keepEmpty, keepContent), while it lives.
    std::array<QPointer<QWidget>, 5> m_kept;
    // The views `contentView` gave, while they live.
    QList<QPointer<QWidget>> m_views;
    Phase m_phase = Phase::none;
    QString m_errorMessage;
    // The phases entered once (focusFirstShown).
    std::array<bool, 5> m_shown{};
};
