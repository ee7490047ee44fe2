#include "models/supporter_enums.h"

#include <initializer_list>
#include <utility>

namespace {

template <class E> struct Names {
    E value;
    const char* wire;
    const char* name;
};

template <class E> using NameTable = std::initializer_list<Names<E>>;

constexpr NameTable<SupportLevel> kSupportLevelNames = {
    {SupportLevel::sensitive, "SENSITIVE", "sensitive"},
    {SupportLevel::regular, "REGULAR", "regular"},
    {SupportLevel::full, "FULL", "full"},
};

constexpr NameTable<SupporterStatus> kSupporterStatusNames = {
    {SupporterStatus::pending, "PENDING", "pending"},
    {SupporterStatus::confirmed, "CONFIRMED", "confirmed"},
    {SupporterStatus::declined, "DECLINED", "declined"},
    {SupporterStatus::suspended, "SUSPENDED", "suspended"},
    {SupporterStatus::terminated, "TERMINATED", "terminated"},
};

template <class E> E fromWire(NameTable<E> table, const QString& text, E fallback)
{
    const QString upper = text.toUpper();
    for (const auto& entry : table) {
        if (upper == QLatin1String(entry.wire)) {
            return entry.value;
        }
    }
    return fallback;
}

template <class E> const Names<E>* entryOf(NameTable<E> table, E value)
{
    for (const auto& entry : table) {
        if (entry.value == value) {
            return &entry;
        }
    }
    // Only a value cast from an out-of-range integer gets here.
    return nullptr;
}

} // namespace

SupportLevel SupportLevelExtension::fromApiValue(const QString& text)
{
    return fromWire(kSupportLevelNames, text, SupportLevel::regular);
}

SupporterStatus SupporterStatusExtension::fromApiValue(const QString& text)
{
    return fromWire(kSupporterStatusNames, text, SupporterStatus::pending);
}

QString supportLevelWire(SupportLevel value)
{
    const auto* entry = entryOf(kSupportLevelNames, value);
    return QLatin1String(entry ? entry->wire : "REGULAR");
}

QString supporterStatusWire(SupporterStatus value)
{
    const auto* entry = entryOf(kSupporterStatusNames, value);
    return QLatin1String(entry ? entry->wire : "PENDING");
}

QString enumText(SupportLevel value)
{
    const auto* entry = entryOf(kSupportLevelNames, value);
    return QStringLiteral("SupportLevel.") + QLatin1String(entry ? entry->name : "?");
}

QString enumText(SupporterStatus value)
{
    const auto* entry = entryOf(kSupporterStatusNames, value);
    return QStringLiteral("SupporterStatus.") + QLatin1String(entry ? entry->name : "?");
}
