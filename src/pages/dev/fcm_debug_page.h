#pragma once

#include "state/dev/push_diagnostics_controller.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class AppScaffold;
class ScreenFrame;
class PrimaryButton;
class QListWidget;
class QVBoxLayout;

// "FCM Debug": the developer page of push messaging. Four cards: the actions, a local test per
// notification kind, the failed-notification history with "Clear History", and the log (white
// monospace lines on black, scrolling). The diagnostics and the history load when it opens.
class FCMDebugPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Built by the route builder; the page owns it.
        std::unique_ptr<PushDiagnosticsController> controller;
        // Replaces the location (the dashboard button).
        std::function<void(const QString& location)> go;
    };

    explicit FCMDebugPage(Environment environment, QWidget* parent = nullptr);
    ~FCMDebugPage() override;

    [[nodiscard]] PushDiagnosticsController& controller() const { return *m_env.controller; }
    [[nodiscard]] AppScaffold* scaffold() const;
    [[nodiscard]] QListWidget* logView() const { return m_log; }
    // The action, test and "Clear History" buttons, which wait while the page is busy.
    [[nodiscard]] const QList<PrimaryButton*>& busyButtons() const { return m_busyButtons; }

private:
    void refresh();
    void rebuildFailed();
    [[nodiscard]] PrimaryButton* actionButton(const QString& text,
                                              std::function<QCoro::Task<void>()> action);

    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    QListWidget* m_log = nullptr;
    QVBoxLayout* m_failedRows = nullptr;
    QList<PrimaryButton*> m_busyButtons;
    QList<std::function<void()>> m_actions;
    qsizetype m_failedShown = -1;
};
