#include "pages/profile/widgets/brand_kit_editor.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_elevation.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/download_progress_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace BrandKitEditorParts {

using Slot = BrandKitEditorState::Slot;

BrandKitEditor::FilePicker& pickerOverride()
{
    static BrandKitEditor::FilePicker picker;
    return picker;
}

QStringList dialogPick(QWidget* parent, const BrandKitEditor::PickRequest& request)
{
    QStringList patterns;
    for (const QString& extension : request.extensions) {
        patterns.append(QStringLiteral("*.") + extension);
    }
    const QString filter =
        QStringLiteral("%1 (%2)").arg(request.caption, patterns.join(QLatin1Char(' ')));
    if (request.multiple) {
        return QFileDialog::getOpenFileNames(parent, request.caption, {}, filter);
    }
    const QString one = QFileDialog::getOpenFileName(parent, request.caption, {}, filter);
    return one.isEmpty() ? QStringList{} : QStringList{one};
}

QStringList pick(QWidget* parent, const BrandKitEditor::PickRequest& request)
{
    const BrandKitEditor::FilePicker& picker = pickerOverride();
    return picker ? picker(parent, request) : dialogPick(parent, request);
}

struct SlotInfo {
    QString label;
    QString hint;
    AppIcon icon;
};

SlotInfo infoOf(Slot slot)
{
    switch (slot) {
    case Slot::logo:
        return {QStringLiteral("Logo"), QStringLiteral("PNG or SVG"), AppIcons::image};
    case Slot::monogram:
        return {QStringLiteral("Monogram"), QStringLiteral("PNG or SVG"), AppIcons::star};
    case Slot::letterhead:
        return {QStringLiteral("Letterhead"), QStringLiteral(".docx master"), AppIcons::fileText};
    case Slot::deck:
        return {QStringLiteral("Deck template"), QStringLiteral(".pptx master"), AppIcons::monitor};
    case Slot::watermark:
        break;
    }
    return {QStringLiteral("Watermark"), QStringLiteral("PNG with transparency"), AppIcons::eye};
}

// A borderless row that takes taps anywhere on it.
DecoratedTapSurface* tapRow()
{
    return new DecoratedTapSurface(Qt::Horizontal, QMarginsF(4, 6, 4, 6), [](const QWidget*) {
        BoxDecoration decoration;
        decoration.radius = CornerRadii::all(6);
        return decoration;
    });
}

QColor accentOf(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// The small preview of one deck style: a tile in the secondary background with a chip beside a
// bar, an accent rule for the editorial style, and a bar across the bottom.
class DeckStyleSwatch final : public QWidget {
public:
    explicit DeckStyleSwatch(QString style, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_style(std::move(style))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, 80), ZoomScope::pxi(this, 46 + 2 * kMargin)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {ZoomScope::pxi(this, 40), sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto px = [this](double logical) { return ZoomScope::px(this, logical); };
        const QRectF tile =
            QRectF(rect()).adjusted(px(kMargin), px(kMargin), -px(kMargin), -px(kMargin));
        const bool soft = m_style == QLatin1String("soft-clay");
        const bool sharp = m_style == QLatin1String("sharp-minimal");
        BoxDecoration decoration;
        decoration.fill = AppTheme::bgSecondary(this);
        decoration.radius = CornerRadii::all(px(soft ? 10 : sharp ? 0 : 3));
        if (sharp) {
            decoration.borderColor = AppTheme::bdrMedium(this);
            decoration.borderWidth = px(1);
        }
        if (soft) {
            for (const BoxShadow& shadow : elegantElevationShadows(ElegantElevation::standard)) {
                decoration.shadows.append({shadow.color, shadow.offset,
                                           std::min(shadow.blur, kMargin - 1.0), shadow.spread});
            }
        }
        decoration.paint(painter, tile);
        const QColor bar = withAlpha(AppTheme::txtSecondary(this), 0.2);
        const QColor chipColor = withAlpha(accentOf(this), 0.35);
        const double inset = px(8);
        const QRectF chip(tile.left() + inset, tile.top() + inset, px(12), px(12));
        const double chipRadius = soft ? px(6) : sharp ? 0 : px(3);
        QPainterPath chipPath;
        chipPath.addRoundedRect(chip, chipRadius, chipRadius);
        painter.fillPath(chipPath, chipColor);
        const QRectF line(chip.right() + px(6), chip.center().y() - px(2),
                          std::max(0.0, tile.right() - inset - chip.right() - px(6)), px(4));
        painter.fillRect(line, bar);
        if (m_style == QLatin1String("flat-editorial")) {
            painter.fillRect(QRectF(chip.left(), chip.bottom() + px(4), px(16), px(2)),
                             accentOf(this));
        }
        painter.fillRect(QRectF(tile.left() + inset, tile.bottom() - inset - px(3),
                                tile.width() - 2 * inset, px(3)),
                         bar);
    }

private:
    static constexpr double kMargin = 4;
    QString m_style;
};

} // namespace BrandKitEditorParts

void BrandKitEditor::setFilePicker(FilePicker picker)
{
    BrandKitEditorParts::pickerOverride() = std::move(picker);
}

QList<std::pair<QString, QString>> BrandKitEditor::deckStyles()
{
    return {{QStringLiteral("soft-clay"), QStringLiteral("Soft")},
            {QStringLiteral("sharp-minimal"), QStringLiteral("Sharp")},
            {QStringLiteral("flat-editorial"), QStringLiteral("Editorial")}};
}

BrandKitEditor::BrandKitEditor(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("BrandKitEditor"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void BrandKitEditor::changed()
{
    if (m_options.onChanged) {
        m_options.onChanged();
    } else {
        rebuild();
    }
}

void BrandKitEditor::rebuild()
{
    BrandKitEditorState& ed = *m_options.state;
    const bool enabled = m_options.enabled;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const auto section = [column](const QString& title) {
        auto* label = new ElegantSectionLabel(title);
        column->addSpacing(6);
        column->addWidget(label);
    };
    const auto line = [column](const QString& text) {
        auto* label = new StyledTextLabel(text, TextStyles::bodySmall, [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        });
        label->setWordWrap(true);
        column->addWidget(label);
    };

    column->addWidget(
        labelledField(QStringLiteral("Name"),
                      textField(QStringLiteral("kitName"), QStringLiteral("Name"), &ed.name,
                                QStringLiteral("e.g. Main brand, Summer line"))));

    if (enabled) {
        DecoratedTapSurface* row = BrandKitEditorParts::tapRow();
        row->setObjectName(QStringLiteral("kitDefaultRow"));
        row->setAccessibleName(QStringLiteral("Default kit"));
        QBoxLayout* rowLayout = row->box();
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            new StyledTextLabel(QStringLiteral("Default kit"), TextStyles::labelStrong));
        texts->addWidget(new StyledTextLabel(
            QStringLiteral("Keld uses this kit unless you pick another."), TextStyles::bodySmall,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        rowLayout->addLayout(texts, 1);
        auto* toggle = new ElegantSwitch(ed.isDefault);
        toggle->setObjectName(QStringLiteral("kitDefault"));
        toggle->setAccessibleName(QStringLiteral("Default kit"));
        rowLayout->addWidget(toggle, 0, Qt::AlignVCenter);
        QPointer<BrandKitEditor> self(this);
        const auto flip = [self] {
            if (!self) {
                return;
            }
            self->m_options.state->isDefault = !self->m_options.state->isDefault;
            self->changed();
        };
        connect(toggle, &ElegantSwitch::toggled, this, [flip](bool) { flip(); });
        row->setOnTap(flip);
        column->addWidget(row);
    }

    section(QStringLiteral("Visual assets"));
    const auto pair = [this, column](Slot a, Slot b) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(buildUploadZone(a), 1);
        row->addWidget(buildUploadZone(b), 1);
        column->addLayout(row);
    };
    pair(Slot::logo, Slot::monogram);
    pair(Slot::letterhead, Slot::deck);
    column->addWidget(buildUploadZone(Slot::watermark));

    section(QStringLiteral("Fonts"));
    line(QStringLiteral("Upload your licensed font files. Keld uses them in branded documents."));
    column->addWidget(buildFontRows());

    section(QStringLiteral("Brand colors"));
    line(BrandKitRules::colorsLine());
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(
            labelledField(QStringLiteral("Primary"),
                          textField(QStringLiteral("kitPrimary"), QStringLiteral("Primary"),
                                    &ed.primaryColor,
                                    BrandKitRules::colorHint(QStringLiteral("primary")))),
            1);
        row->addWidget(
            labelledField(QStringLiteral("Secondary"),
                          textField(QStringLiteral("kitSecondary"), QStringLiteral("Secondary"),
                                    &ed.secondaryColor,
                                    BrandKitRules::colorHint(QStringLiteral("secondary")))),
            1);
        row->addWidget(labelledField(QStringLiteral("Accent"),
                                     textField(QStringLiteral("kitAccent"),
                                               QStringLiteral("Accent"), &ed.accentColor,
                                               BrandKitRules::colorHint(QStringLiteral("accent")))),
                       1);
        column->addLayout(row);
    }

    section(QStringLiteral("Typography"));
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(
            labelledField(QStringLiteral("Body font"),
                          textField(QStringLiteral("kitBodyFont"), QStringLiteral("Body font"),
                                    &ed.bodyFont, QStringLiteral("e.g. Helvetica Neue"))),
            1);
        row->addWidget(labelledField(QStringLiteral("Heading font"),
                                     textField(QStringLiteral("kitHeadingFont"),
                                               QStringLiteral("Heading font"), &ed.headingFont,
                                               QStringLiteral("e.g. Playfair Display"))),
                       1);
        column->addLayout(row);
    }

    section(QStringLiteral("Deck style"));
    line(QStringLiteral("How your decks look. Soft is the default."));
    column->addWidget(buildDeckStylePicker());

    section(QStringLiteral("Legal footer"));
    column->addWidget(textField(QStringLiteral("kitLegalFooter"), QStringLiteral("Legal footer"),
                                &ed.legalFooter,
                                QStringLiteral("Optional disclaimer or copyright line"), 3));

    section(QStringLiteral("House tone"));
    column->addWidget(textField(QStringLiteral("kitHouseTone"), QStringLiteral("House tone"),
                                &ed.houseTone,
                                QStringLiteral("e.g. \"Confident but approachable.\""), 2));

    if (enabled) {
        column->addSpacing(6);
        column->addWidget(buildActions());
    }
    m_layout->addWidget(m_content);
}

QWidget* BrandKitEditor::textField(const QString& objectName, const QString& accessibleName,
                                   QString* value, const QString& hint, int lines)
{
    auto* field = new ElegantTextField;
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    if (lines > 1) {
        field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        field->setMinLines(1);
        field->setMaxLines(lines);
    }
    field->setHintText(hint);
    field->setText(*value);
    field->setEnabled(m_options.enabled);
    // The working copy outlives the field: the form holds a share of it.
    connect(field, &ElegantTextField::textEdited, this,
            [value](const QString& text) { *value = text; });
    return field;
}

QWidget* BrandKitEditor::labelledField(const QString& label, QWidget* field)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new StyledTextLabel(
        label, TextStyles::labelSmall, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    column->addWidget(field);
    return box;
}

QWidget* BrandKitEditor::buildUploadZone(Slot slot)
{
    const BrandKitEditorState& ed = *m_options.state;
    const BrandKitEditorParts::SlotInfo info = BrandKitEditorParts::infoOf(slot);
    const QString key = BrandKitEditorState::slotKey(slot);
    const bool enabled = m_options.enabled;
    const bool uploading = ed.isUploading(key);
    const std::optional<QString>& fileId = ed.fileId(slot);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new LineIconView(info.icon, 18,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    top->addWidget(new StyledTextLabel(info.label, TextStyles::labelStrong), 1);
    QPointer<BrandKitEditor> self(this);
    if (fileId && enabled) {
        auto* clear = new TopBarIconButton(AppIcons::close, QStringLiteral("Remove ") + info.label,
                                           this, [this, slot] {
                                               m_options.state->fileId(slot).reset();
                                               changed();
                                           });
        clear->setObjectName(QStringLiteral("slotClear_") + key);
        top->addWidget(clear);
    }
    column->addLayout(top);
    if (uploading) {
        // The upload reports no progress: the bar sweeps until the reply comes.
        auto* bar = new DownloadProgressBar(0.0);
        bar->setObjectName(QStringLiteral("slotProgress"));
        auto* sweep = new QTimer(bar);
        sweep->setInterval(120);
        connect(sweep, &QTimer::timeout, bar, [bar] {
            const double next = bar->fraction() + 0.1;
            bar->setFraction(next > 1.0 ? 0.0 : next);
        });
        sweep->start();
        column->addWidget(bar);
    } else {
        QString status;
        StyledTextLabel::ColorSource color = [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        };
        if (fileId) {
            status = QStringLiteral("Uploaded");
            color = [](const QWidget* w) { return AppTheme::successClr(w); };
        } else if (enabled) {
            status = QStringLiteral("Tap to upload  |  ") + info.hint;
        } else {
            status = info.hint;
        }
        auto* label = new StyledTextLabel(status, TextStyles::bodySmall, color);
        label->setObjectName(QStringLiteral("slotStatus"));
        column->addWidget(label);
    }
    auto* card = new ElegantCard(body);
    card->setObjectName(QStringLiteral("slot_") + key);
    card->setAccessibleName(info.label);
    card->setElevation(ElegantElevation::flat);
    card->setAccent(AppTheme::bdrMedium(this));
    if (enabled && !uploading && !fileId) {
        card->setOnTap([self, slot] {
            if (self) {
                self->pickSlot(slot);
            }
        });
    }
    return card;
}

void BrandKitEditor::pickSlot(Slot slot)
{
    const BrandKitEditorParts::SlotInfo info = BrandKitEditorParts::infoOf(slot);
    const QStringList paths =
        BrandKitEditorParts::pick(this, {QStringLiteral("Choose the ") + info.label.toLower(),
                                         BrandKitRules::slotExtensions(slot), false});
    if (paths.isEmpty() || !m_options.onSlotPicked) {
        return;
    }
    const QString name = QFileInfo(paths.first()).fileName();
    m_options.onSlotPicked(slot, paths.first(), name, BrandKitRules::guessMime(name));
}

void BrandKitEditor::pickFonts()
{
    const QStringList paths = BrandKitEditorParts::pick(
        this, {QStringLiteral("Choose font files"), BrandKitRules::fontExtensions(), true});
    if (paths.isEmpty() || !m_options.onFontsPicked) {
        return;
    }
    m_options.onFontsPicked(paths);
}

QWidget* BrandKitEditor::buildFontRows()
{
    const BrandKitEditorState& ed = *m_options.state;
    const bool enabled = m_options.enabled;
    QPointer<BrandKitEditor> self(this);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (int i = 0; i < ed.fontFileIds.size(); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("fontRow_%1").arg(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new LineIconView(
            AppIcons::fileText, 16, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
        const QString text = QStringLiteral("Font %1  (uploaded)").arg(i + 1);
        line->addWidget(new StyledTextLabel(text, TextStyles::bodyMedium), 1);
        if (enabled) {
            const QString id = ed.fontFileIds.at(i);
            auto* remove = new TopBarIconButton(
                AppIcons::close, QStringLiteral("Remove font %1").arg(i + 1), this, [this, i] {
                    QStringList& ids = m_options.state->fontFileIds;
                    if (i < ids.size()) {
                        ids.removeAt(i);
                    }
                    changed();
                });
            remove->setObjectName(QStringLiteral("fontRemove_%1").arg(i));
            line->addWidget(remove);
        }
        column->addWidget(row);
    }

    // The rights row: the checkbox, then "Add font files" (or a spinner while fonts upload).
    auto* rights = new QHBoxLayout;
    rights->setSpacing(10);
    auto* tick = new ElegantTickBox(ed.fontLicenseAttested);
    tick->setObjectName(QStringLiteral("fontAttest"));
    tick->setAccessibleName(
        QStringLiteral("I have the right to use these fonts in commercial documents."));
    tick->setEnabled(enabled);
    auto* rightsText = new StyledTextLabel(
        QStringLiteral("I have the right to use these fonts in commercial documents."),
        TextStyles::bodyMedium);
    rightsText->setWordWrap(true);
    if (enabled) {
        connect(tick, &ElegantTickBox::toggled, this, [self](bool ticked) {
            if (self) {
                self->m_options.state->fontLicenseAttested = ticked;
                self->changed();
            }
        });
    }
    rights->addWidget(tick, 0, Qt::AlignTop);
    rights->addWidget(rightsText, 1);
    if (enabled) {
        DecoratedTapSurface* line = BrandKitEditorParts::tapRow();
        line->setObjectName(QStringLiteral("fontAttestRow"));
        line->setAccessibleName(QStringLiteral("Font rights"));
        line->box()->addLayout(rights);
        line->setOnTap([self] {
            if (self) {
                BrandKitEditorState& state = *self->m_options.state;
                state.fontLicenseAttested = !state.fontLicenseAttested;
                self->changed();
            }
        });
        column->addWidget(line);
    } else {
        column->addLayout(rights);
    }

    if (ed.isUploading(BrandKitEditorState::kFontKey)) {
        auto* spinner = new IndeterminateSpinner(18, 2);
        spinner->setObjectName(QStringLiteral("fontSpinner"));
        spinner->setColorSource(BrandKitEditorParts::accentOf);
        column->addWidget(spinner, 0, Qt::AlignLeft);
    } else {
        const bool active = enabled && ed.fontLicenseAttested;
        auto* content = new QWidget;
        auto* contentRow = new QHBoxLayout(content);
        contentRow->setContentsMargins(0, 0, 0, 0);
        contentRow->setSpacing(6);
        const auto color = [active](const QWidget* w) {
            return active ? BrandKitEditorParts::accentOf(w) : AppTheme::txtTertiary(w);
        };
        contentRow->addWidget(new LineIconView(AppIcons::upload, 16, color));
        contentRow->addWidget(
            new StyledTextLabel(QStringLiteral("Add font files"), TextStyles::labelStrong, color));
        auto* add = new TextActionButton(content);
        add->setObjectName(QStringLiteral("addFonts"));
        add->setAccessibleName(QStringLiteral("Add font files"));
        if (active) {
            add->setOnPressed([self] {
                if (self) {
                    self->pickFonts();
                }
            });
        }
        auto* addRow = new QHBoxLayout;
        addRow->setSpacing(8);
        addRow->addWidget(add, 0, Qt::AlignVCenter);
        if (enabled && !ed.fontLicenseAttested) {
            auto* hint = new StyledTextLabel(
                QStringLiteral("Check the box above first"), TextStyles::bodySmall,
                [](const QWidget* w) { return AppTheme::txtTertiary(w); });
            hint->setObjectName(QStringLiteral("fontHint"));
            addRow->addWidget(hint, 0, Qt::AlignVCenter);
        }
        addRow->addStretch(1);
        column->addLayout(addRow);
    }
    return box;
}

QWidget* BrandKitEditor::buildDeckStylePicker()
{
    const BrandKitEditorState& ed = *m_options.state;
    const QString selected = ed.designLanguage.value_or(BrandKitEditorState::kDefaultDeckStyle);
    const bool enabled = m_options.enabled;
    QPointer<BrandKitEditor> self(this);
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("deckStylePicker"));
    auto* row = new QHBoxLayout(picker);
    // Room for the tiles' shadows.
    row->setContentsMargins(2, 2, 2, 8);
    row->setSpacing(14);
    for (const auto& [value, label] : deckStyles()) {
        const bool isSelected = value == selected;
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(new BrandKitEditorParts::DeckStyleSwatch(value));
        auto* caption =
            new StyledTextLabel(label, TextStyles::labelMedium.withWeight(isSelected ? 600 : 500),
                                isSelected ? StyledTextLabel::ColorSource([](const QWidget* w) {
                                    return AppTheme::txtPrimary(w);
                                })
                                           : StyledTextLabel::ColorSource([](const QWidget* w) {
                                                 return AppTheme::txtSecondary(w);
                                             }));
        caption->setAlignment(Qt::AlignHCenter);
        column->addWidget(caption);
        auto* tile = new ElegantCard(body);
        tile->setObjectName(QStringLiteral("deck_") + value);
        tile->setAccessibleName(label);
        tile->setElevation(isSelected ? ElegantElevation::lifted : ElegantElevation::standard);
        if (isSelected) {
            tile->setAccent(BrandKitEditorParts::accentOf(this));
        }
        if (enabled) {
            const QString chosen = value;
            tile->setOnTap([self, chosen] {
                if (!self) {
                    return;
                }
                BrandKitEditorState& state = *self->m_options.state;
                if (state.designLanguage.value_or(BrandKitEditorState::kDefaultDeckStyle) ==
                    chosen) {
                    return;
                }
                state.designLanguage = chosen;
                self->changed();
            });
        }
        row->addWidget(tile, 1);
    }
    if (!enabled) {
        auto* effect = new QGraphicsOpacityEffect(picker);
        effect->setOpacity(0.5);
        picker->setGraphicsEffect(effect);
    }
    return picker;
}

QWidget* BrandKitEditor::buildActions()
{
    const bool saving = m_options.state->saving;
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    auto* cancel = new TextActionButton(QStringLiteral("Cancel"), TextStyles::labelStrong,
                                        [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    cancel->setObjectName(QStringLiteral("kitCancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    auto* save = new PrimaryButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("kitSave"));
    save->setAccessibleName(QStringLiteral("Save"));
    if (saving) {
        // The spinner takes the label's place; the button keeps its width.
        save->setFixedWidth(save->sizeHint().width());
        save->setText(QString());
        auto* grid = new QGridLayout(save);
        grid->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new IndeterminateSpinner(16, 2);
        spinner->setObjectName(QStringLiteral("kitSaveSpinner"));
        spinner->setColorSource([](const QWidget* w) { return AppTheme::txtTertiary(w); });
        grid->addWidget(spinner, 0, 0, Qt::AlignCenter);
    } else {
        if (m_options.onCancel) {
            cancel->setOnPressed(m_options.onCancel);
        }
        if (m_options.onSave) {
            save->setOnPressed(m_options.onSave);
        }
    }
    row->addWidget(cancel);
    row->addWidget(save);
    return box;
}
