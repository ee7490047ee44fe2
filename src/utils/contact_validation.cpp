#include "utils/contact_validation.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& contactValidationEmailPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+$"));
    return pattern;
}

bool contactValidationIsAsciiDigits(const QString& text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isValidRecipientEmail(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    return contactValidationEmailPattern().match(text.trimmed()).hasMatch();
}

bool isDialablePhone(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return false;
    }
    QString digits;
    digits.reserve(text->size());
    for (const QChar c : *text) {
        if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('(') ||
            c == QLatin1Char(')') || c == QLatin1Char('.')) {
            continue;
        }
        digits.append(c);
    }
    const auto prefixed = [&digits](QLatin1StringView prefix, qsizetype minDigits,
                                    qsizetype maxDigits) {
        if (!digits.startsWith(prefix)) {
            return false;
        }
        const qsizetype count = digits.size() - prefix.size();
        return count >= minDigits && count <= maxDigits &&
               contactValidationIsAsciiDigits(digits, prefix.size());
    };
    if (prefixed(QLatin1StringView("+91"), 10, 10) || prefixed(QLatin1StringView("91"), 10, 10) ||
        prefixed(QLatin1StringView("0"), 10, 10)) {
        return true;
    }
    if (digits.size() == 10 && contactValidationIsAsciiDigits(digits, 0) &&
        digits.at(0) >= QLatin1Char('6')) {
        return true;
    }
    return prefixed(QLatin1StringView("+"), 10, 15);
}
