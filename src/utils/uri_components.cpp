#include "utils/uri_components.h"

#include <QByteArray>
#include <QUrl>

namespace UriComponents {
QString encodeQueryComponent(const QString& text)
{
    QByteArray encoded = QUrl::toPercentEncoding(text);
    encoded.replace("%20", "+");
    return QString::fromLatin1(encoded);
}

QString decodeQueryComponent(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

QString encodePathComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString decodePathComponent(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}
} // namespace UriComponents
