#include "widgets/artifact_kind_chip.h"

#include "theme/app_theme.h"
#include "theme/zoom_scope.h"

#include <QPainter>

ArtifactKindChip::ArtifactKindChip(const QString& kind, QWidget* parent)
    : QWidget(parent)
    , m_icon(iconForKind(kind))
{
    setObjectName(QStringLiteral("ArtifactKindChip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AppIcon ArtifactKindChip::iconForKind(const QString& kind)
{
    static constexpr AppIcon kDocument{0xE0CC, "file-text"};
    static constexpr AppIcon kTable{0xE17D, "table"};
    static constexpr AppIcon kPresentation{0xE4AE, "presentation"};
    static constexpr AppIcon kMagazine{0xE05F, "book-open"};
    static constexpr AppIcon kPicture{0xE0F6, "image"};
    static constexpr AppIcon kFilm{0xE0D0, "film"};
    static constexpr AppIcon kSound{0xE122, "music"};
    static constexpr AppIcon kFile{0xE0C0, "file"};
    const QString k = kind.trimmed().toLower();
    if (k == QLatin1String("markdown") || k == QLatin1String("md") || k == QLatin1String("txt") ||
        k == QLatin1String("pdf") || k == QLatin1String("docx")) {
        return kDocument;
    }
    if (k == QLatin1String("csv") || k == QLatin1String("xlsx")) {
        return kTable;
    }
    if (k == QLatin1String("deck") || k == QLatin1String("pptx")) {
        return kPresentation;
    }
    if (k == QLatin1String("magazine")) {
        return kMagazine;
    }
    if (k == QLatin1String("image")) {
        return kPicture;
    }
    if (k == QLatin1String("video")) {
        return kFilm;
    }
    if (k == QLatin1String("audio")) {
        return kSound;
    }
    return kFile;
}

AppIcon ArtifactKindChip::documentIconForKind(const QString& kind)
{
    const QString k = kind.trimmed().toLower();
    if (k == QLatin1String("csv")) {
        return kCsvGlyph;
    }
    if (k == QLatin1String("xlsx")) {
        return kSpreadsheetGlyph;
    }
    if (k == QLatin1String("docx") || k == QLatin1String("pptx") || k == QLatin1String("pdf") ||
        k == QLatin1String("markdown") || k == QLatin1String("md") || k == QLatin1String("txt")) {
        return kTextDocumentGlyph;
    }
    if (k == QLatin1String("image") || k == QLatin1String("video") || k == QLatin1String("audio") ||
        k == QLatin1String("deck") || k == QLatin1String("magazine")) {
        return iconForKind(k);
    }
    return AppIcons::file;
}

QSize ArtifactKindChip::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSide);
    return {side, side};
}

void ArtifactKindChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = ZoomScope::px(this, kSide);
    const QRectF box(0, (height() - side) / 2, side, side);
    const double r = ZoomScope::px(this, kRadius);
    painter.setPen(Qt::NoPen);
    const KeldTokens& tokens = AppTheme::tokens(this);
    painter.setBrush(tokens.accentTint);
    painter.drawRoundedRect(box, r, r);
    const double g = ZoomScope::px(this, kGlyph);
    AppIcons::paint(painter, QRectF(box.center().x() - g / 2, box.center().y() - g / 2, g, g),
                    m_icon, tokens.accent);
}
