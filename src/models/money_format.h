#pragma once

#include <QString>

#include <optional>

struct MoneyFormatOptions {
    // Thousands as "K" and millions as "M" with one decimal, else whole; not compact gives two
    // decimals.
    bool compact = true;
    // An ISO code in any case; none writes dollars.
    std::optional<QString> currency = {};
};

// An amount of ad spend or budget as shown: "$1.2K", "₹12", "NOK 12". Exactly 0 is an em dash
// when compact and "0" otherwise, with no currency sign.
[[nodiscard]] QString formatMoney(double amount, const MoneyFormatOptions& options = {});
