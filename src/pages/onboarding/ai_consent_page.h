#pragma once

#include "state/navigation_context.h"
#include "state/onboarding/ai_consent_controller.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PrimaryButton;
class StyledTextLabel;
class TextActionButton;
class ThemeProvider;

// How the assistant uses outside AI services: a centred, scrolling disclosure ("How Quobel uses
// AI", what gets sent, who receives it, what we never do) with a link to the full privacy
// policy. The read-only form is shown under "AI and your data" in the settings; the gate form
// adds the decision ("Agree and continue" / "Not now") and sits in the onboarding frame.
//
// The decision is the controller's (AiConsentController): Agree grants the consent and hands over
// to the post-sign-in navigation (the home route when the refresh gives nothing or fails); Not
// now signs out and goes to "/login". While either runs both buttons are off and both actions
// return at once.
class AiConsentPage final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        // Whether the error line and the two decision buttons are shown.
        bool showDecision = false;
        // Whether the page sits inside the onboarding frame (no back control, no options menu).
        bool inOnboardingFrame = false;
        // The brand site's privacy page; an empty address makes the link report that it could
        // not be opened.
        QUrl privacyPolicyUrl = {};
        // Opens an address outside the app; answers whether it could. Empty: the link reports
        // that it could not be opened.
        std::function<bool(const QUrl& url)> openExternal = {};
        // The gate form's decision; the page takes it over. Null: the decision does nothing.
        std::unique_ptr<AiConsentController> controller = {};
        // What the home route is chosen from (the window width is read when it is needed).
        NavigationContext context = {};
        // Replaces the current route ("/login", the home route).
        std::function<void(const QString& route)> go = {};
        ThemeProvider* theme = nullptr;
    };

    static constexpr auto kGrantFailed = AiConsentController::kGrantFailed;

    explicit AiConsentPage(Params params, QWidget* parent = nullptr);

    // "/privacy" on the build's website.
    [[nodiscard]] static QUrl defaultPrivacyPolicyUrl();

    [[nodiscard]] QWidget* privacyLink() const { return m_privacyLink; }
    // Null in the read-only form.
    [[nodiscard]] PrimaryButton* agreeButton() const { return m_agree; }
    [[nodiscard]] TextActionButton* notNowButton() const { return m_notNow; }
    [[nodiscard]] StyledTextLabel* errorLine() const { return m_errorLine; }
    [[nodiscard]] AiConsentController* controller() const { return m_controller; }
    [[nodiscard]] bool isSaving() const { return m_controller && m_controller->isSaving(); }
    [[nodiscard]] bool isSigningOut() const { return m_controller && m_controller->isSigningOut(); }
    [[nodiscard]] const std::optional<QString>& errorText() const;

    void agree();
    void notNow();

private:
    void openPrivacyPolicy();
    void refreshDecision();
    [[nodiscard]] QString homeRoute() const;
    void go(const QString& route);

    Params m_params;
    AiConsentController* m_controller = nullptr;
    QWidget* m_privacyLink = nullptr;
    PrimaryButton* m_agree = nullptr;
    TextActionButton* m_notNow = nullptr;
    StyledTextLabel* m_notNowLabel = nullptr;
    StyledTextLabel* m_errorLine = nullptr;
};
