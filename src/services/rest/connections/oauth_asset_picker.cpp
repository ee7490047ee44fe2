#include "services/rest/connections/oauth_asset_picker.h"

namespace {

OAuthAssetPickerPresenter& presenter()
{
    static OAuthAssetPickerPresenter installed;
    return installed;
}

} // namespace

void setOAuthAssetPickerPresenter(OAuthAssetPickerPresenter installed)
{
    presenter() = std::move(installed);
}

QCoro::Task<OAuthAssetPickerResult>
maybePresentOAuthAssetPickerForResult(QObject* context, QMap<QString, QString> result)
{
    const QString provider = result.value(QStringLiteral("provider"));
    const bool offersPages = provider == QLatin1String("linkedin") ||
                             provider == QLatin1String("linkedinCommunity") ||
                             provider == QLatin1String("facebook");
    if (result.value(QStringLiteral("pendingSelection")) != QLatin1String("true") || !offersPages ||
        !presenter()) {
        co_return OAuthAssetPickerResult{};
    }
    // A copy: the presenter may be replaced while the sheet is open.
    const OAuthAssetPickerPresenter present = presenter();
    co_return co_await present(context, provider);
}

QCoro::Task<OAuthAssetPickerResult> presentOAuthAssetPicker(QObject* context, QString provider)
{
    if (!presenter()) {
        co_return OAuthAssetPickerResult{};
    }
    const OAuthAssetPickerPresenter present = presenter();
    co_return co_await present(context, provider);
}
