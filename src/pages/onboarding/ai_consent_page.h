#pragma once

#include <QUrl>
#include <QWidget>

// How the assistant uses outside AI services: a centred, scrolling disclosure ("How Quobel uses
// AI", what gets sent, who receives it, what we never do) with a link to the full privacy
// policy. This is the read-only form shown under "AI and your data" in the settings: without
// the consent actions and without the onboarding frame.
class AiConsentPage final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        // Whether the consent actions are shown. Only the read-only form is built so far.
        bool showDecision = false;
        // Whether the page sits inside the onboarding frame. Only the bare form is built so far.
        bool inOnboardingFrame = false;
        // The brand site's privacy page; an empty address makes the link report that it could
        // not be opened.
        QUrl privacyPolicyUrl = {};
    };

    explicit AiConsentPage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* privacyLink() const { return m_privacyLink; }

private:
    void openPrivacyPolicy();

    Params m_params;
    QWidget* m_privacyLink = nullptr;
};
