#pragma once

#include "models/manuscript_change_v1.h"

#include <QPointer>
#include <QWidget>

class InkTapSurface;
class LineIconView;

// One proposed change of a manuscript: the operation's mark and the one-line summary. A change
// that carries new text shows a disclosure mark and opens, on a tap anywhere on the row (or
// Enter / Space), a preview of that text rendered as compact markdown under the summary; a
// change without one does not react. Starts closed.
class ManuscriptChangeRow final : public QWidget {
    Q_OBJECT
public:
    explicit ManuscriptChangeRow(ManuscriptChangeV1 change, QWidget* parent = nullptr);

    // The change's body, trimmed, is not empty.
    [[nodiscard]] bool hasPreview() const { return m_hasPreview; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] QString summary() const { return m_change.summary(); }
    // The tappable row (inert without a preview).
    [[nodiscard]] InkTapSurface* header() const { return m_header; }
    // The preview shown now, or null while closed.
    [[nodiscard]] QWidget* preview() const { return m_preview; }

    // Opens or closes the preview; nothing without one.
    void toggleExpanded();

private:
    void sync();

    ManuscriptChangeV1 m_change;
    bool m_hasPreview = false;
    bool m_expanded = false;
    InkTapSurface* m_header = nullptr;
    LineIconView* m_disclosure = nullptr;
    QPointer<QWidget> m_preview;
};
