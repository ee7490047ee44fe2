#include "models/onboarding_step_state.h"

#include <array>
#include <utility>

namespace {

template <class E> struct EnumName {
    E value;
    const char* wire;
    const char* name;
};

constexpr std::array<EnumName<OnboardingStepType>, 2> kStepTypes{{
    {OnboardingStepType::manual, "MANUAL", "manual"},
    {OnboardingStepType::automated, "AUTOMATED", "automated"},
}};

constexpr std::array<EnumName<OnboardingState>, 4> kStates{{
    {OnboardingState::notStarted, "NOT_STARTED", "notStarted"},
    {OnboardingState::inProgress, "IN_PROGRESS", "inProgress"},
    {OnboardingState::completed, "COMPLETED", "completed"},
    {OnboardingState::failed, "FAILED", "failed"},
}};

constexpr std::array<EnumName<OnboardingStepState>, 5> kStepStates{{
    {OnboardingStepState::pending, "PENDING", "pending"},
    {OnboardingStepState::inProgress, "IN_PROGRESS", "inProgress"},
    {OnboardingStepState::completed, "COMPLETED", "completed"},
    {OnboardingStepState::failed, "FAILED", "failed"},
    {OnboardingStepState::skipped, "SKIPPED", "skipped"},
}};

template <class E, std::size_t N>
E readEnum(const std::array<EnumName<E>, N>& names, const std::optional<QString>& text)
{
    if (text) {
        const QString upper = text->toUpper();
        for (const auto& entry : names) {
            if (upper == QLatin1String(entry.wire)) {
                return entry.value;
            }
        }
    }
    return names.front().value;
}

template <class E, std::size_t N>
const EnumName<E>& entryOf(const std::array<EnumName<E>, N>& names, E value)
{
    for (const auto& entry : names) {
        if (entry.value == value) {
            return entry;
        }
    }
    return names.front();
}

QString diagnostic(const char* type, const char* name)
{
    return QLatin1String(type) + QLatin1Char('.') + QLatin1String(name);
}

} // namespace

namespace OnboardingEnums {

OnboardingStepType stepTypeFromJson(const std::optional<QString>& text)
{
    return readEnum(kStepTypes, text);
}

OnboardingState stateFromJson(const std::optional<QString>& text)
{
    return readEnum(kStates, text);
}

OnboardingStepState stepStateFromJson(const std::optional<QString>& text)
{
    return readEnum(kStepStates, text);
}

QString toJson(OnboardingStepType value)
{
    return QLatin1String(entryOf(kStepTypes, value).wire);
}

QString toJson(OnboardingState value)
{
    return QLatin1String(entryOf(kStates, value).wire);
}

QString toJson(OnboardingStepState value)
{
    return QLatin1String(entryOf(kStepStates, value).wire);
}

QString diagnosticName(OnboardingStepType value)
{
    return diagnostic("OnboardingStepType", entryOf(kStepTypes, value).name);
}

QString diagnosticName(OnboardingState value)
{
    return diagnostic("OnboardingState", entryOf(kStates, value).name);
}

QString diagnosticName(OnboardingStepState value)
{
    return diagnostic("OnboardingStepState", entryOf(kStepStates, value).name);
}

} // namespace OnboardingEnums
