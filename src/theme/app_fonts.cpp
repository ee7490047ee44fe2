#include "theme/app_fonts.h"

#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/read_only_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>
#include <QThreadPool>
#include <QtEndian>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
bool g_loaded = false;
bool g_ok = true;
QString g_textFamily = QStringLiteral("Inter");
QString g_iconFamily = QStringLiteral("lucide");

// The weights of the text face, as the embedded files name them.
constexpr std::array<const char*, 5> kTextWeights{"Light", "Regular", "Medium", "SemiBold", "Bold"};

QString textFacePath(const char* weight)
{
    return QStringLiteral(":/fonts/Inter-%1.otf").arg(QLatin1String(weight));
}

// For each weight of kTextWeights, the installed file that is the same as its embedded face, or
// nothing where the embedded face is to be registered.
using FacePlan = std::array<QString, kTextWeights.size()>;

// The font configuration being read at launch, and the plan of the text faces worked out on the
// same thread; joined before the first registration, or when the program ends without one. The
// thread is ended before the plan it writes.
struct ConfigurationReader {
    std::optional<FacePlan> plan;
    std::jthread thread;
};

ConfigurationReader& configurationReader()
{
    static ConfigurationReader reader;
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

// The files of the installed faces of `family`, as the font configuration lists them.
QStringList installedFaceFiles(const QString& family)
{
    QStringList files;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file) {
                files.append(QString::fromUtf8(reinterpret_cast<const char*>(file)));
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

// The installed file that is the same as the face embedded at `path`, or nothing.
QString sameInstalledFile(const QString& path, const QStringList& installed)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const char*>(resource.data());
    const qint64 length = resource.size();
    const QByteArray embedded =
        AppFonts::fontFileIdentity(length, [bytes, length](qint64 at, qint64 count) {
            return QByteArray(bytes + at, qsizetype(std::min(count, length - at)));
        });
    if (embedded.isEmpty()) {
        return {};
    }
    for (const QString& file : installed) {
        if (QFileInfo(file).size() != length) {
            continue;
        }
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray other = AppFonts::fontFileIdentity(length, [&in](qint64 at, qint64 count) {
            return in.seek(at) ? in.read(count) : QByteArray();
        });
        if (other == embedded) {
            // The embedded copy is never drawn then: the pages of it that the comparison read
            // go back, instead of staying resident for the whole run.
            ReadOnlyPages::release(bytes, std::size_t(length));
            return file;
        }
    }
    return {};
}

FacePlan planFaces()
{
    const QStringList installed = installedFaceFiles(g_textFamily);
    FacePlan plan;
    for (std::size_t i = 0; i < kTextWeights.size(); ++i) {
        plan[i] = sameInstalledFile(textFacePath(kTextWeights[i]), installed);
    }
    return plan;
}

// Asks the system to read ahead, without waiting, the copy of each text face that the toolkit
// will draw: the first page is laid out in most of them. Where the system has evicted the files
// since the last run, the toolkit then finds their pages in memory instead of waiting for each
// from the disk on the interface thread.
void readAheadFaces(const FacePlan& plan)
{
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (!plan[i].isEmpty()) {
            const QByteArray file = QFile::encodeName(plan[i]);
            const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
                ::close(fd);
            }
            continue;
        }
        const QResource resource(textFacePath(kTextWeights[i]));
        if (const auto pages =
                ReadOnlyPages::wholePagesInside(resource.data(), std::size_t(resource.size()))) {
            ::madvise(reinterpret_cast<void*>(pages->begin), pages->end - pages->begin,
                      MADV_WILLNEED);
        }
    }
}
} // namespace

QByteArray AppFonts::fontFileIdentity(qint64 length, const ByteReader& read)
{
    // The offset table: a version, the number of tables, then one 16-byte record per table.
    constexpr qint64 kHeader = 12;
    constexpr qint64 kRecord = 16;
    constexpr qint64 kHeadLength = 54;
    if (length < kHeader) {
        return {};
    }
    const QByteArray header = read(0, kHeader);
    if (header.size() != kHeader) {
        return {};
    }
    const quint32 version = qFromBigEndian<quint32>(header.constData());
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565) {
        return {};
    }
    const qint64 tables = qFromBigEndian<quint16>(header.constData() + 4);
    if (tables == 0 || kHeader + tables * kRecord > length) {
        return {};
    }
    const QByteArray directory = read(kHeader, tables * kRecord);
    if (directory.size() != tables * kRecord) {
        return {};
    }
    QByteArray head;
    for (qint64 i = 0; i < tables; ++i) {
        const char* record = directory.constData() + i * kRecord;
        if (QByteArrayView(record, 4) != "head") {
            continue;
        }
        const qint64 offset = qFromBigEndian<quint32>(record + 8);
        const qint64 size = qFromBigEndian<quint32>(record + 12);
        if (size < kHeadLength || offset > length - size) {
            return {};
        }
        head = read(offset, kHeadLength);
        break;
    }
    if (head.size() != kHeadLength) {
        return {};
    }
    QByteArray identity(reinterpret_cast<const char*>(&length), sizeof length);
    return identity + header + directory + head;
}

bool AppFonts::installedAsSameFile(const QString& path, const QStringList& installed)
{
    return !sameInstalledFile(path, installed).isEmpty();
}

void AppFonts::readConfigurationInBackground()
{
    ConfigurationReader& reader = configurationReader();
    if (!g_loaded && !reader.thread.joinable()) {
        // The configuration is set up once per process, and safely from any thread; the
        // toolkit's first use of it then finds it ready. Which text faces are installed as the
        // same files is worked out here too, and what will be drawn is read ahead.
        reader.thread = std::jthread([&reader] {
            FcInit();
            FacePlan plan = planFaces();
            readAheadFaces(plan);
            reader.plan = std::move(plan);
        });
    }
}

bool AppFonts::ensureLoaded()
{
    if (g_loaded) {
        return g_ok;
    }
    g_loaded = true;
    ConfigurationReader& reader = configurationReader();
    if (reader.thread.joinable()) {
        reader.thread.join();
    }
    const FacePlan plan = reader.plan ? std::move(*reader.plan) : planFaces();
    reader.plan.reset();
    for (std::size_t i = 0; i < kTextWeights.size(); ++i) {
        const char* weight = kTextWeights[i];
        const QString path = textFacePath(weight);
        // The toolkit merges faces of one family, style and maker and draws the installed one:
        // registering the same file again would only read the embedded copy as well.
        if (!plan[i].isEmpty()) {
            continue;
        }
        const int id = addResourceFont(path);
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
    // What is laid out before a style gives it a font (a line edit lays out its text while it is
    // being built, in the application's font) and what the toolkit draws in that font (its
    // standard menus and dialogs) is in the text face too: the system's default face is then
    // never loaded beside it, a face file and its tables for nothing. It is drawn unhinted, as
    // the styles' text is, so that where its size is a style's (12 px at the usual 9 points) the
    // two share one face at that size instead of setting up a second.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont base = QGuiApplication::font();
        base.setFamilies({g_textFamily});
        base.setHintingPreference(QFont::PreferNoHinting);
        QGuiApplication::setFont(base);
        // The toolkit's font database is filled from the list of installed faces on its first
        // use, the window's first text. It is filled here instead, on a thread of the pool, while
        // the window is being built; every function of the database may be called from any
        // thread and waits for a fill under way. Every face registered above is in the list it
        // reads, and the pool is done before the application object goes.
        QThreadPool::globalInstance()->start([] { (void)QFontDatabase::families(); });
    }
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
