#include "theme/app_fonts.h"

#include "utils/console.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace {
bool g_loaded = false;
bool g_ok = true;
QString g_textFamily = QStringLiteral("Inter");
QString g_iconFamily = QStringLiteral("lucide");
} // namespace

bool AppFonts::ensureLoaded()
{
    if (g_loaded) {
        return g_ok;
    }
    g_loaded = true;
    for (const char* weight : {"Light", "Regular", "Medium", "SemiBold", "Bold"}) {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/Inter-%1.otf").arg(QLatin1String(weight)));
        if (id < 0) {
            g_ok = false;
            debugPrint(QStringLiteral("[Fonts] could not load Inter %1").arg(QLatin1String(weight)));
            continue;
        }
        if (const QStringList families = QFontDatabase::applicationFontFamilies(id);
            !families.isEmpty()) {
            g_textFamily = families.first();
        }
    }
    // The styles name the family the design was drawn in; Inter carries it.
    QFont::insertSubstitution(family(), g_textFamily);
    return g_ok;
}

namespace {
// The line-icon font (a megabyte of glyphs) is read when the first glyph icon asks for its
// family, not at start: the sign-in page draws its icons from the SVGs.
void ensureIconFontLoaded()
{
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    const int icons = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/lucide.ttf"));
    if (icons < 0) {
        debugPrint(QStringLiteral("[Fonts] could not load the line-icon font"));
    } else if (const QStringList families = QFontDatabase::applicationFontFamilies(icons);
               !families.isEmpty()) {
        g_iconFamily = families.first();
    }
}
} // namespace

QString AppFonts::family()
{
    return QStringLiteral("NeueHaasGrotesk");
}

QString AppFonts::iconFamily()
{
    ensureLoaded();
    ensureIconFontLoaded();
    return g_iconFamily;
}

QFont AppFonts::monospace(double pixelSize)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFamilies({QStringLiteral("monospace"), f.family()});
    f.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    return f;
}
