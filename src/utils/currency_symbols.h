#pragma once

#include <QString>

// The symbol of an ISO 4217 currency code in any case ("usd" gives "$"); a code without a known
// symbol is returned upper-cased.
[[nodiscard]] QString currencySymbol(const QString& code);
