// Text read from the screen and events read back from the capture buffer. The first byte picks
// what the rest is:
// - 0: screen text (UTF-8) for the normaliser: the result holds none of the removed controls,
//   no carriage return, no run of spaces or tabs, nothing at its ends that trims; normalising it
//   again changes nothing; a cut result is no longer than asked;
// - 1: screen text (UTF-8) for the redactor: counts name only the known kinds, each above 0, and
//   a text without counts comes back as it was folded;
// - 2 and 3: as 0 and 1 with the text read as UTF-16 (unpaired surrogates included);
// - otherwise: a stored event as JSON text: what reads writes JSON that reads back to the same
//   JSON.

#include "fuzz_support.h"

#include "models/desktop_context_event.h"
#include "services/engines/desktop_context_patterns.h"
#include "services/engines/desktop_context_secret_redactor.h"
#include "services/engines/desktop_context_text_normalizer.h"
#include "utils/json_read.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace {

using namespace DesktopContextRedaction;

bool isRemoved(char16_t u)
{
    return u <= 0x08 || (u >= 0x0B && u <= 0x1F) || u == 0x7F || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x202A && u <= 0x202E) || u == 0xFEFF;
}

void checkNormalized(const QString& text, qsizetype maxLength)
{
    const QString plain = normalize(text);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char16_t u = plain.at(i).unicode();
        if (isRemoved(u)) {
            FuzzSupport::fail("a removed character survived");
        }
        if (i > 0 && (u == u' ' || u == u'\t') &&
            (plain.at(i - 1) == QLatin1Char(' ') || plain.at(i - 1) == QLatin1Char('\t'))) {
            FuzzSupport::fail("a run of spaces survived");
        }
    }
    if (DesktopContextPatterns::trimmed(plain) != plain) {
        FuzzSupport::fail("the result is not trimmed");
    }
    if (normalize(plain) != plain) {
        FuzzSupport::fail("normalising twice changed the text");
    }
    const QString cut = normalize(text, maxLength);
    if (cut.size() > maxLength) {
        FuzzSupport::fail("a cut text is longer than asked");
    }
    if (!plain.startsWith(cut)) {
        FuzzSupport::fail("a cut text is not a prefix of the whole");
    }
}

void checkRedacted(const QString& text)
{
    static const QStringList kinds{
        QStringLiteral("REDACTED-PRIVATE-KEY"), QStringLiteral("REDACTED-KEY"),
        QStringLiteral("REDACTED-TOKEN"),       QStringLiteral("REDACTED-SECRET"),
        QStringLiteral("REDACTED-CARD"),        QStringLiteral("REDACTED"),
        QStringLiteral("REDACTED-ID"),          QStringLiteral("REDACTED-ACCOUNT"),
        QStringLiteral("REDACTED-CODE"),        QStringLiteral("MASKED")};
    const RedactionResult result = redact(text);
    for (const auto& [kind, count] : result.counts.entries()) {
        if (!kinds.contains(kind) || count <= 0) {
            FuzzSupport::fail("a count of an unknown kind or of nothing");
        }
    }
    if (result.counts.isEmpty() &&
        result.text != DesktopContextPatterns::wellFormed(foldForMatching(text))) {
        FuzzSupport::fail("nothing was counted but the text changed");
    }
}

void checkEventReadsBack(const QByteArray& bytes)
{
    const std::optional<nlohmann::ordered_json> json = JsonRead::parse(bytes);
    if (!json || !JsonRead::nestsWithin(*json)) {
        return;
    }
    const std::optional<DesktopContextEvent> event =
        JsonRead::tryFromJson<DesktopContextEvent>(*json);
    if (!event) {
        return;
    }
    const nlohmann::ordered_json written = event->toJson();
    const std::optional<DesktopContextEvent> again =
        JsonRead::tryFromJson<DesktopContextEvent>(written);
    if (!again) {
        FuzzSupport::fail("a written event does not read");
    }
    if (again->toJson() != written) {
        FuzzSupport::fail("a written event reads back differently");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const uint8_t mode = data[0];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype maxLength = rest.isEmpty() ? 0 : qsizetype(uint8_t(rest.at(0)));
    switch (mode) {
    case 0:
        checkNormalized(QString::fromUtf8(rest), maxLength);
        break;
    case 1:
        checkRedacted(QString::fromUtf8(rest));
        break;
    case 2:
    case 3: {
        const QString text(reinterpret_cast<const QChar*>(rest.constData()), rest.size() / 2);
        if (mode == 2) {
            checkNormalized(text, maxLength);
        } else {
            checkRedacted(text);
        }
        break;
    }
    default:
        checkEventReadsBack(rest);
        break;
    }
    return 0;
}
