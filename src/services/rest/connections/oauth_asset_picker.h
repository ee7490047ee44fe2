#pragma once

#include "models/oauth_asset_picker_result.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>

// The page picker that follows a connection. The decision whether to offer it lives here; the
// sheet itself belongs to the connector pages, which install it as the presenter at start-up.

// Opens the picker sheet for the provider over `context` and completes when it closes; a
// dismissed sheet completes as skipped with no counts.
using OAuthAssetPickerPresenter =
    std::function<QCoro::Task<OAuthAssetPickerResult>(QObject* context, QString provider)>;

// An empty presenter removes it; without one the picker is never shown.
void setOAuthAssetPickerPresenter(OAuthAssetPickerPresenter presenter);

// Shows the picker only when the connect result's "pendingSelection" is the text "true" and its
// "provider" is "linkedin", "linkedinCommunity" or "facebook"; otherwise completes at once as
// not shown.
[[nodiscard]] QCoro::Task<OAuthAssetPickerResult>
maybePresentOAuthAssetPickerForResult(QObject* context, QMap<QString, QString> result);

// Opens the picker for `provider` whatever the connect result said; without a presenter it
// completes at once as not shown. A dismissed sheet completes as skipped.
[[nodiscard]] QCoro::Task<OAuthAssetPickerResult> presentOAuthAssetPicker(QObject* context,
                                                                          QString provider);
