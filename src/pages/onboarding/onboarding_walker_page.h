#pragma once

#include "models/walker_state.h"
#include "state/onboarding/walker_controller.h"
#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct PersonaRole;
class DioClient;
class OnboardingChromeShell;
class OnboardingProgressStrip;
class OnboardingScheduler;
class QVBoxLayout;
class ThemeProvider;
struct SubstepResult;

// The driver of the service-led onboarding. Each time it opens, and after every answer, it reads
// the current beat and finishes the walk (no beat), sends the user to the persona pick, hands the
// beat to its step page, or renders it inline and commits the answer. It keeps no progress of
// its own. Navigation decided by a read runs after the current frame and replaces the route.
// A failed completion call shows the error view with Retry; the completion page opens only with
// the service's completion.
class OnboardingWalkerPage final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        // Replaces the current route.
        std::function<void(const QString& route)> go;
        // Opens the completion page, with the completion when the call succeeded.
        std::function<void(const std::optional<WalkerCompletion>& completion)> finish;
        // The persona role picked in the vertical onboarding, for the loading lines; may be null.
        const PersonaRole* role = nullptr;
        ThemeProvider* theme = nullptr;
        // The walk's state; the page takes it over. Null: one over `client`.
        std::unique_ptr<WalkerController> controller = {};
        // The client of a controller the page makes. Null: the onboarding client (the
        // demonstration's while one runs, else the shared one), read once now.
        DioClient* client = nullptr;
        // The ingestion strip's timers; null for the system ones.
        OnboardingScheduler* scheduler = nullptr;
        // The user's name for the strip's greeting; empty for none.
        QString userName;
        // What the inline cards send through (the file card's upload).
        SubstepCalls substepCalls;
    };

    static constexpr auto kCommitFailed = WalkerController::kCommitFailed;
    static constexpr auto kCompleteFailed = WalkerController::kCompleteFailed;

    explicit OnboardingWalkerPage(Params params, QWidget* parent = nullptr);
    ~OnboardingWalkerPage() override;

    enum class View { loading, error, beat };
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] WalkerController* controller() const { return m_controller; }
    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] bool canGoBack() const { return m_controller->canGoBack(); }
    [[nodiscard]] std::optional<QString> errorText() const { return m_controller->errorText(); }
    [[nodiscard]] const std::optional<WalkerState>& state() const { return m_controller->state(); }
    [[nodiscard]] OnboardingChromeShell* shell() const { return m_shell; }
    // The widget shown in the body now (error view, beat view or loading view).
    [[nodiscard]] QWidget* currentView() const { return m_current; }

    void refresh();
    void back();
    void commit(const SubstepResult& result);

private:
    void navigateAfterFrame(const QString& route);
    void render();
    [[nodiscard]] QWidget* buildLoadingView();
    [[nodiscard]] QWidget* buildBeatView();
    [[nodiscard]] QWidget* buildBanner();
    [[nodiscard]] QWidget* buildIntro(const WalkerCurrentSubstep& beat);

    void showBack(bool shown);

    Params m_params;
    WalkerController* m_controller = nullptr;
    View m_view = View::loading;

    OnboardingChromeShell* m_shell = nullptr;
    OnboardingProgressStrip* m_progress = nullptr;
    QVBoxLayout* m_content = nullptr;
    QPointer<QWidget> m_current;
};
