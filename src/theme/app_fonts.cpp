#include "theme/app_fonts.h"

#include "utils/console.h"
#include "utils/log_categories.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <thread>

namespace {
bool g_loaded = false;
bool g_ok = true;
QString g_textFamily = QStringLiteral("Inter");
QString g_iconFamily = QStringLiteral("lucide");

// The font configuration being read at launch; joined before the first registration, or when the
// program ends without one.
std::jthread& configurationReader()
{
    static std::jthread reader;
    return reader;
}

// Registers a font embedded in the resources. A font stored uncompressed (the text face's are, see
// cmake/KeldAssets.cmake) is handed over as the resource's own bytes: registered by file name,
// the font would be read out of the resource into the heap, once when registered and again for
// each face drawn with it, beside the resource pages that hold it already.
int addResourceFont(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid()) {
        return -1;
    }
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
    }
    return QFontDatabase::addApplicationFontFromData(resource.uncompressedData());
}
} // namespace

void AppFonts::readConfigurationInBackground()
{
    std::jthread& reader = configurationReader();
    if (!g_loaded && !reader.joinable()) {
        // The configuration is set up once per process, and safely from any thread; the
        // toolkit's first use of it then finds it ready.
        reader = std::jthread([] { FcInit(); });
    }
}

bool AppFonts::ensureLoaded()
{
    if (g_loaded) {
        return g_ok;
    }
    g_loaded = true;
    if (std::jthread& reader = configurationReader(); reader.joinable()) {
        reader.join();
    }
    for (const char* weight : {"Light", "Regular", "Medium", "SemiBold", "Bold"}) {
        const int id =
            addResourceFont(QStringLiteral(":/fonts/Inter-%1.otf").arg(QLatin1String(weight)));
        if (id < 0) {
            g_ok = false;
            debugPrint(
                lcUi(),
                QStringLiteral("[Fonts] could not load Inter %1").arg(QLatin1String(weight)));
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
    const int icons = addResourceFont(QStringLiteral(":/fonts/lucide.ttf"));
    if (icons < 0) {
        debugPrint(lcUi(), QStringLiteral("[Fonts] could not load the line-icon font"));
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

QString AppFonts::textFamily()
{
    return g_textFamily;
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
