#include "data/onboarding_lab_fixtures/onboarding_demo_seeds.h"

#include "data/persona_catalogue.h"
#include "utils/clock.h"

#include <QDateTime>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kDemoSeedMicrosPerDay = 86400LL * 1000 * 1000;

const std::array<OnboardingLabFixtureBuilder, 3> kOnboardingLabFixtureBuilders = {{
    {"RESTAURANT_OWNER"_L1, &restaurantOwnerFixture},
    {"FOUNDER"_L1, &founderFixture},
    {"POLITICIAN"_L1, &politicianFixture},
}};

} // namespace

std::span<const OnboardingLabFixtureBuilder> onboardingLabFixtureBuilders()
{
    return kOnboardingLabFixtureBuilders;
}

const OnboardingLabFixtureBuilder* findOnboardingLabFixtureBuilder(QStringView professionType)
{
    for (const auto& entry : kOnboardingLabFixtureBuilders) {
        if (professionType == entry.professionType) {
            return &entry;
        }
    }
    return nullptr;
}

OnboardingDemoSeed fixtureFor(const QString& professionType)
{
    const auto* builder = findOnboardingLabFixtureBuilder(professionType);
    OnboardingDemoSeed base = builder ? builder->build() : genericFixtureFor(professionType);
    // Built every time, also when the base seed holds every key.
    OnboardingDemoSeed newFlow = genericNewFlowFixtureFor(professionType);
    for (auto& [key, value] : newFlow.items()) {
        if (!base.contains(key)) {
            base[key] = std::move(value);
        }
    }
    return base;
}

bool isBusinessPersona(QStringView professionType)
{
    const PersonaRole* role = findRoleByProfessionType(professionType);
    return role && role->isOfferedTo(PersonaAccountType::business);
}

QString isoTimestampFromMicros(qint64 micros)
{
    const qint64 millis = micros >= 0 ? micros / 1000 : (micros - 999) / 1000;
    const int extraMicros = static_cast<int>(micros - millis * 1000);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC);
    QString text = at.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    if (extraMicros != 0) {
        text += QStringLiteral("%1").arg(extraMicros, 3, 10, QLatin1Char('0'));
    }
    return text + u'Z';
}

QString isoDateDaysFromNow(int days)
{
    return isoTimestampFromMicros(Clock::nowMicros() + qint64(days) * kDemoSeedMicrosPerDay);
}
