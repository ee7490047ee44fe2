#include "config/brand_config.h"

#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

struct BrandState {
    QString brand = QStringLiteral(KELD_BRAND).toLower();
    bool initialized = false;
};

BrandState& state()
{
    static BrandState s;
    return s;
}

} // namespace

void BrandConfig::initialize()
{
    auto& s = state();
    if (s.initialized) {
        consolePrint(lcMain(),
                     QStringLiteral("[BrandConfig] Already initialized with brand: ") + s.brand);
        return;
    }
    s.brand = QStringLiteral(KELD_BRAND).toLower();
    s.initialized = true;
    consolePrint(lcMain(), QStringLiteral("[BrandConfig] Initialized with brand: ") + s.brand);
}

bool BrandConfig::isInitialized()
{
    return state().initialized;
}

QString BrandConfig::brand()
{
    return state().brand;
}

QString BrandConfig::brandWord()
{
    const QString word = brand();
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

QString BrandConfig::callbackUrlScheme()
{
    return brand() + QStringLiteral("-auth");
}

QString BrandConfig::assetPath()
{
    return QStringLiteral("assets/") + brand();
}

QString BrandConfig::asset(const QString& fileName)
{
    return assetPath() + QLatin1Char('/') + fileName;
}

QString BrandConfig::appName()
{
    return brand() == QLatin1String("quobel") ? QStringLiteral("Quobel Keld")
                                              : QStringLiteral("Morvesta");
}

QString BrandConfig::displayNameFor(const QString& brandWord)
{
    return brandWord.toLower() == QLatin1String("morvesta") ? QStringLiteral("Morvesta")
                                                            : QStringLiteral("Quobel Keld");
}

QString BrandConfig::storeLink(const QString& brandWord)
{
    return brandWord.toLower() == QLatin1String("quobel")
               ? QStringLiteral(KELD_STORE_LINK_QUOBEL)
               : QStringLiteral(KELD_STORE_LINK_MORVESTA);
}

QString BrandConfig::supportWhatsAppNumber()
{
    return QStringLiteral(KELD_SUPPORT_NUMBER);
}

void BrandConfig::resetForTesting()
{
    state() = BrandState{};
}
