#pragma once

#include <QString>

class QMimeData;

// Puts a credential on the system clipboard marked as secret, so that clipboard managers and the
// platform's clipboard history leave it out: "x-kde-passwordManagerHint" = "secret" (KDE and
// other Linux managers), and on Windows ExcludeClipboardContentFromMonitorProcessing with
// CanIncludeInClipboardHistory and CanUploadToCloudClipboard set to 0. UI thread only.
class SecretClipboard final {
public:
    SecretClipboard() = delete;

    // The mime type of the Linux hint.
    static constexpr const char* kPasswordManagerHint = "x-kde-passwordManagerHint";

    // The clipboard takes the data over.
    static void copySecret(const QString& text);
    // The marked data for `text`; the caller owns it.
    [[nodiscard]] static QMimeData* secretMimeData(const QString& text);
};
