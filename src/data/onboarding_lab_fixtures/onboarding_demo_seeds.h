#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <span>

// The sample data an onboarding demonstration starts from: a map of plain JSON values built
// afresh on every call for one profession type (the caller owns it). The walker's steps, the
// research step and the plan steps read it through the simulated session.
using OnboardingDemoSeed = nlohmann::ordered_json;

// One detailed sample persona: the profession type it stands for and its builder.
struct OnboardingLabFixtureBuilder {
    QLatin1String professionType;
    OnboardingDemoSeed (*build)();
};

// The detailed personas, in this order: restaurant owner, founder, politician.
[[nodiscard]] std::span<const OnboardingLabFixtureBuilder> onboardingLabFixtureBuilders();
// The builder for exactly this profession type (case included), or null.
[[nodiscard]] const OnboardingLabFixtureBuilder*
findOnboardingLabFixtureBuilder(QStringView professionType);

// The seed for a profession type: its detailed persona's, else the generic one, completed with
// the new flow's keys it lacks (a key held with null counts as held).
[[nodiscard]] OnboardingDemoSeed fixtureFor(const QString& professionType);
// The generic seed filled with the profession's catalogue role (16 keys).
[[nodiscard]] OnboardingDemoSeed genericFixtureFor(const QString& professionType);
// The generic new flow's keys: tracking sections and catalogue, decision groups and floor.
[[nodiscard]] OnboardingDemoSeed genericNewFlowFixtureFor(const QString& professionType);

[[nodiscard]] OnboardingDemoSeed founderFixture();
[[nodiscard]] OnboardingDemoSeed politicianFixture();
[[nodiscard]] OnboardingDemoSeed restaurantOwnerFixture();

// True when the profession type's catalogue role is offered to businesses ("OTHER" is); false
// for a type without a role.
[[nodiscard]] bool isBusinessPersona(QStringView professionType);

// The current instant plus days times 24 hours, in UTC: "2026-03-01T09:30:00.000Z", with three
// more digits when the instant has microseconds.
[[nodiscard]] QString isoDateDaysFromNow(int days);
// A time given in microseconds since the epoch, written as above.
[[nodiscard]] QString isoTimestampFromMicros(qint64 micros);
