#pragma once

#include "models/oauth_asset_picker_result.h"
#include "models/oauth_available_asset.h"
#include "state/connections/oauth_asset_picker_controller.h"

#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class QVBoxLayout;

// How the page picker names a provider and its assets.
struct AssetPickerProviderMeta {
    QString label;
    QString noun;
    QRgb colour = 0;
    // "assets/icons/<name>.svg"; none for the generic icon.
    std::optional<QString> iconAsset;
};

// "linkedin", "linkedinCommunity" and "facebook" have their own rows; any other key reads
// "this account" / "pages" in the theme's primary with the generic icon.
[[nodiscard]] AssetPickerProviderMeta assetPickerProviderMeta(const QString& provider);

// The body of the sheet that asks which pages of a freshly connected account to bring in. It
// loads the pages through its OAuthAssetPickerController when shown and on Retry, toggles the
// ones not attached before, attaches the selection in the order it was ticked, and pops its
// route with the result (resultValue). While an attach runs the sheet cannot be closed, so a
// running attach is never reported as skipped.
class OAuthAssetPickerBody final : public QWidget {
    Q_OBJECT
public:
    using State = OAuthAssetPickerController::State;

    // The body takes `controller` over; null: one over the shared connection service.
    explicit OAuthAssetPickerBody(QString provider,
                                  std::unique_ptr<OAuthAssetPickerController> controller = {},
                                  QWidget* parent = nullptr);
    ~OAuthAssetPickerBody() override;

    [[nodiscard]] const QString& provider() const { return m_controller->provider(); }
    [[nodiscard]] State state() const { return m_controller->state(); }
    [[nodiscard]] bool isAttaching() const { return m_controller->isAttaching(); }
    [[nodiscard]] const std::optional<QString>& loadError() const
    {
        return m_controller->loadError();
    }
    [[nodiscard]] const std::optional<QString>& attachError() const
    {
        return m_controller->attachError();
    }
    [[nodiscard]] const QList<OAuthAvailableAsset>& assets() const
    {
        return m_controller->assets();
    }
    // The ids the user ticked, in the order they were ticked.
    [[nodiscard]] const QStringList& selection() const { return m_controller->selection(); }
    // Already attached, or ticked by the user.
    [[nodiscard]] bool isTicked(const OAuthAvailableAsset& asset) const
    {
        return m_controller->isTicked(asset);
    }

    // Attached assets cannot be toggled.
    void toggle(const QString& assetId);
    QCoro::Task<void> load();
    QCoro::Task<void> attach();
    // "Skip for now" and "Done": nothing while an attach runs.
    void skip();

    // The route value of a result, and back; no value reads as skipped.
    [[nodiscard]] static QVariant resultValue(const OAuthAssetPickerResult& result);
    [[nodiscard]] static OAuthAssetPickerResult resultFrom(const std::optional<QVariant>& value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] QWidget* buildRow(const OAuthAvailableAsset& asset, int index);
    [[nodiscard]] QWidget* buildFooter();
    void finish(const OAuthAssetPickerResult& result);
    void refitSheet();

    AssetPickerProviderMeta m_meta;
    OAuthAssetPickerController* m_controller = nullptr;
    bool m_started = false;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_parts;
};

// Shows the picker in the design system's scrollable sheet over `context` and completes when it
// closes: (skipped, 0, 0) when dismissed.
[[nodiscard]] QCoro::Task<OAuthAssetPickerResult> presentOAuthAssetPicker(QWidget* context,
                                                                          QString provider);

// Makes presentOAuthAssetPicker the presenter of maybePresentOAuthAssetPickerForResult. A
// context that is no widget shows the sheet over the active window.
void installOAuthAssetPickerPresenter();
