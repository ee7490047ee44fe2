#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// A flattering finding about the user that the research returned. Immutable.
struct PamperingHook final {
    QString text;
    // 0..1; a value above 1 arrives as a percentage and is divided by 100.
    double confidence = 0;
    QString source;

    // Strict: a number for "text" or a text for "confidence" fails the reading.
    [[nodiscard]] static PamperingHook fromJson(const nlohmann::ordered_json& json);

    // The hooks of a raw list: its objects that read, in order; other items are passed over.
    [[nodiscard]] static QList<PamperingHook> listFrom(const nlohmann::ordered_json& list);
    // The first three hooks whose confidence is at least `minimum`, in order.
    [[nodiscard]] static QList<PamperingHook> filterAndCap(const QList<PamperingHook>& hooks,
                                                           double minimum = 0.6);
};
