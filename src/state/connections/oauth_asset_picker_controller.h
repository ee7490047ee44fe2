#pragma once

#include "models/oauth_asset_picker_result.h"
#include "models/oauth_attach_assets_result.h"
#include "models/oauth_available_asset.h"
#include "models/oauth_available_assets_result.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <functional>
#include <optional>

// Which pages of a freshly connected account to bring in: lists the account's pages, toggles the
// ones not attached before (not while an attach runs), and attaches the selection in the order it
// was ticked. The sentences name the provider by its label and its assets by their noun ("I
// couldn't reach LinkedIn to list your pages. Try again."); they speak in the assistant's first
// person. A newer listing drops the older one. UI thread only.
//
// Lifetime: owned by the picker. Destroying the controller aborts its requests; nothing of it is
// touched after.
class OAuthAssetPickerController final : public QObject {
    Q_OBJECT
public:
    enum class State { loading, loadFailed, listed };

    struct Inputs {
        // The connection's key ("linkedin", "facebook", ...).
        QString provider;
        // How the sentences name the provider and its assets.
        QString label;
        QString noun;
        // The pages of a connection; fails with the service's error (DioException, ...).
        std::function<QCoro::Task<OAuthAvailableAssetsResult>(QString provider)> fetchAssets;
        // Attaches the ids to the connection, in order.
        std::function<QCoro::Task<OAuthAttachAssetsResult>(QString provider, QStringList ids)>
            attachAssets;
    };
    // The calls of `inputs` over the shared connection service; the rest is kept.
    [[nodiscard]] static Inputs overService(Inputs inputs);

    explicit OAuthAssetPickerController(Inputs inputs, QObject* parent = nullptr);
    ~OAuthAssetPickerController() override;

    [[nodiscard]] const QString& provider() const { return m_in.provider; }
    [[nodiscard]] State state() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isAttaching() const { return m_attaching; }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    [[nodiscard]] const std::optional<QString>& attachError() const { return m_attachError; }
    [[nodiscard]] const QList<OAuthAvailableAsset>& assets() const { return m_assets; }
    // The ids the user ticked, in the order they were ticked.
    [[nodiscard]] const QStringList& selection() const { return m_selected; }
    // Already attached, or ticked by the user.
    [[nodiscard]] bool isTicked(const OAuthAvailableAsset& asset) const;

    // Attached assets cannot be toggled.
    void toggle(const QString& assetId);
    // Lists the pages again, forgetting the ticks. Throws only what the sentences do not cover.
    QCoro::Task<void> load();
    // Attaches the selection; nothing while one runs or with nothing ticked. Never throws.
    QCoro::Task<void> attach();

Q_SIGNALS:
    // Anything above changed.
    void changed();
    // The selection is attached: the picker closes with `result`.
    void attached(const OAuthAssetPickerResult& result);

private:
    Inputs m_in;
    PendingRequest m_load;
    PendingRequest m_attach;
    bool m_loading = true;
    bool m_attaching = false;
    std::optional<QString> m_loadError;
    QList<OAuthAvailableAsset> m_assets;
    QStringList m_selected;
    std::optional<QString> m_attachError;
};
