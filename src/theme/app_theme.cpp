#include "theme/app_theme.h"

namespace {
QPalette makePalette(const QColor& window, const QColor& base, const QColor& text,
                     const QColor& muted, const QColor& accent)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, QColor(Qt::white));
    p.setColor(QPalette::Disabled, QPalette::Text, muted);
    p.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    return p;
}
} // namespace

QPalette AppTheme::lightTheme()
{
    return makePalette(bg(false), QColor(0xff, 0xff, 0xff), QColor(0x17, 0x18, 0x1c),
                       txtTertiary(false), QColor(0x3b, 0x5b, 0xdb));
}

QPalette AppTheme::darkTheme()
{
    return makePalette(bg(true), QColor(0x1f, 0x21, 0x26), QColor(0xec, 0xed, 0xf0),
                       txtTertiary(true), QColor(0x74, 0x8f, 0xfc));
}

QColor AppTheme::bg(bool dark)
{
    return dark ? QColor(0x15, 0x16, 0x1a) : QColor(0xf6, 0xf6, 0xf4);
}

QColor AppTheme::txtSecondary(bool dark)
{
    return dark ? QColor(0xb4, 0xb7, 0xbf) : QColor(0x4a, 0x4d, 0x55);
}

QColor AppTheme::txtTertiary(bool dark)
{
    return dark ? QColor(0x7d, 0x81, 0x8b) : QColor(0x85, 0x88, 0x90);
}
