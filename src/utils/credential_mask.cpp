#include "utils/credential_mask.h"

#include <QRegularExpression>

namespace {

// A credential key (optionally quoted), its separator and its value: a quoted string, a
// scheme and its credential ("Bearer abc"), or a bare run up to a delimiter.
const QRegularExpression& fieldPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re((["']?)\b(access_token|refresh_token|token|password|authorization)\1)re"
                       R"re((\s*[:=]\s*))re"
                       R"re(("[^"]*"|'[^']*'|(?:bearer|basic)\s+[^\s&,;}\]"']+|[^\s&,;}\]"']+))re"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& bearerPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(\b(bearer\s+)[A-Za-z0-9\-._~+/]+=*)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString maskedValue(const QString& value)
{
    const QString mask = QString::fromUtf8(CredentialMask::kMask);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.front() + mask + value.back();
    }
    return mask;
}

} // namespace

QString CredentialMask::apply(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    auto fields = fieldPattern().globalMatch(text);
    while (fields.hasNext()) {
        const auto match = fields.next();
        out += QStringView(text).mid(at, match.capturedStart(4) - at);
        out += maskedValue(match.captured(4));
        at = match.capturedEnd(4);
    }
    out += QStringView(text).mid(at);

    QString result;
    result.reserve(out.size());
    at = 0;
    auto bearers = bearerPattern().globalMatch(out);
    while (bearers.hasNext()) {
        const auto match = bearers.next();
        result += QStringView(out).mid(at, match.capturedEnd(1) - at);
        result += QString::fromUtf8(kMask);
        at = match.capturedEnd(0);
    }
    result += QStringView(out).mid(at);
    return result;
}
