#include "record_readers.h"

#include "models/deck_magazine_records.h"
#include "utils/json_read.h"

#include <cstdio>
#include <exception>

namespace FuzzReaders {

namespace {

void readOne(const Reader& reader, const nlohmann::ordered_json& json)
{
    try {
        reader.read(json);
    } catch (const JsonReadError&) {
        // A refusal: the documented way to turn a record down.
    } catch (const DeckMagazineError&) {
        // The deck and magazine replies' own refusal, with the text their callers show.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz finding: %s threw %s\n", reader.name, e.what());
        std::abort();
    }
}

} // namespace

void readEverywhere(const nlohmann::ordered_json& json)
{
    for (const Reader& reader : all()) {
        readOne(reader, json);
    }
    if (!json.is_structured()) {
        return;
    }
    for (const auto& member : json) {
        if (!member.is_structured()) {
            continue;
        }
        for (const Reader& reader : all()) {
            readOne(reader, member);
        }
    }
}

} // namespace FuzzReaders
