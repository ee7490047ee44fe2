#include "state/vertical_onboarding_provider.h"

VerticalOnboardingProvider::VerticalOnboardingProvider(QObject* parent) : QObject(parent) {}
