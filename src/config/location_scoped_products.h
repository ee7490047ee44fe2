#pragma once

#include <QString>

#include <optional>

// Whether the product's stream (else, without a product, the provider's) is bound to the places
// the user operates in.
[[nodiscard]] bool isLocationScopedProduct(const std::optional<QString>& product,
                                           const QString& provider);
