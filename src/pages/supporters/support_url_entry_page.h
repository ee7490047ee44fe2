#pragma once

#include "state/supporters/support_entry_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ElegantTextField;
class PrimaryButton;
class StyledTextLabel;

// "Support someone": the person pastes a leader's support link (or the bare slug) and goes on to
// the leader's join page, pushed over this one. The field keeps its text after every failure;
// an edit clears the error shown under it.
class SupportUrlEntryPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<SupportEntryController> controller;
        // Pushes `location` over this page.
        std::function<void(const QString& location)> push;
        // The public web host shown in the field's hint ("<host>/support/…").
        QString webHost;
    };

    explicit SupportUrlEntryPage(Environment environment, QWidget* parent = nullptr);
    ~SupportUrlEntryPage() override;

    [[nodiscard]] SupportEntryController* controller() const { return m_controller; }
    [[nodiscard]] ElegantTextField* field() const { return m_field; }
    [[nodiscard]] PrimaryButton* continueButton() const { return m_continue; }
    [[nodiscard]] QString errorText() const;

private:
    void refresh();
    void submit();

    Environment m_env;
    SupportEntryController* m_controller = nullptr;
    ElegantTextField* m_field = nullptr;
    StyledTextLabel* m_error = nullptr;
    PrimaryButton* m_continue = nullptr;
};
