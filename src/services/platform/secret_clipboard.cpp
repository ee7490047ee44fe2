#include "services/platform/secret_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Qt on Windows hands a mime type of this form to the clipboard as the raw format named in it.
QString windowsFormat(const char* name)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name));
}

// A DWORD 0, little-endian.
QByteArray dwordZero()
{
    return QByteArray(4, '\0');
}

} // namespace

QMimeData* SecretClipboard::secretMimeData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(kPasswordManagerHint), QByteArrayLiteral("secret"));
    data->setData(windowsFormat("ExcludeClipboardContentFromMonitorProcessing"), dwordZero());
    data->setData(windowsFormat("CanIncludeInClipboardHistory"), dwordZero());
    data->setData(windowsFormat("CanUploadToCloudClipboard"), dwordZero());
    return data;
}

void SecretClipboard::copySecret(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setMimeData(secretMimeData(text));
    }
}
