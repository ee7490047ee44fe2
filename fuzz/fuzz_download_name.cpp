// Any text as a file name the service suggests: the rule's replacement is always a safe name,
// settles at once, keeps a safe name as it is, and stays safe when numbered for a taken name.

#include "fuzz_support.h"

#include "utils/download_file_names.h"

#include <QString>

namespace {

void checkName(const QString& name)
{
    const QString made = DownloadFileNames::safeName(name);
    if (!DownloadFileNames::isSafeName(made)) {
        FuzzSupport::fail("the replacement of a name is not safe");
    }
    if (DownloadFileNames::safeName(made) != made) {
        FuzzSupport::fail("the replacement of a safe name changed it");
    }
    if (DownloadFileNames::isSafeName(name) && made != name) {
        FuzzSupport::fail("a safe name was changed");
    }
    for (const int number : {1, 12}) {
        if (!DownloadFileNames::isSafeName(DownloadFileNames::numberedName(made, number))) {
            FuzzSupport::fail("a numbered safe name is not safe");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    // The first byte picks how the rest reads: as UTF-8, or as raw UTF-16 (which can hold
    // unpaired surrogates that no UTF-8 decoding gives).
    if (data[0] & 1) {
        checkName(QString(reinterpret_cast<const QChar*>(bytes), length / 2));
    } else {
        checkName(QString::fromUtf8(bytes, length));
    }
    return 0;
}
