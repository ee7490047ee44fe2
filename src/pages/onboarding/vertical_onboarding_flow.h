#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>

class DioClient;
class QVBoxLayout;
class ThemeProvider;
class VerticalOnboardingProvider;

// What the three screens of the vertical onboarding prologue are given. Each listens to the
// provider and redraws when it changes; without a provider they show the empty state.
struct VerticalOnboardingPageParams {
    VerticalOnboardingProvider* provider = nullptr;
    // Replaces the current route.
    std::function<void(const QString& route)> go;
    ThemeProvider* theme = nullptr;
    // The ready page's walker client; required there (the builder hands the shared one).
    DioClient* client = nullptr;
};

// "/onboarding/vertical": while the saved state loads a spinner; then the vertical picker, or
// the chosen vertical's current question; once the prologue is finished (also for a vertical
// outside the table) an empty page that goes to "/onboarding/vertical/ready" after the frame.
// Back: on the picker to "/post-auth-choice", otherwise one answer (or the vertical) back.
class VerticalOnboardingFlow final : public QWidget {
    Q_OBJECT
public:
    enum class View { loading, picker, step, finished };

    explicit VerticalOnboardingFlow(VerticalOnboardingPageParams params, QWidget* parent = nullptr);

    [[nodiscard]] View view() const { return m_view; }
    void back();
    void pickVertical(const QString& verticalId);
    void answer(const QString& stepKey, const QString& optionId);

private:
    void rebuild();
    QCoro::Task<void> runBack();

    VerticalOnboardingPageParams m_params;
    QPointer<VerticalOnboardingProvider> m_provider;
    View m_view = View::loading;
    bool m_leaving = false;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_current = nullptr;
};

// "/onboarding/vertical/ready": the hand-over to the walker (political, "politician") or to the
// placeholder landing. Its button stamps the completion time, marks the onboarding's
// introduction complete for the walker (a failure is ignored) and goes on; back removes the last
// answer and returns to the flow.
class OnboardingReadyPage final : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingReadyPage(VerticalOnboardingPageParams params, QWidget* parent = nullptr);

    void start();
    void back();

private:
    void rebuild();
    QCoro::Task<void> runStart();
    QCoro::Task<void> runBack();

    VerticalOnboardingPageParams m_params;
    QPointer<VerticalOnboardingProvider> m_provider;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_current = nullptr;
};

// "/landing/stub": the placeholder landing with what was picked ("Portfolio" and one row per
// answered step) and "Reset and start over", which clears the state and goes to
// "/post-auth-choice".
class StubLandingPage final : public QWidget {
    Q_OBJECT
public:
    explicit StubLandingPage(VerticalOnboardingPageParams params, QWidget* parent = nullptr);

    void resetAndStartOver();
    // The rows shown under "WHAT YOU PICKED", as (label, value); empty for none.
    [[nodiscard]] QList<std::pair<QString, QString>> rows() const;

private:
    void rebuild();
    QCoro::Task<void> runReset();

    VerticalOnboardingPageParams m_params;
    QPointer<VerticalOnboardingProvider> m_provider;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_current = nullptr;
};
