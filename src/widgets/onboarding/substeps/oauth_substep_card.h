#pragma once

#include "widgets/onboarding/substeps/substep_descriptor.h"

#include <QColor>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class PrimaryButton;
class QVBoxLayout;

// The inline card of an "oauth" beat: connect one outside account ("provider" of the config:
// X / Twitter, LinkedIn or Meta) through the in-place connect flow and commit
// {"provider": as configured, "connected": true}. A successful flow commits at once; otherwise
// "I've connected" checks the user's connections (a connected entry of the provider; Meta is
// "facebook") and commits when one is found, opening the page picker first when the account
// still has pages to choose. Any other provider shows only "Unsupported provider: ".
class OauthSubstepCard final : public QWidget {
    Q_OBJECT
public:
    struct ProviderMeta {
        QString label;
        QColor tile;
        QString iconAsset;
    };
    // By the provider lower-cased: "twitter" and "x", "linkedin", "meta"; none otherwise.
    [[nodiscard]] static std::optional<ProviderMeta> metaFor(const QString& provider);

    // The user's account connections, read when the user confirms; given by the host (an empty
    // call finds none).
    using FetchConnections = std::function<QCoro::Task<QList<OAuthConnection>>()>;

    OauthSubstepCard(SubstepDescriptor descriptor, SubstepCommit onCommit,
                     FetchConnections fetchConnections = {}, QWidget* parent = nullptr);

    [[nodiscard]] bool isLaunched() const { return m_launched; }
    [[nodiscard]] bool isConnecting() const { return m_connecting; }
    [[nodiscard]] bool isChecking() const { return m_checking; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& infoText() const { return m_info; }
    [[nodiscard]] PrimaryButton* launchButton() const { return m_launch; }
    [[nodiscard]] PrimaryButton* confirmButton() const { return m_confirm; }

    void connectAccount();
    void confirm();

private:
    QCoro::Task<void> runConnect();
    QCoro::Task<void> runConfirm();
    void commit();
    void rebuild();

    SubstepCommit m_onCommit;
    FetchConnections m_fetchConnections;
    QString m_provider;
    std::optional<QString> m_question;
    std::optional<QString> m_rationale;
    std::optional<ProviderMeta> m_meta;
    bool m_launched = false;
    bool m_connecting = false;
    bool m_checking = false;
    std::optional<QString> m_error;
    std::optional<QString> m_info;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    PrimaryButton* m_launch = nullptr;
    PrimaryButton* m_confirm = nullptr;
};
