#include "pages/onboarding/onboarding_entry_parts.h"

#include "theme/app_theme.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/onboarding/onboarding_layout.h"

#include <QScrollArea>

namespace OnboardingEntryParts {

StyledTextLabel* heading(const QString& text)
{
    auto* label = new StyledTextLabel(text, AppTheme::displaySmall,
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

StyledTextLabel* subtitle(const QString& text)
{
    auto* label = new StyledTextLabel(text, AppTheme::bodyMedium,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QWidget* frame(QWidget* content, const FrameOptions& options)
{
    QScrollArea* body = OnboardingLayout::scrollColumn(content, options.maxWidth, 24, 40);
    OnboardingChromeShell::Params shell;
    shell.body = body;
    shell.showBack = options.showBack;
    shell.onBack = options.onBack;
    shell.showSkip = options.showSkip;
    shell.theme = options.theme;
    shell.progressStrip = options.progressStrip;
    return new OnboardingChromeShell(std::move(shell));
}

} // namespace OnboardingEntryParts
