#pragma once

#include <QObject>

// The choices of the vertical onboarding. Placeholder: starts with no selections; its stored state and steps arrive with the onboarding work.
class VerticalOnboardingProvider final : public QObject {
    Q_OBJECT
public:
    explicit VerticalOnboardingProvider(QObject* parent = nullptr);

Q_SIGNALS:
    void changed();
};
