#pragma once

#include "theme/app_icons.h"

#include <QString>
#include <QWidget>

// The square kind glyph of an artifact card: 34 × 34, corner radius 9, the accent at 12 % with
// the kind's glyph centred at 16 in the accent.
class ArtifactKindChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSide = 34;
    static constexpr double kRadius = 9;
    static constexpr double kGlyph = 16;

    explicit ArtifactKindChip(const QString& kind, QWidget* parent = nullptr);

    [[nodiscard]] const AppIcon& icon() const { return m_icon; }
    // The glyph of a document kind, compared in lower case; a generic file for anything unknown.
    [[nodiscard]] static AppIcon iconForKind(const QString& kind);
    // The glyph of a document kind in the document lists (bound-document chips and rows, the
    // library picker): CSV, spreadsheet, image, video, audio, a text document for "docx", "pptx",
    // "pdf", "markdown", "md" and "txt", deck, magazine; a generic file for anything else.
    [[nodiscard]] static AppIcon documentIconForKind(const QString& kind);
    static constexpr AppIcon kCsvGlyph{0xE326, "file-spreadsheet"};
    static constexpr AppIcon kSpreadsheetGlyph{0xE157, "sheet"};
    static constexpr AppIcon kTextDocumentGlyph{0xE0CC, "file-text"};

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
};
