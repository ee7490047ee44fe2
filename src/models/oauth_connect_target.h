#pragma once

#include <QString>

#include <optional>

// What to connect: the service's provider key and, optionally, a product within it.
struct OAuthConnectTarget {
    QString provider;
    std::optional<QString> product = std::nullopt;

    [[nodiscard]] bool operator==(const OAuthConnectTarget& other) const = default;
};
