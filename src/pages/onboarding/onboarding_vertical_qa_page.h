#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class DioClient;
class OnboardingQACard;
class PrimaryButton;
class ThemeProvider;

// The interview in the onboarding frame: "Let's learn about your background", the interview card
// for one step and sub-step and, once the service says it is done, "Continue to your workspace".
// Back goes to the return route, else "/onboarding/vertical/ready"; the continue button to the
// return route, else "/dashboard".
class OnboardingVerticalQAPage final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString stepId = QStringLiteral("research");
        QString substepId = QStringLiteral("personal_background");
        std::optional<QString> returnTo;
        std::function<void(const QString& route)> go;
        ThemeProvider* theme = nullptr;
        // null: the onboarding client (the demonstration's while one runs).
        DioClient* client = nullptr;
        // The outside browser of the card; empty: the interface root's.
        std::function<bool(const QUrl&)> openExternal;
        // The user's name for the strip's greeting; empty for none.
        QString userName;
    };

    explicit OnboardingVerticalQAPage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] const Params& params() const { return m_params; }
    [[nodiscard]] QString backRoute() const;
    [[nodiscard]] QString doneRoute() const;
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] OnboardingQACard* card() const { return m_card; }
    [[nodiscard]] PrimaryButton* continueButton() const;
    [[nodiscard]] QWidget* shell() const { return m_shell; }

private:
    void markDone();
    void leave(const QString& route);

    Params m_params;
    bool m_done = false;
    OnboardingQACard* m_card = nullptr;
    QPointer<PrimaryButton> m_continue;
    QWidget* m_shell = nullptr;
};
