#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <iterator>
#include <memory>

namespace {

const QSize kControlStylesSize(980, 1320);

const std::pair<const LabelStyle*, const char*> kLabelVariants[] = {
    {&LabelStyles::primary, "primary"},
    {&LabelStyles::muted, "muted"},
    {&LabelStyles::tertiary, "tertiary"},
    {&LabelStyles::accent, "accent"},
    {&LabelStyles::danger, "danger"}};

// One variant of a style record drawn from its roles and metrics, read at paint time from the
// theme around it (as the controls that take the record do).
class StyleSample final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QWidget*, const KeldTokens&)>;
    StyleSample(double width, double height, Paint paint)
        : m_width(width)
        , m_height(height)
        , m_paint(std::move(paint))
    {
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, m_width), ZoomScope::pxi(this, m_height)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, this, AppTheme::tokens(this));
    }

private:
    double m_width;
    double m_height;
    Paint m_paint;
};

QRectF inset(const QWidget* w, double margin)
{
    const double m = ZoomScope::px(w, margin);
    return QRectF(w->rect()).adjusted(m, m, -m, -m);
}

void drawText(QPainter& p, const QWidget* w, const QRectF& box, const QColor& colour,
              const QString& text, Qt::Alignment align = Qt::AlignCenter)
{
    p.setFont(ZoomScope::font(w, AppTheme::labelMedium));
    p.setPen(colour);
    p.drawText(box, int(align) | Qt::TextSingleLine, text);
}

StyleSample* field(const TextFieldStyle& s, const QString& text, bool focused, bool error)
{
    return new StyleSample(
        260, 64, [&s, text, focused, error](QPainter& p, const QWidget* w, const KeldTokens& t) {
            QRectF box = inset(w, 8);
            box.setHeight(ZoomScope::px(w, s.height));
            const double radius = ZoomScope::px(w, s.radius);
            const ColorRole edge = error ? s.error : focused ? s.focusBorder : s.border;
            p.setPen(QPen(roleColor(t, edge), ZoomScope::px(w, s.borderWidth)));
            p.setBrush(roleColor(t, s.fill));
            p.drawRoundedRect(box, radius, radius);
            drawText(p, w, box.adjusted(ZoomScope::px(w, s.padding.left()), 0, 0, 0),
                     roleColor(t, text.isEmpty() ? s.placeholder : s.text),
                     text.isEmpty() ? QStringLiteral("Placeholder") : text,
                     Qt::AlignLeft | Qt::AlignVCenter);
        });
}

StyleSample* card(const CardStyle& s, const QString& title)
{
    return new StyleSample(
        260, 120, [&s, title](QPainter& p, const QWidget* w, const KeldTokens& t) {
            BoxDecoration d;
            d.fill = roleColor(t, s.fill);
            d.borderColor = roleColor(t, s.border);
            d.borderWidth = ZoomScope::px(w, s.borderWidth);
            d.radius = CornerRadii::all(ZoomScope::px(w, s.radius));
            d.shadows = AppTheme::visibleShadows(
                {{roleColor(t, s.shadow1), {0, ZoomScope::px(w, 1)}, ZoomScope::px(w, 4), 0},
                 {roleColor(t, s.shadow2), {0, ZoomScope::px(w, 4)}, ZoomScope::px(w, 16), 0},
                 {roleColor(t, s.shadow3), {0, ZoomScope::px(w, 10)}, ZoomScope::px(w, 32), 0}});
            const QRectF box = inset(w, 14);
            d.paint(p, box);
            drawText(p, w, box.adjusted(ZoomScope::px(w, s.padding.left()), 0, 0, 0), t.txtPrimary,
                     title, Qt::AlignLeft | Qt::AlignVCenter);
        });
}

StyleSample* chip(const ChipStyle& s, const QString& text)
{
    return new StyleSample(130, 44, [&s, text](QPainter& p, const QWidget* w, const KeldTokens& t) {
        QRectF box = inset(w, 8);
        box.setHeight(ZoomScope::px(w, s.height));
        const double radius = ZoomScope::px(w, s.radius);
        p.setPen(QPen(roleColor(t, s.border), ZoomScope::px(w, s.borderWidth)));
        p.setBrush(roleColor(t, s.fill));
        p.drawRoundedRect(box, radius, radius);
        drawText(p, w, box, roleColor(t, s.label), text);
    });
}

StyleSample* listRow(const ListRowStyle& s, bool selected, bool hovered)
{
    return new StyleSample(
        300, 64, [&s, selected, hovered](QPainter& p, const QWidget* w, const KeldTokens& t) {
            const QRectF box(0, 0, w->width(), ZoomScope::px(w, s.height));
            if (selected) {
                p.fillRect(box, roleColor(t, s.selectedFill));
            } else if (hovered) {
                p.fillRect(box, AppTheme::withOpacity(roleColor(t, s.wash), s.hoverWashOpacity));
            }
            const double left = ZoomScope::px(w, s.padding.left());
            drawText(p, w, QRectF(left, box.top(), box.width(), box.height() / 2 + 4),
                     roleColor(t, s.title), QStringLiteral("Follow up with the venue"),
                     Qt::AlignLeft | Qt::AlignBottom);
            drawText(p, w, QRectF(left, box.center().y() + 4, box.width(), box.height() / 2 - 4),
                     roleColor(t, s.detail), QStringLiteral("Tomorrow, 10:00"),
                     Qt::AlignLeft | Qt::AlignTop);
            p.fillRect(QRectF(0, box.bottom() - 1, box.width(), 1), roleColor(t, s.divider));
        });
}

StyleSample* toast(const ToastStyle& s, const QString& text)
{
    return new StyleSample(300, 64, [&s, text](QPainter& p, const QWidget* w, const KeldTokens& t) {
        BoxDecoration d{roleColor(t, s.fill), roleColor(t, s.border), 1,
                        CornerRadii::all(ZoomScope::px(w, s.radius)), AppTheme::shadowThemedMd(w)};
        const QRectF box = inset(w, 6);
        d.paint(p, box);
        const double mark = ZoomScope::px(w, 10);
        const double left = box.left() + ZoomScope::px(w, s.padding.left());
        p.setPen(Qt::NoPen);
        p.setBrush(roleColor(t, s.tone));
        p.drawEllipse(QRectF(left, box.center().y() - mark / 2, mark, mark));
        drawText(p, w, box.adjusted(left - box.left() + mark * 2, 0, 0, 0), roleColor(t, s.text),
                 text, Qt::AlignLeft | Qt::AlignVCenter);
    });
}

StyleSample* sheet(const SheetStyle& s, const QString& text)
{
    return new StyleSample(
        300, 150, [&s, text](QPainter& p, const QWidget* w, const KeldTokens& t) {
            p.fillRect(w->rect(), roleColor(t, s.scrim));
            const QRectF box = QRectF(w->rect()).adjusted(
                ZoomScope::px(w, 24), ZoomScope::px(w, 30), -ZoomScope::px(w, 24), 0);
            const auto scale = [w](double v) { return ZoomScope::px(w, v); };
            BoxDecoration d;
            d.fill = roleColor(t, s.fill);
            d.radius = {scale(s.radius.topLeft), scale(s.radius.topRight),
                        scale(s.radius.bottomRight), scale(s.radius.bottomLeft)};
            d.shadows = AppTheme::visibleShadows({{roleColor(t, s.shadow), {0, -4}, 16, 0}});
            d.paint(p, box);
            drawText(p, w, box, t.txtPrimary, text);
        });
}

StyleSample* label(const LabelStyle& s, const QString& text)
{
    return new StyleSample(150, 32, [&s, text](QPainter& p, const QWidget* w, const KeldTokens& t) {
        drawText(p, w, QRectF(w->rect()), roleColor(t, s.color), text,
                 Qt::AlignLeft | Qt::AlignVCenter);
    });
}

QLabel* heading(const QString& text)
{
    return Gallery::caption(text);
}

} // namespace

// Every control family in every variant of its style record, light and dark, at 100 and 150 %.
class TestGalleryControlStyles final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void families_data() { Gallery::addLookRows(true); }

    void families()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        AppFonts::ensureLoaded();
        auto root = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(root.get(), dark, zoom);
        auto* grid = new QGridLayout(root.get());
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(10);
        int row = 0;
        const auto line = [&](const QString& name, const QList<QWidget*>& samples) {
            grid->addWidget(heading(name), row++, 0, 1, 4);
            int column = 0;
            for (QWidget* sample : samples) {
                grid->addWidget(sample, row, column++, Qt::AlignLeft | Qt::AlignVCenter);
            }
            ++row;
        };

        QList<QWidget*> buttons;
        const QList<std::pair<const ButtonStyle*, QString>> variants{
            {&ButtonStyles::primary, QStringLiteral("Primary")},
            {&ButtonStyles::topBar, QStringLiteral("Top bar")},
            {&ButtonStyles::quiet, QStringLiteral("Quiet")},
            {&ButtonStyles::danger, QStringLiteral("Danger")}};
        for (const auto& [style, name] : variants) {
            buttons.append(new PrimaryButton(*style, name, [] {}));
        }
        line(QStringLiteral("Buttons: primary, top bar, quiet, danger"), buttons);
        auto* disabled = new PrimaryButton(ButtonStyles::primary, QStringLiteral("Disabled"), {});
        line(QStringLiteral("Buttons: disabled"), {disabled});
        line(QStringLiteral("Text fields: empty, filled, focused"),
             {field(TextFieldStyles::standard, {}, false, false),
              field(TextFieldStyles::standard, QStringLiteral("ana@example.com"), false, false),
              field(TextFieldStyles::standard, QStringLiteral("ana@"), true, false)});
        line(QStringLiteral("Text fields: error"),
             {field(TextFieldStyles::standard, QStringLiteral("ana@"), false, true)});
        line(QStringLiteral("Cards: clean, approval"),
             {card(CardStyles::clean, QStringLiteral("Tasks this week")),
              card(CardStyles::approval, QStringLiteral("Post the launch update?"))});
        line(QStringLiteral("Chips and pills: neutral, selected, accent"),
             {chip(ChipStyles::neutral, QStringLiteral("All")),
              chip(ChipStyles::selected, QStringLiteral("Mine")),
              chip(ChipStyles::accent, QStringLiteral("Draft"))});
        line(QStringLiteral("List rows: plain, hovered, selected"),
             {listRow(ListRowStyles::standard, false, false),
              listRow(ListRowStyles::standard, false, true),
              listRow(ListRowStyles::standard, true, false)});
        line(QStringLiteral("Toasts: success, error"),
             {toast(ToastStyles::success, QStringLiteral("Saved")),
              toast(ToastStyles::error, QStringLiteral("Could not save"))});
        line(QStringLiteral("Toasts: info, warning"),
             {toast(ToastStyles::info, QStringLiteral("Synced")),
              toast(ToastStyles::warning, QStringLiteral("Offline"))});
        line(QStringLiteral("Sheets and dialogs: bottom sheet, dialog"),
             {sheet(SheetStyles::bottomSheet, QStringLiteral("Bottom sheet")),
              sheet(SheetStyles::dialog, QStringLiteral("Dialog"))});
        line(QStringLiteral("Labels: primary, muted, tertiary, accent, danger"),
             {label(LabelStyles::primary, QStringLiteral("Primary")),
              label(LabelStyles::muted, QStringLiteral("Muted")),
              label(LabelStyles::tertiary, QStringLiteral("Tertiary")),
              label(LabelStyles::accent, QStringLiteral("Accent"))});
        line(QStringLiteral("Labels: danger"),
             {label(LabelStyles::danger, QStringLiteral("Danger"))});
        grid->setRowStretch(row, 1);

        const QSize size(int(kControlStylesSize.width() * zoom),
                         int(kControlStylesSize.height() * zoom));
        root->resize(size);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));

        // The variants keep their metrics at every zoom, and the top bar's are its own.
        auto* primary = static_cast<PrimaryButton*>(buttons.at(0));
        auto* topBar = static_cast<PrimaryButton*>(buttons.at(1));
        QCOMPARE(primary->height(), qRound(ButtonStyles::primary.height * zoom));
        QCOMPARE(topBar->height(), qRound(ButtonStyles::topBar.height * zoom));
        QCOMPARE(topBar->padding(), ButtonStyles::topBar.padding);
        QCOMPARE(primary->contentColor(), AppTheme::tokens(primary).onMedia);
        QCOMPARE(static_cast<PrimaryButton*>(buttons.at(2))->contentColor(),
                 AppTheme::txtPrimary(primary));
        QVERIFY(!disabled->isEnabled());

        const QString file = Gallery::save(
            root.get(), QStringLiteral("control_styles_") + Gallery::tag(dark, zoom), size);
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // A label written in a record's colour role reads it from the theme around it at paint time,
    // so it follows a change of theme; a colour source set later replaces the record.
    void labelsReadTheirRecord_data()
    {
        QTest::addColumn<int>("variant");
        for (int i = 0; i < int(std::size(kLabelVariants)); ++i) {
            QTest::newRow(kLabelVariants[i].second) << i;
        }
    }

    void labelsReadTheirRecord()
    {
        QFETCH(int, variant);
        const LabelStyle& style = *kLabelVariants[variant].first;
        QWidget root;
        auto* label =
            new StyledTextLabel(QStringLiteral("Text"), TextStyles::bodyMedium, style, &root);
        QList<QColor> seen;
        for (const bool dark : {false, true, false}) {
            Gallery::applyLook(&root, dark, 1.0);
            QCOMPARE(label->textColor(), roleColor(AppTheme::tokens(label), style.color));
            seen.append(label->textColor());
        }
        QCOMPARE(seen.at(2), seen.at(0));
        label->setColorSource([](const QWidget*) { return QColor(Qt::magenta); });
        QCOMPARE(label->textColor(), QColor(Qt::magenta));
        label->setLabelStyle(style);
        QCOMPARE(label->textColor(), roleColor(AppTheme::tokens(label), style.color));
    }

    // The clean card reads its record in either theme; set colours replace the record's.
    void cleanCardReadsItsRecord()
    {
        QWidget root;
        auto* card = new CleanContainer(nullptr, &root);
        for (const bool dark : {false, true}) {
            Gallery::applyLook(&root, dark, 1.0);
            const KeldTokens& tokens = AppTheme::tokens(card);
            const BoxDecoration d = card->decoration();
            QCOMPARE(d.fill, roleColor(tokens, CardStyles::clean.fill));
            QCOMPARE(d.borderColor, roleColor(tokens, CardStyles::clean.border));
            QCOMPARE(d.borderWidth, CardStyles::clean.borderWidth);
            QCOMPARE(d.shadows.isEmpty(),
                     roleColor(tokens, CardStyles::clean.shadow1).alpha() == 0 &&
                         roleColor(tokens, CardStyles::clean.shadow2).alpha() == 0 &&
                         roleColor(tokens, CardStyles::clean.shadow3).alpha() == 0);
        }
        card->setBackgroundColor(QColor(Qt::cyan));
        QCOMPARE(card->decoration().fill, QColor(Qt::cyan));
    }
};

KELD_TEST(TestGalleryControlStyles);
#include "tst_gallery_control_styles.moc"
