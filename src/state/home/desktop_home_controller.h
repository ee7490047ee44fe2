#pragma once

#include "models/interaction_preset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class FloatingComposerSession;

// The desktop home's state: its prompt tiles, one per quick preset in the presets' order, and
// what a tile does: put its prompt into the floating composer's draft (nothing is sent; the
// session notifies only when the draft changes). UI thread only.
class DesktopHomeController final : public QObject {
    Q_OBJECT
public:
    // `session` may be null: tiles then change nothing.
    explicit DesktopHomeController(FloatingComposerSession* session, QObject* parent = nullptr);

    [[nodiscard]] const QList<InteractionPreset>& presets() const { return m_presets; }
    // The tile at `index`; an index outside the list changes nothing.
    void choose(qsizetype index);

private:
    QPointer<FloatingComposerSession> m_session;
    QList<InteractionPreset> m_presets;
};
