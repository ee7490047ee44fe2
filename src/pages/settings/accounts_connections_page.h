#pragma once

#include "data/connector_catalogue.h"
#include "models/connection_health_issue.h"
#include "models/oauth_asset_picker_result.h"
#include "models/product_connection.h"
#include "state/settings/accounts_connections_controller.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppScaffold;
class PartFocus;
class PreferencesStore;
class QHBoxLayout;
class QVBoxLayout;

// The settings page of every connectable outside service ("/settings/accounts"): the catalogue
// grouped by function or by provider, each entry with its live state and its actions, the
// connections that need a look, the "Connected only" filter, and the manage-accounts sheet of a
// product. It runs the connect, reconnect, finish-setup and disconnect flows.
//
// One connect runs at a time: while one is under way every other connect action is disabled.
// The live state and its reloads are the controller's; of overlapping reloads only the newest is
// applied, so an older answer never shows a disconnected account as connected again.
class AccountsConnectionsPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kViewModeKey = "connectors_view_mode";

    // The chosen view is kept in `preferences`, which must outlive the page.
    AccountsConnectionsPage(PreferencesStore& preferences,
                            std::unique_ptr<AccountsConnectionsController> controller,
                            QWidget* parent = nullptr);
    ~AccountsConnectionsPage() override;

    [[nodiscard]] bool isLoading() const
    {
        return m_controller->phase() == AccountsConnectionsController::Phase::loading;
    }
    [[nodiscard]] const QMap<QString, bool>& connectedProviders() const
    {
        return m_controller->connectedProviders();
    }
    [[nodiscard]] const QList<ProductConnection>& productConnections() const
    {
        return m_controller->productConnections();
    }
    [[nodiscard]] const QList<ConnectionHealthIssue>& healthIssues() const
    {
        return m_controller->healthIssues();
    }
    [[nodiscard]] const std::optional<QString>& connectingKey() const { return m_connectingKey; }
    [[nodiscard]] const QString& viewMode() const { return m_viewMode; }
    [[nodiscard]] bool connectedOnly() const { return m_connectedOnly; }
    [[nodiscard]] bool isXSwitchPromptOpen() const { return m_xPromptOpen; }

    // Ignores anything but "provider" and "function"; keeps the choice in the preferences.
    void setViewMode(const QString& mode);
    void setConnectedOnly(bool on);

    [[nodiscard]] bool isConnectorConnected(const ConnectorEntry& entry) const;
    [[nodiscard]] std::optional<ProductConnection> productStatus(const QString& product) const;
    // The section keys shown now, in order.
    [[nodiscard]] QStringList shownSections() const;
    // The titles of a shown section's entries, in order.
    [[nodiscard]] QStringList shownTitles(const QString& section) const;

    QCoro::Task<void> fetchConnections();
    QCoro::Task<void> handleConnect(QString platform);
    QCoro::Task<void> handleConnectProduct(QString key, std::optional<QString> product = {});
    QCoro::Task<void> handleFinishSetup(QString provider, QString product);
    QCoro::Task<void> confirmDisconnect(QString platform);
    QCoro::Task<void> confirmDisconnectProduct(QString product);
    QCoro::Task<void> showManageAccountsSheet(QString provider, QString product, QString title,
                                              QList<ProductConnectionAccount> accounts);

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] QWidget* content() const { return m_content; }

    // The route names of the four tracked set-up wizards, by key.
    [[nodiscard]] static std::optional<QString> trackedSetupRouteName(const QString& key);
    // The text after attaching pages: "3 Pages added." and the reconnect sentence when needed.
    [[nodiscard]] static QString pagesAddedText(const OAuthAssetPickerResult& result);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The key of the built entry whose card holds `widget`, or empty.
    [[nodiscard]] QString entryHolding(const QWidget* widget) const;
    // Gives the focus noted before a rebuild back to its control in the new parts, looked for
    // in the new card of `entry` when it was in a card.
    void restoreFocus(const PartFocus& focus, const QString& entry);
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildHealthIssues();
    [[nodiscard]] QWidget* buildViewModeToggle();
    [[nodiscard]] QWidget* buildSections();
    [[nodiscard]] QWidget* buildEntry(const ConnectorEntry& entry, bool expanded);
    // The entry's card: the one of the last build when it would look and act the same (a
    // switch of the view regroups the same cards), else a new one.
    [[nodiscard]] QWidget* entryCard(const ConnectorEntry& entry, bool expanded);
    // All that an entry's card shows and does, as one text.
    [[nodiscard]] QString entryLook(const ConnectorEntry& entry, bool expanded) const;
    // The entry's action icons as a row for its card's line; `context` gives the zoom.
    [[nodiscard]] QHBoxLayout* buildConnectionActions(const QWidget* context,
                                                      const ConnectorEntry& entry, bool connected,
                                                      bool expanded);
    [[nodiscard]] QHBoxLayout* buildProductActions(const QWidget* context,
                                                   const ConnectorEntry& entry,
                                                   const std::optional<ProductConnection>& status,
                                                   bool expanded);
    [[nodiscard]] bool isBusy(const QString& key) const;
    [[nodiscard]] bool isKeyConnected(const QString& key,
                                      const std::optional<QString>& product) const;
    void openConnectionSettings(QString displayName, std::optional<QString> provider,
                                std::optional<QString> product, bool connected);
    QCoro::Task<void> routeToFirstTimeSetup(std::optional<QString> product, QString provider);
    QCoro::Task<void> promptXAccountSwitch();
    QCoro::Task<void> confirmDisconnectConnection(QWidget* sheet, ProductConnectionAccount account);
    QCoro::Task<void> reportConnected(QString key, std::optional<QString> product,
                                      QMap<QString, QString> result);
    void start(QCoro::Task<void> flow);
    // The page behind `page` is gone, or closing: a reload its closing drops resumes the flows
    // waiting on it from the page's destructor, where the guard still holds the page.
    [[nodiscard]] static bool isGone(const QPointer<AccountsConnectionsPage>& page);

    std::unique_ptr<AccountsConnectionsController> m_controller;
    bool m_closing = false;
    std::optional<QString> m_connectingKey;
    bool m_xPromptOpen = false;
    PreferencesStore& m_preferences;
    QString m_viewMode = QStringLiteral("function");
    bool m_connectedOnly = false;
    std::optional<bool> m_builtExpanded;
    AppScaffold* m_scaffold = nullptr;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_parts;
    struct BuiltEntry {
        QPointer<QWidget> card;
        QString look;
    };
    // The cards of the last build by entry, and during a rebuild those of the one before.
    QHash<QString, BuiltEntry> m_builtEntries;
    QHash<QString, BuiltEntry> m_earlierEntries;
};
