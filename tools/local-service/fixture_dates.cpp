#include "local-service/fixture_dates.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "YYYY-MM-DD" at `at`, with no digit right before or after it.
bool dayAt(const char* text, qsizetype size, qsizetype at)
{
    static constexpr char kShape[] = "dddd-dd-dd";
    constexpr qsizetype kLength = sizeof(kShape) - 1;
    if (at + kLength > size || (at > 0 && isDigit(text[at - 1])) ||
        (at + kLength < size && isDigit(text[at + kLength]))) {
        return false;
    }
    for (qsizetype i = 0; i < kLength; ++i) {
        const char c = text[at + i];
        if (kShape[i] == 'd' ? !isDigit(c) : c != kShape[i]) {
            return false;
        }
    }
    return true;
}

template <class Text> Text shiftedText(const Text& text, int days)
{
    if (days == 0) {
        return text;
    }
    const int firstMoved = FixtureDates::kFixturesDay.year() - 1;
    Text out = text;
    const qsizetype size = qsizetype(text.size());
    for (qsizetype at = 0; at < size; ++at) {
        if (!dayAt(text.data(), size, at)) {
            continue;
        }
        const QDate date =
            QDate::fromString(QString::fromLatin1(text.data() + at, 10), Qt::ISODate);
        if (date.isValid() && date.year() >= firstMoved) {
            const QByteArray moved = date.addDays(days).toString(Qt::ISODate).toLatin1();
            if (moved.size() == 10) {
                std::copy(moved.begin(), moved.end(), out.begin() + at);
            }
        }
        at += 9;
    }
    return out;
}

} // namespace

int FixtureDates::shiftTo(const QDate& today)
{
    return int(kFixturesDay.daysTo(today));
}

QByteArray FixtureDates::shifted(const QByteArray& text, int days)
{
    return shiftedText(text, days);
}

void FixtureDates::shiftIn(nlohmann::ordered_json& value, int days)
{
    if (days == 0) {
        return;
    }
    if (value.is_string()) {
        value = shiftedText(value.get_ref<const std::string&>(), days);
    } else if (value.is_structured()) {
        for (auto& item : value) {
            shiftIn(item, days);
        }
    }
}
