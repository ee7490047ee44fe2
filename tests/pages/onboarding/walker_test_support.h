#pragma once

#include "support/fake_service.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// JSON written with apostrophes for quotes, as the walker tests script it.
inline QByteArray walkerQ(QByteArray text)
{
    return text.replace('\'', '"');
}

inline FakeService::Reply walkerJson(const QByteArray& apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(walkerQ(apostrophed), status, "application/json");
}

// A state whose current beat is `beat` (apostrophed JSON of the beat object).
inline FakeService::Reply walkerStateWith(const QByteArray& beat, const QByteArray& extra = {})
{
    return walkerJson("{'currentSubstep':" + beat + ",'progress':{'completed':3,'total':9}" +
                      extra + "}");
}
