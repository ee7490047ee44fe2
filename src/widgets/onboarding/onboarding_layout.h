#pragma once

#include <QMargins>

class QScrollArea;
class QWidget;

// The scrolling body of the onboarding screens: `content` centred in a column at most
// `maxWidth` wide (at the zoom around it), inside the given margins, top-aligned.
namespace OnboardingLayout {

[[nodiscard]] QScrollArea* scrollColumn(QWidget* content, double maxWidth, double marginH,
                                        double marginV);

} // namespace OnboardingLayout
