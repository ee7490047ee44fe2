#pragma once

#include "state/studio/manuscript_open_payload.h"

#include <QString>

class QWidget;
struct RouterState;

// The full-screen studio editors shown outside the shell. Each editor takes its argument only
// from the navigation's extra; a typed or restored location carries none and shows the
// missing-artifact page instead. The path's file id is not read. Each builder returns a new page
// for its route; the caller owns it. Until a real page lands its builder returns a
// PlaceholderPage.

// The studio's "couldn't open" page: `title`, an icon and `message`.
[[nodiscard]] QWidget* buildStudioMissingArtifactPage(const RouterState& state,
                                                      const QString& title, const QString& message);

[[nodiscard]] QWidget* buildDeckEditorPage(const RouterState& state);
[[nodiscard]] QWidget* buildMagazineEditorPage(const RouterState& state);
[[nodiscard]] QWidget* buildImageEditorPage(const RouterState& state);
[[nodiscard]] QWidget* buildVideoEditorPage(const RouterState& state);
[[nodiscard]] QWidget* buildVideoComposePage(const RouterState& state);
[[nodiscard]] QWidget* buildVideoScenesPage(const RouterState& state);

// The manuscript workspace (StudioWorkspacePage) for the file id and payload that the format
// editor registry reads from its route, over the root's artifact panel when there is one.
[[nodiscard]] QWidget* buildStudioWorkspacePage(const RouterState& state, const QString& fileId,
                                                const ManuscriptOpenPayload& payload);
