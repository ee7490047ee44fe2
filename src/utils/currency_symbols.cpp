#include "utils/currency_symbols.h"

#include <QList>

#include <utility>

QString currencySymbol(const QString& code)
{
    static const QList<std::pair<QString, QString>> symbols = {
        {QStringLiteral("USD"), QStringLiteral("$")},
        {QStringLiteral("CAD"), QStringLiteral("C$")},
        {QStringLiteral("AUD"), QStringLiteral("A$")},
        {QStringLiteral("EUR"), QStringLiteral("€")},
        {QStringLiteral("GBP"), QStringLiteral("£")},
        {QStringLiteral("INR"), QStringLiteral("₹")},
        {QStringLiteral("JPY"), QStringLiteral("¥")},
        {QStringLiteral("CNY"), QStringLiteral("¥")},
        {QStringLiteral("KRW"), QStringLiteral("₩")},
        {QStringLiteral("BRL"), QStringLiteral("R$")},
        {QStringLiteral("MXN"), QStringLiteral("$")},
        {QStringLiteral("CHF"), QStringLiteral("CHF")},
        {QStringLiteral("SGD"), QStringLiteral("S$")},
        {QStringLiteral("HKD"), QStringLiteral("HK$")},
        {QStringLiteral("AED"), QStringLiteral("د.إ")},
        {QStringLiteral("SAR"), QStringLiteral("﷼")},
    };
    const QString upper = code.toUpper();
    for (const auto& [known, symbol] : symbols) {
        if (known == upper) {
            return symbol;
        }
    }
    return upper;
}
