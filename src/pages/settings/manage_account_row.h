#pragma once

#include "models/connection_stream_settings.h"
#include "models/product_connection_account.h"
#include "state/settings/manage_account_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

// One account of a product in the manage-accounts sheet: its label, whether the service is
// still syncing it ("Sync paused" once its stream failed), "Sync now", "Reconnect" after a
// failure, its watch settings and disconnecting it alone. Reads the account's stream once when
// created and again after a successful reconnect.
class ManageAccountRow final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        ProductConnectionAccount account;
        // The product's catalogue title.
        QString title;
        // Asks to disconnect this account.
        std::function<void()> onDisconnect;
        // Reloads the accounts page's connections.
        std::function<QCoro::Task<void>()> onChanged;
        // Closes the sheet (before the settings page opens).
        std::function<void()> closeSheet;
    };

    explicit ManageAccountRow(Params params, QWidget* parent = nullptr);
    ~ManageAccountRow() override;

    [[nodiscard]] const ProductConnectionAccount& account() const { return m_params.account; }
    [[nodiscard]] const std::optional<ConnectionStreamSettings>& streamSettings() const
    {
        return m_controller->stream();
    }
    [[nodiscard]] bool isLoadingStatus() const { return m_controller->isLoadingStatus(); }
    [[nodiscard]] bool isSyncing() const { return m_controller->isSyncing(); }
    [[nodiscard]] bool isReconnecting() const { return m_controller->isReconnecting(); }
    [[nodiscard]] bool isFailed() const;
    [[nodiscard]] bool hasSynced() const { return m_controller->hasSynced(); }

    QCoro::Task<void> loadStreamStatus();
    QCoro::Task<void> syncNow();
    QCoro::Task<void> reconnect();
    void openSettings();

private:
    void rebuild();
    // After a successful sign-in: the page picker, then the stream read again.
    QCoro::Task<void> afterSignIn(QMap<QString, QString> result);

    Params m_params;
    std::unique_ptr<ManageAccountController> m_controller;
    // The next stream read ends in the accounts page reloading its connections.
    bool m_reloadPageAfterRead = false;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_parts;
};
