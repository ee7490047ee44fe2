#pragma once

#include <QWidget>

class AiConsentPage;
class AppScaffold;

// "AI and your data": the disclosure the user agreed to in onboarding, read-only (no consent
// actions, no onboarding frame). The disclosure scrolls itself.
class AiDataSettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit AiDataSettingsPage(QWidget* parent = nullptr);

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] AiConsentPage* disclosure() const { return m_disclosure; }

private:
    AppScaffold* m_scaffold = nullptr;
    AiConsentPage* m_disclosure = nullptr;
};
