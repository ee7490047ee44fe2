#pragma once

#include "models/oauth_connection.h"
#include "services/net/request_scope.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>

// What the "Publish" sheet reads: which of the user's outside accounts are connected, by provider
// key lower-cased (a later entry for a provider wins). Loading until the first read ends; a read
// that fails leaves it loading. UI thread only.
//
// Lifetime: owned by the sheet. Destroying the controller aborts the read; nothing of it is
// touched after.
class PublishSheetController final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        // The user's account connections.
        std::function<QCoro::Task<QList<OAuthConnection>>()> fetchConnections;
    };
    // Over the shared connection service.
    [[nodiscard]] static Inputs overService();

    explicit PublishSheetController(Inputs inputs = overService(), QObject* parent = nullptr);
    ~PublishSheetController() override;

    // Reads the connections (not awaited); a failed read is logged.
    void start();
    [[nodiscard]] QCoro::Task<void> load();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isConnected(const QString& key) const { return m_connected.value(key); }

Q_SIGNALS:
    // The connections are in.
    void loaded();

private:
    Inputs m_in;
    PendingRequest m_load;
    bool m_loading = true;
    QHash<QString, bool> m_connected;
};
