#include "state/connections/oauth_asset_picker_controller.h"

#include "services/net/dio_exception.h"
#include "services/rest/connections/oauth_connection_service.h"

#include <utility>

OAuthAssetPickerController::Inputs OAuthAssetPickerController::overService(Inputs inputs)
{
    inputs.fetchAssets = [](QString provider) {
        return OAuthConnectionService::fetchAvailableAssets(std::move(provider));
    };
    inputs.attachAssets = [](QString provider, QStringList ids) {
        return OAuthConnectionService::attachAssets(std::move(provider), std::move(ids));
    };
    return inputs;
}

OAuthAssetPickerController::OAuthAssetPickerController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_in(std::move(inputs))
{
}

OAuthAssetPickerController::~OAuthAssetPickerController() = default;

OAuthAssetPickerController::State OAuthAssetPickerController::state() const
{
    if (m_loading) {
        return State::loading;
    }
    return m_loadError ? State::loadFailed : State::listed;
}

bool OAuthAssetPickerController::isTicked(const OAuthAvailableAsset& asset) const
{
    return asset.attached() || m_selected.contains(asset.id());
}

void OAuthAssetPickerController::toggle(const QString& assetId)
{
    for (const OAuthAvailableAsset& asset : std::as_const(m_assets)) {
        if (asset.id() != assetId) {
            continue;
        }
        if (asset.attached() || m_attaching) {
            return;
        }
        if (!m_selected.removeOne(assetId)) {
            m_selected.append(assetId);
        }
        Q_EMIT changed();
        return;
    }
}

QCoro::Task<void> OAuthAssetPickerController::load()
{
    m_loading = true;
    m_loadError.reset();
    Q_EMIT changed();
    auto listing = m_load.run(
        [fetch = m_in.fetchAssets, provider = m_in.provider] { return fetch(provider); });
    RequestOutcome<OAuthAvailableAssetsResult> outcome = co_await std::move(listing);
    if (outcome.dropped()) {
        co_return;
    }
    std::optional<QString> failure;
    if (outcome.failed()) {
        try {
            outcome.rethrow();
        } catch (const DioException& error) {
            if (error.statusCode() == 404) {
                failure = QStringLiteral("I couldn't find that account. Reconnect ") + m_in.label +
                          QStringLiteral(" from Settings, then try again.");
            } else {
                failure = QStringLiteral("I couldn't reach ") + m_in.label +
                          QStringLiteral(" to list your ") + m_in.noun +
                          QStringLiteral(". Try again.");
            }
        } catch (const std::exception&) {
            failure = QStringLiteral("Something went wrong loading your ") + m_in.noun +
                      QStringLiteral(". Try again.");
        }
    } else {
        m_assets = outcome.value().assets();
        m_selected.clear();
    }
    m_loadError = failure;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> OAuthAssetPickerController::attach()
{
    if (m_selected.isEmpty() || m_attaching) {
        co_return;
    }
    m_attaching = true;
    m_attachError.reset();
    Q_EMIT changed();
    auto attaching = m_attach.run([attachAssets = m_in.attachAssets, provider = m_in.provider,
                                   ids = m_selected] { return attachAssets(provider, ids); });
    RequestOutcome<OAuthAttachAssetsResult> outcome = co_await std::move(attaching);
    if (outcome.dropped()) {
        co_return;
    }
    m_attaching = false;
    if (outcome.succeeded()) {
        Q_EMIT attached({OAuthAssetPickerOutcome::attached,
                         static_cast<int>(outcome.value().attached()),
                         static_cast<int>(outcome.value().attachedWithoutToken())});
        co_return;
    }
    m_attachError =
        QStringLiteral("I couldn't add those ") + m_in.noun + QStringLiteral(". Try again.");
    Q_EMIT changed();
}
