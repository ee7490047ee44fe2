#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppRouter;
class RootStateHolders;

// Runs `callback` once, from the event loop's first pass after the first paint of `root` or of a
// widget inside it, or a second after this call when nothing of it has been painted by then.
// Nothing runs when `root` goes first.
void runAfterFirstFrame(QWidget* root, std::function<void()> callback);

// The root control: owns the router and the eleven app-wide state holders, and builds every
// page inside its wrappers (text-scale clamp, caption overlay, forced-update gate, move prompt).
// A raised restart counter discards the router and holders and makes them afresh.
class MyApp final : public QWidget {
    Q_OBJECT
public:
    // `deferredStart` runs once per process, after the first frame that shows the first page
    // (or a second after it is built, when the window is not shown by then).
    explicit MyApp(std::function<void()> deferredStart, QWidget* parent = nullptr);
    ~MyApp() override;

    [[nodiscard]] AppRouter& router() const { return *m_router; }
    [[nodiscard]] RootStateHolders& holders() const { return *m_holders; }
    [[nodiscard]] QWidget* page() const { return m_page; }
    [[nodiscard]] int buildCount() const { return m_builds; }

    // Rebuilds the application (as on a theme change or a resize of the tree).
    void rebuild();

    // Emitted after each build of the page tree.
Q_SIGNALS:
    void built();

public:
    // Tests only: lets the next root queue the deferred start again.
    static void resetDeferredStartForTesting();

private:
    void makeRouter();
    void rebuildRoot(int restartValue);
    void buildApplication();
    [[nodiscard]] QWidget* buildPageTree();
    void applyTheme();

    std::function<void()> m_deferredStart;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<RootStateHolders> m_holders;
    QPointer<QWidget> m_tree;
    QPointer<QWidget> m_page;
    int m_holdersKey = -1;
    int m_builds = 0;
};
