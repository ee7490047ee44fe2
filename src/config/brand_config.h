#pragma once

#include <QString>

// The brand word of this build and what is formed from it. Set once by the brand entry before
// anything else runs; never changes afterwards.
class BrandConfig final {
public:
    BrandConfig() = delete;

    static void initialize();
    [[nodiscard]] static bool isInitialized();

    // Lower case; "quobel" in this build.
    [[nodiscard]] static QString brand();
    // The brand word as it is written in text, first letter in upper case: "Quobel".
    [[nodiscard]] static QString brandWord();
    // The scheme on which web sign-in returns: the brand word + "-auth".
    [[nodiscard]] static QString callbackUrlScheme();
    [[nodiscard]] static QString assetPath();
    [[nodiscard]] static QString asset(const QString& fileName);
    [[nodiscard]] static QString appName();
    [[nodiscard]] static QString displayNameFor(const QString& brandWord);
    [[nodiscard]] static QString storeLink(const QString& brandWord);
    [[nodiscard]] static QString supportWhatsAppNumber();

    // Tests only: forgets the initialisation so that initialize can be exercised again.
    static void resetForTesting();
};
