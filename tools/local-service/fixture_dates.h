#pragma once

#include <QByteArray>
#include <QDate>

#include <nlohmann/json_fwd.hpp>

// The fixtures are written as if today were kFixturesDay. The local-service program moves their
// dates by the days from that day to the day it starts, so "yesterday" stays yesterday and a week
// of figures ends today. A date is an ISO day ("2026-12-19", also the start of
// "2026-12-19T08:35:00Z"); only its day changes, never a time of day or a zone. Dates of the years
// before the year before kFixturesDay stay as written: the first year of a yearly holiday, a
// birthday, a version named by its day.
namespace FixtureDates {

inline const QDate kFixturesDay{2026, 12, 20};

// The days from kFixturesDay to `today`.
[[nodiscard]] int shiftTo(const QDate& today);

// The text with each date moved by `days`; the text itself when `days` is 0.
[[nodiscard]] QByteArray shifted(const QByteArray& text, int days);
// Every text value of `value`, at any depth, moved the same way.
void shiftIn(nlohmann::ordered_json& value, int days);

} // namespace FixtureDates
