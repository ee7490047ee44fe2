#pragma once

#include "state/settings/account_deletion_controller.h"

#include <QWidget>

#include <memory>

class AppScaffold;
class ElegantTextField;
class PrimaryButton;
class StyledTextLabel;
class TextActionButton;

// "Delete Account": the warning step (what will be lost, "Delete My Account" asks for a code by
// e-mail), then the code step (the 6-digit code, "Confirm Deletion", "Go Back"). Every control
// waits while a request runs. The router leaves the page once the session has ended.
class AccountDeletionPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Built by the route builder; the page owns it.
        std::unique_ptr<AccountDeletionController> controller;
    };

    explicit AccountDeletionPage(Environment environment, QWidget* parent = nullptr);
    ~AccountDeletionPage() override;

    [[nodiscard]] AccountDeletionController& controller() const { return *m_controller; }
    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] PrimaryButton* deleteButton() const { return m_delete; }
    [[nodiscard]] PrimaryButton* confirmButton() const { return m_confirm; }
    [[nodiscard]] TextActionButton* backButton() const { return m_back; }
    [[nodiscard]] ElegantTextField* codeField() const { return m_code; }
    [[nodiscard]] QWidget* warningStep() const { return m_warningStep; }
    [[nodiscard]] QWidget* codeStep() const { return m_codeStep; }
    // The error of the step shown; empty while there is none.
    [[nodiscard]] QString errorText() const;

private:
    void refresh();
    void confirm();

    std::unique_ptr<AccountDeletionController> m_controller;
    AppScaffold* m_scaffold = nullptr;
    QWidget* m_warningStep = nullptr;
    QWidget* m_codeStep = nullptr;
    PrimaryButton* m_delete = nullptr;
    PrimaryButton* m_confirm = nullptr;
    TextActionButton* m_back = nullptr;
    ElegantTextField* m_code = nullptr;
    QWidget* m_warningError = nullptr;
    StyledTextLabel* m_warningErrorLabel = nullptr;
    QWidget* m_codeError = nullptr;
    StyledTextLabel* m_codeErrorLabel = nullptr;
    StyledTextLabel* m_codeSent = nullptr;
};
