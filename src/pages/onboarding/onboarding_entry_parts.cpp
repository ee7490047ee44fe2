#include "pages/onboarding/onboarding_entry_parts.h"

#include "theme/app_theme.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/onboarding/choice_card.h"
#include "widgets/onboarding/onboarding_layout.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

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

QWidget* choiceCards(const QList<CardSpec>& cards)
{
    auto* holder = new QWidget;
    const bool grid = cards.size() >= 4;
    const ChoiceCardLayout look = grid ? ChoiceCardLayout::vertical : ChoiceCardLayout::horizontal;
    const int gap = ZoomScope::pxi(holder, 14);
    if (grid) {
        auto* layout = new QGridLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(gap);
        layout->setVerticalSpacing(gap);
        layout->setColumnStretch(0, 1);
        layout->setColumnStretch(1, 1);
        for (int i = 0; i < cards.size(); ++i) {
            const CardSpec& spec = cards[i];
            layout->addWidget(new ChoiceCard(spec.title, spec.description, spec.icon, spec.accent,
                                             look, spec.onTap),
                              i / 2, i % 2);
        }
        return holder;
    }
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (const CardSpec& spec : cards) {
        layout->addWidget(
            new ChoiceCard(spec.title, spec.description, spec.icon, spec.accent, look, spec.onTap));
    }
    return holder;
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
