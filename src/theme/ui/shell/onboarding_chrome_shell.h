#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class DebugConsoleMount;
class PageTopBar;
class QVBoxLayout;
class ThemeProvider;

// The frame of the onboarding pages, outside the desktop shell: in the page background under a
// faint top-to-bottom gradient, the top bar (no title, the window drag area, the back control
// when asked for, and the actions: the onboarding options when skipping is offered, the theme
// toggle, the console toggle and "Contact us"), then the progress strip, then the body filling
// the rest. The ingestion strip sits under the progress strip in a narrow window and floats 16
// from the bottom-left corner in an expanded one (840 wide and more), following the window as
// it is resized. The debug console lies over everything.
class OnboardingChromeShell final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kIngestionInset = 16;

    struct Params {
        // The step's content; taken over.
        QWidget* body = nullptr;
        // Taken over; either may be null.
        QWidget* progressStrip = nullptr;
        QWidget* ingestionStrip = nullptr;
        bool showBack = false;
        // Replaces the back control's default steps; empty for the defaults.
        std::function<void()> onBack = {};
        bool showSkip = false;
        // What the theme toggle cycles; may be null.
        ThemeProvider* theme = nullptr;
    };

    explicit OnboardingChromeShell(Params params, QWidget* parent = nullptr);

    [[nodiscard]] PageTopBar* topBar() const { return m_topBar; }
    [[nodiscard]] QWidget* body() const { return m_body; }
    [[nodiscard]] QWidget* ingestionStrip() const { return m_ingestion; }
    // True while the ingestion strip floats at the bottom-left corner.
    [[nodiscard]] bool ingestionFloats() const { return m_floating; }
    [[nodiscard]] DebugConsoleMount* consoleMount() const { return m_console; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeIngestion();

    PageTopBar* m_topBar = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_progress;
    QPointer<QWidget> m_ingestion;
    DebugConsoleMount* m_console = nullptr;
    bool m_floating = false;
};
