#include "models/presentation_theme.h"

PresentationTheme presentationThemeFromWire(const std::optional<QString>& text)
{
    return text && text->toLower() == QLatin1String("dark") ? PresentationTheme::dark
                                                            : PresentationTheme::light;
}

QString wireString(PresentationTheme theme)
{
    return theme == PresentationTheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QString enumText(PresentationTheme theme)
{
    return QLatin1String("PresentationTheme.") + wireString(theme);
}
