#include "models/money_format.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, const char16_t*>, 16> kCurrencySymbols{{
    {"USD", u"$"},
    {"CAD", u"C$"},
    {"AUD", u"A$"},
    {"EUR", u"\u20AC"},
    {"GBP", u"\u00A3"},
    {"INR", u"\u20B9"},
    {"JPY", u"\u00A5"},
    {"CNY", u"\u00A5"},
    {"BRL", u"R$"},
    {"MXN", u"$"},
    {"CHF", u"CHF"},
    {"SGD", u"S$"},
    {"HKD", u"HK$"},
    {"AED", u"\u062F.\u0625"},
    {"SAR", u"\uFDFC"},
    {"KRW", u"\u20A9"},
}};

QString moneyCompactNumber(double amount)
{
    const double magnitude = std::abs(amount);
    if (magnitude >= 1000000) {
        return QString::number(amount / 1000000, 'f', 1) + QLatin1Char('M');
    }
    if (magnitude >= 1000) {
        return QString::number(amount / 1000, 'f', 1) + QLatin1Char('K');
    }
    return QString::number(std::round(amount) + 0.0, 'f', 0);
}

} // namespace

QString formatMoney(double amount, const MoneyFormatOptions& options)
{
    if (amount == 0) {
        return options.compact ? QStringLiteral("\u2014") : QStringLiteral("0");
    }
    const QString number =
        options.compact ? moneyCompactNumber(amount) : QString::number(amount, 'f', 2);
    if (!options.currency) {
        return QLatin1Char('$') + number;
    }
    const QString code = options.currency->toUpper();
    for (const auto& [name, symbol] : kCurrencySymbols) {
        if (code == QLatin1String(name)) {
            const QString text = QString::fromUtf16(symbol);
            return text.size() <= 3 ? text + number : text + QLatin1Char(' ') + number;
        }
    }
    return code + QLatin1Char(' ') + number;
}
