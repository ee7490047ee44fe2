#pragma once

#include <QList>
#include <QString>

// A ready-made prompt: `label` is shown, `prompt` is what goes into the composer, `icon` is the
// code point of a line icon.
struct InteractionPreset {
    QString id;
    QString label;
    QString prompt;
    char16_t icon = 0;
    QString description;

    // The quick presets of the home feed and a new chat, in their order.
    [[nodiscard]] static QList<InteractionPreset> quickPresets();
};
