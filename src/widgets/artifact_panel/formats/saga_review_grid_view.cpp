#include "widgets/artifact_panel/formats/saga_review_grid_view.h"

#include "models/cancel_broadcast_event_v1.h"
#include "models/release_broadcast_event_v1.h"
#include "state/artifact_panel/saga_review_grid_artifact.h"
#include "state/chat/chat_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/remote_image_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

SagaReviewGridView::ChatLookup& sagaGridChatLookup()
{
    static SagaReviewGridView::ChatLookup lookup;
    return lookup;
}

QColor sagaGridAccent(const QWidget* context)
{
    return AppTheme::tokens(context).accent;
}

bool sagaGridTerminal(const QString& status)
{
    return status == QLatin1String("COMPLETED") || status == QLatin1String("ABANDONED");
}

QString sagaGridJsonText(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key)) {
        return {};
    }
    return SagaReviewGridView::variableText(object.at(key));
}

StyledTextLabel* sagaGridLabel(const QString& text, const TextStyle& style,
                               StyledTextLabel::ColorSource colour, bool wrap = true)
{
    auto* label = new StyledTextLabel(text, style, std::move(colour));
    label->setWordWrap(wrap);
    label->setAccessibleName(text);
    return label;
}

TextActionButton* sagaGridTextButton(const QString& text, std::function<void()> onPressed)
{
    auto* button = new TextActionButton(
        text, TextStyles::labelStrong, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        std::move(onPressed));
    button->setPadding({8, 6, 8, 6});
    button->setText(text);
    button->setAccessibleName(text);
    return button;
}

// An icon of the icon font in a colour read at paint time.
class SagaGridIcon final : public QWidget {
public:
    SagaGridIcon(AppIcon icon, double size, std::function<QColor(const QWidget*)> colour,
                 QWidget* parent = nullptr)
        : QWidget(parent)
        , m_icon(icon)
        , m_size(size)
        , m_colour(std::move(colour))
    {
        setFixedSize(int(size), int(size));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
                [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, AppIcons::pixmap(m_icon, m_size, m_colour(this), devicePixelRatioF()));
    }

private:
    AppIcon m_icon;
    double m_size;
    std::function<QColor(const QWidget*)> m_colour;
};

// A block of faint placeholder tint.
class SagaGridBlock final : public QWidget {
public:
    SagaGridBlock(int height, int maxWidth = QWIDGETSIZE_MAX)
    {
        setFixedHeight(height);
        setMaximumWidth(maxWidth);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        p.fillPath(path, AppTheme::subtleOverlay(this, 0.05));
    }
};

// The choice box of a row: accent with a check while chosen, an outline otherwise; drawn
// faint and inert on a row that is not ready. Space or Enter toggles it from the keyboard.
class SagaGridCheckbox final : public InkTapSurface {
public:
    explicit SagaGridCheckbox(QWidget* parent = nullptr)
        : InkTapSurface(parent)
    {
        setObjectName(QStringLiteral("sagaRowCheckbox"));
        setFixedSize(28, 28);
        setRadius(CornerRadii::all(6));
        QObject::connect(&m_move, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) {
                             m_shown = value.toDouble();
                             update();
                         });
    }

    // A change of the tick moves over 120 ms; the first state and a change of enabled land at
    // once.
    void setState(bool enabled, bool checked, std::function<void()> onToggle)
    {
        const bool moves = m_stated && enabled == m_enabled && checked != m_checked;
        m_stated = true;
        m_enabled = enabled;
        m_checked = checked;
        setOnTap(enabled ? std::move(onToggle) : std::function<void()>());
        setEnabled(enabled);
        const double target = checked ? 1.0 : 0.0;
        if (moves) {
            Motion::run(&m_move, m_shown, target, kMoveMs, QEasingCurve::Linear);
        } else {
            m_move.stop();
            m_shown = target;
        }
        update();
    }
    [[nodiscard]] bool isChecked() const { return m_checked; }
    // How far the box shows the tick now, 0 (empty) to 1 (filled).
    [[nodiscard]] double tickShown() const { return m_shown; }

protected:
    void paintBackground(QPainter& p, const QPainterPath&) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
        QPainterPath path;
        path.addRoundedRect(box, 4, 4);
        const double filled = m_enabled ? m_shown : 0.0;
        if (filled < 1) {
            QColor border = AppTheme::txtSecondary(this);
            border.setAlphaF((m_enabled ? 0.5 : 0.2) * (1 - filled));
            p.setPen(QPen(border, 1.5));
            p.drawPath(path);
        }
        if (filled > 0) {
            p.setOpacity(filled);
            p.fillPath(path, sagaGridAccent(this));
            p.drawPixmap(box.topLeft().toPoint(),
                         AppIcons::pixmap(AppIcons::check, box.width(), AppTheme::bgCard(this),
                                          devicePixelRatioF()));
            p.setOpacity(1);
        }
    }

private:
    static constexpr int kMoveMs = 120;
    bool m_stated = false;
    bool m_enabled = false;
    bool m_checked = false;
    double m_shown = 0;
    QVariantAnimation m_move;
};

QWidget* sagaGridRow(std::initializer_list<QWidget*> widgets, int spacing = 8)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        if (widget) {
            layout->addWidget(widget);
        } else {
            layout->addStretch(1);
        }
    }
    return row;
}

// The script of a section with its template variables in the accent colour.
QString sagaGridScriptHtml(const QString& script, const QColor& accent)
{
    static const QRegularExpression kVariable(QStringLiteral(R"(\{\{\s*[A-Za-z0-9_.]+\s*\}\})"));
    QString html;
    qsizetype at = 0;
    auto it = kVariable.globalMatch(script);
    while (it.hasNext()) {
        const auto match = it.next();
        html += script.mid(at, match.capturedStart() - at).toHtmlEscaped();
        html += QStringLiteral("<span style=\"color:%1;font-weight:600\">%2</span>")
                    .arg(accent.name(), match.captured().toHtmlEscaped());
        at = match.capturedEnd();
    }
    html += script.mid(at).toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// The script of a section with its template variables in the accent colour; the colours are
// read when it paints, so a change of theme reaches it however the theme was set.
class SagaGridScriptLabel final : public QLabel {
public:
    explicit SagaGridScriptLabel(QString script)
        : m_script(std::move(script))
    {
        setObjectName(QStringLiteral("sagaSectionScript"));
        setWordWrap(true);
        setTextFormat(Qt::RichText);
        setFont(TextStyles::bodySmall.font());
        setAccessibleName(m_script);
        restyle();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (AppTheme::txtPrimary(this) != m_colour) {
            restyle();
        }
        QLabel::paintEvent(event);
    }

private:
    void restyle()
    {
        m_colour = AppTheme::txtPrimary(this);
        setText(sagaGridScriptHtml(m_script, sagaGridAccent(this)));
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, m_colour);
        setPalette(colours);
    }

    QString m_script;
    QColor m_colour;
};

// What a section will say or do: the first present of its script, flow and brief.
QWidget* sagaGridBrief(const SagaReviewHeader& header)
{
    if (header.isEmpty()) {
        return nullptr;
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (header.script) {
        auto* label = new SagaGridScriptLabel(*header.script);
        layout->addWidget(label);
    } else if (header.flow) {
        const Json& flow = header.flow->json();
        const auto prompts = flow.find("prompts");
        if (prompts != flow.end() && prompts->is_array()) {
            for (const Json& prompt : *prompts) {
                if (!prompt.is_object()) {
                    continue;
                }
                QString text = sagaGridJsonText(prompt, "text");
                if (!prompt.contains("text")) {
                    text = sagaGridJsonText(prompt, "prompt");
                }
                layout->addWidget(new ElegantBulletRow(text));
            }
        } else {
            for (auto entry = flow.begin(); entry != flow.end(); ++entry) {
                const QString line = QString::fromStdString(entry.key()) + QStringLiteral(": ") +
                                     SagaReviewGridView::variableText(entry.value());
                layout->addWidget(sagaGridLabel(line, TextStyles::bodySmall, [](const QWidget* w) {
                    return AppTheme::txtSecondary(w);
                }));
            }
        }
    } else {
        const Json& brief = header.brief->json();
        const auto part = [layout](const QString& title) {
            layout->addWidget(new ElegantSectionLabel(title));
        };
        const auto text = [layout](const QString& value) {
            layout->addWidget(sagaGridLabel(value, TextStyles::bodySmall, [](const QWidget* w) {
                return AppTheme::txtPrimary(w);
            }));
        };
        if (brief.contains("persona") && !brief.at("persona").is_null()) {
            part(QStringLiteral("How Quobel will sound"));
            text(sagaGridJsonText(brief, "persona"));
        }
        if (brief.contains("goal") && !brief.at("goal").is_null()) {
            part(QStringLiteral("What this call is for"));
            text(sagaGridJsonText(brief, "goal"));
        }
        const auto guardrails = brief.find("guardrails");
        if (guardrails != brief.end() && guardrails->is_array() && !guardrails->empty()) {
            part(QStringLiteral("Boundaries"));
            for (const Json& rule : *guardrails) {
                layout->addWidget(new ElegantBulletRow(SagaReviewGridView::variableText(rule)));
            }
        }
    }
    auto* card = new ElegantCard(column);
    card->setObjectName(QStringLiteral("sagaSectionBrief"));
    return card;
}

// One generated item: the choice box, who it goes to with its subtitle, flags and result, the
// status chip and the chevron; expanded, its text, variable fields, media and result.
class SagaGridRowTile final : public QWidget {
public:
    SagaGridRowTile(SagaReviewGridView* view, const SagaReviewRow& row)
        : m_view(view)
        , m_row(row)
    {
        setObjectName(QStringLiteral("sagaReviewRow"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_body = new QWidget(this);
        column->addWidget(m_body);
        rebuild();
    }

    [[nodiscard]] const QString& postId() const { return m_row.postId; }

    // Keeps the controls when the row is equal; otherwise builds them from the new values.
    void setRow(const SagaReviewRow& row, bool selected, bool tinted)
    {
        if (!(row == m_row)) {
            m_row = row;
            rebuild();
        }
        setChosen(selected);
        if (tinted != m_tinted) {
            m_tinted = tinted;
            update();
        }
    }

    void setSaving(bool saving)
    {
        m_saving = saving;
        syncButtons();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_tinted) {
            return;
        }
        QPainter p(this);
        QColor tint = sagaGridAccent(this);
        tint.setAlphaF(0.04);
        p.fillRect(rect(), tint);
    }

private:
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        const QString id = m_row.postId;
        QPointer<SagaReviewGridView> view(m_view);
        m_checkbox->setState(m_row.isReady(), chosen, [view, id] {
            if (view) {
                view->artifact()->toggleSelected(id);
            }
        });
    }

    void rebuild()
    {
        m_view->noteRowBuilt();
        delete m_body;
        m_body = new QWidget(this);
        static_cast<QVBoxLayout*>(layout())->addWidget(m_body);
        m_fields.clear();
        m_hold = nullptr;
        m_save = nullptr;
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(4);

        const QString who = m_row.target.handle.value_or(m_row.target.name);
        m_checkbox = new SagaGridCheckbox;
        m_checkbox->setAccessibleName(QStringLiteral("Choose ") + who);
        setChosen(m_chosen);

        auto* text = new QWidget;
        auto* textColumn = new QVBoxLayout(text);
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(2);
        auto* name = sagaGridLabel(
            who, TextStyles::labelEmphasis,
            [](const QWidget* w) { return AppTheme::txtPrimary(w); }, false);
        name->setObjectName(QStringLiteral("sagaRowName"));
        if (m_row.target.phone) {
            auto* phone = sagaGridLabel(
                *m_row.target.phone, TextStyles::labelMedium,
                [](const QWidget* w) { return AppTheme::txtTertiary(w); }, false);
            textColumn->addWidget(sagaGridRow({name, phone, nullptr}));
        } else {
            textColumn->addWidget(name);
        }
        const QString sub = SagaReviewGridView::subtitle(m_row);
        if (!sub.isEmpty()) {
            auto* subtitle = sagaGridLabel(sub, TextStyles::rowSubtitle, [](const QWidget* w) {
                return AppTheme::txtSecondary(w);
            });
            subtitle->setObjectName(QStringLiteral("sagaRowSubtitle"));
            subtitle->setMaxLines(2);
            textColumn->addWidget(subtitle);
        }
        for (const SagaReviewFlag& flag : m_row.flags) {
            auto* message =
                sagaGridLabel(flag.message, TextStyles::rowSubtitle,
                              [](const QWidget* w) { return AppTheme::tokens(w).toneCritical; });
            message->setObjectName(QStringLiteral("sagaRowFlag"));
            textColumn->addWidget(message);
        }
        if (m_row.result) {
            auto* icon = new SagaGridIcon(AppIcons::check, 14,
                                          [](const QWidget* w) { return AppTheme::successClr(w); });
            auto* outcome = sagaGridLabel(
                SagaReviewGridView::resultSummary(*m_row.result), TextStyles::captionEmphasis,
                [](const QWidget* w) { return AppTheme::successClr(w); }, false);
            outcome->setObjectName(QStringLiteral("sagaRowResult"));
            textColumn->addWidget(sagaGridRow({icon, outcome, nullptr}, 4));
        }

        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(m_checkbox, 0, Qt::AlignTop);
        line->addWidget(text, 1);
        const QString status = SagaReviewGridView::statusLabel(m_row.status);
        if (!status.isEmpty()) {
            auto* chip = new ElegantToneChip(status, SagaReviewGridView::statusTone(m_row.status));
            chip->setObjectName(QStringLiteral("sagaRowStatus"));
            chip->setAccessibleName(status);
            line->addWidget(chip, 0, Qt::AlignTop);
        }
        auto* chevron = new TextActionButton(
            new SagaGridIcon(m_expanded ? AppIcons::chevronUp : AppIcons::chevronDown, 16,
                             [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
            [this] {
                m_expanded = !m_expanded;
                QTimer::singleShot(0, this, [this] { rebuild(); });
            });
        chevron->setObjectName(QStringLiteral("sagaRowExpand"));
        chevron->setPadding({4, 4, 4, 4});
        chevron->setAccessibleName(m_expanded ? QStringLiteral("Hide details of ") + who
                                              : QStringLiteral("Show details of ") + who);
        line->addWidget(chevron, 0, Qt::AlignTop);
        column->addLayout(line);
        if (m_expanded) {
            column->addWidget(buildDetail());
        }
    }

    QWidget* buildDetail()
    {
        auto* detail = new QWidget;
        detail->setObjectName(QStringLiteral("sagaRowDetail"));
        auto* column = new QVBoxLayout(detail);
        column->setContentsMargins(36, 8, 0, 4);
        column->setSpacing(8);
        const QString body = sagaGridJsonText(m_row.content.json(), "text");
        if (!body.isEmpty()) {
            column->addWidget(sagaGridLabel(body, TextStyles::bodySmall, [](const QWidget* w) {
                return AppTheme::txtPrimary(w);
            }));
        }
        const Json& variables = m_row.variables.json();
        const bool ready = m_row.isReady();
        if (!variables.empty()) {
            for (auto entry = variables.begin(); entry != variables.end(); ++entry) {
                const QString key = QString::fromStdString(entry.key());
                auto* field = new ElegantTextField;
                field->setObjectName(QStringLiteral("sagaRowVariable"));
                field->setLabelText(key);
                field->setText(SagaReviewGridView::variableText(entry.value()));
                field->setMaxLines(1);
                field->setEnabled(ready);
                field->setAccessibleName(key);
                if (field->editor()) {
                    field->editor()->setAccessibleName(key);
                }
                m_fields.append({key, field});
                column->addWidget(field);
            }
            if (ready) {
                const QString id = m_row.postId;
                QPointer<SagaReviewGridView> view(m_view);
                m_hold = sagaGridTextButton(QStringLiteral("Hold this one"), {});
                m_holdAction = [view, id] {
                    if (view) {
                        view->runSkip(id);
                    }
                };
                m_save = sagaGridTextButton(QStringLiteral("Save changes"), {});
                m_saveAction = [this, view, id] {
                    if (!view) {
                        return;
                    }
                    SagaReviewVariables values;
                    for (const auto& [name, field] : std::as_const(m_fields)) {
                        values.append({name, field->text()});
                    }
                    view->runSave(this, id, values);
                };
                column->addWidget(sagaGridRow({nullptr, m_hold, m_save}));
                syncButtons();
            }
        }
        if (!m_row.media.isEmpty()) {
            column->addWidget(buildMedia());
        }
        if (m_row.result) {
            const Json& result = m_row.result->json();
            column->addWidget(new ElegantSectionLabel(QStringLiteral("What happened")));
            const QString transcript = sagaGridJsonText(result, "transcript");
            if (!transcript.isEmpty()) {
                auto* label =
                    sagaGridLabel(transcript, TextStyles::rowSubtitle,
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); });
                label->setMaxLines(4);
                column->addWidget(label);
            }
            if (result.contains("audioUrl") && !result.at("audioUrl").is_null()) {
                auto* icon = new SagaGridIcon(
                    AppIcons::mic, 14, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
                column->addWidget(sagaGridRow(
                    {icon,
                     sagaGridLabel(
                         QStringLiteral("Recording available"), TextStyles::note,
                         [](const QWidget* w) { return AppTheme::txtSecondary(w); }, false),
                     nullptr},
                    4));
            }
        }
        return detail;
    }

    QWidget* buildMedia()
    {
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        for (const SagaReviewMediaItem& item : std::as_const(m_row.media)) {
            const QString type = item.typeLower();
            auto* box = new QWidget;
            box->setFixedSize(64, type == u"document" && item.name ? 80 : 64);
            auto* boxColumn = new QVBoxLayout(box);
            boxColumn->setContentsMargins(0, 0, 0, 0);
            boxColumn->setSpacing(2);
            const std::optional<QString> picture = item.thumbnailUrl ? item.thumbnailUrl : item.url;
            if ((type == u"image" || type == u"gif") && picture) {
                auto* image = new RemoteImageView(*picture, 4, true, false);
                image->setFixedSize(64, 64);
                image->setAccessibleName(item.name.value_or(QStringLiteral("Picture")));
                boxColumn->addWidget(image);
            } else {
                const AppIcon icon = type == u"document" ? AppIcons::fileText
                                     : type == u"video"  ? AppIcons::playCircle
                                                         : AppIcons::file;
                auto* tile = new SagaGridBlock(64, 64);
                auto* tileLayout = new QVBoxLayout(tile);
                tileLayout->setAlignment(Qt::AlignCenter);
                tileLayout->addWidget(new SagaGridIcon(
                    icon, 22, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
                tile->setAccessibleName(item.name.value_or(item.type));
                boxColumn->addWidget(tile);
                if (type == u"document" && item.name) {
                    boxColumn->addWidget(sagaGridLabel(
                        *item.name, TextStyles::chipTag,
                        [](const QWidget* w) { return AppTheme::txtSecondary(w); }, false));
                }
            }
            row->addWidget(box, 0, Qt::AlignTop);
        }
        row->addStretch(1);
        return strip;
    }

    void syncButtons()
    {
        if (!m_hold || !m_save) {
            return;
        }
        m_hold->setOnPressed(m_saving ? std::function<void()>() : m_holdAction);
        m_save->setOnPressed(m_saving ? std::function<void()>() : m_saveAction);
        const QString label =
            m_saving ? QStringLiteral("Saving\u2026") : QStringLiteral("Save changes");
        if (auto* text = m_save->findChild<StyledTextLabel*>()) {
            text->setText(label);
        }
        m_save->setText(label);
        m_save->setAccessibleName(label);
    }

    SagaReviewGridView* m_view;
    SagaReviewRow m_row;
    QWidget* m_body = nullptr;
    SagaGridCheckbox* m_checkbox = nullptr;
    QList<std::pair<QString, ElegantTextField*>> m_fields;
    TextActionButton* m_hold = nullptr;
    TextActionButton* m_save = nullptr;
    std::function<void()> m_holdAction;
    std::function<void()> m_saveAction;
    bool m_expanded = false;
    bool m_saving = false;
    bool m_chosen = false;
    bool m_tinted = false;
};

// The banner of a section with many ready rows: send a first few and hold the rest.
class SagaGridBanner final : public ElegantCard {
public:
    explicit SagaGridBanner(SagaReviewGridView* view)
        : m_view(view)
    {
        setObjectName(QStringLiteral("sagaCanaryBanner"));
        QColor accent = sagaGridAccent(this);
        accent.setAlphaF(0.25);
        setAccent(accent);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new SagaGridIcon(AppIcons::megaphone, 18,
                                        [](const QWidget* w) { return sagaGridAccent(w); }),
                       0, Qt::AlignTop);
        m_text = sagaGridLabel({}, TextStyles::bodySmall,
                               [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        row->addWidget(m_text, 1);
        setChild(content);
        m_button = sagaGridTextButton({}, {});
        m_button->setObjectName(QStringLiteral("sagaCanarySend"));
        bodyLayout()->addWidget(m_button, 0, Qt::AlignRight);
    }

    void setBatch(int count, const QString& noun)
    {
        m_count = count;
        m_noun = noun;
        m_text->setText(QStringLiteral("That's a big batch. Send ") + QString::number(count) +
                        QStringLiteral(" first and hold the rest until you've checked how they "
                                       "land."));
        const QString label = QStringLiteral("Send ") + QString::number(count) + u' ' + noun +
                              (count == 1 ? QString() : QStringLiteral("s")) +
                              QStringLiteral(" first");
        if (auto* text = m_button->findChild<StyledTextLabel*>()) {
            text->setText(label);
        }
        m_button->setText(label);
        m_button->setAccessibleName(label);
        syncButton();
    }
    void setSending(bool sending)
    {
        m_sending = sending;
        syncButton();
    }

private:
    void syncButton()
    {
        QPointer<SagaReviewGridView> view(m_view);
        m_button->setOnPressed(m_sending ? std::function<void()>() : [this, view] {
            if (view) {
                view->runCanary(this, m_count, m_noun);
            }
        });
    }

    SagaReviewGridView* m_view;
    StyledTextLabel* m_text;
    TextActionButton* m_button;
    int m_count = SagaReviewGridView::kCanaryCount;
    QString m_noun;
    bool m_sending = false;
};

// One channel's items: the header line, the brief, the banner and the rows.
class SagaGridSection final : public QWidget {
public:
    explicit SagaGridSection(SagaReviewGridView* view)
        : m_view(view)
    {
        setObjectName(QStringLiteral("sagaSection"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        m_label = sagaGridLabel(
            {}, TextStyles::sectionLabel,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); }, false);
        m_label->setObjectName(QStringLiteral("sagaSectionLabel"));
        m_chip = new ElegantToneChip({});
        m_chip->setObjectName(QStringLiteral("sagaSectionCount"));
        column->addWidget(sagaGridRow({m_label, m_chip, nullptr}));
        m_briefSlot = new QVBoxLayout;
        m_briefSlot->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_briefSlot);
        m_banner = new SagaGridBanner(view);
        column->addWidget(m_banner);
        m_rowsBox = new RowsBox;
        m_rows = new QVBoxLayout(m_rowsBox);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(0);
        column->addWidget(m_rowsBox);
    }

    void setSection(const SagaReviewSection& section, const QStringList& selected)
    {
        const QString label = SagaReviewGridView::channelLabel(section.channel);
        m_label->setText(label);
        m_label->setAccessibleName(label);
        const QString count = QString::number(section.rows.size());
        m_chip->setLabel(count);
        m_chip->setAccessibleName(count + u' ' + label);
        m_chip->setTone(section.flaggedCount() > 0 ? ElegantTone::warning : ElegantTone::neutral);
        if (!m_briefBuilt || !(section.header == m_header)) {
            m_briefBuilt = true;
            m_header = section.header;
            delete m_brief;
            m_brief = sagaGridBrief(section.header);
            if (m_brief) {
                m_briefSlot->addWidget(m_brief);
            }
        }
        int ready = 0;
        for (const SagaReviewRow& row : section.rows) {
            ready += row.isReady() ? 1 : 0;
        }
        m_banner->setVisible(ready > SagaReviewGridView::kBannerThreshold);
        if (ready > SagaReviewGridView::kBannerThreshold) {
            const QString noun = section.channel.compare(u"voice", Qt::CaseInsensitive) == 0
                                     ? QStringLiteral("call")
                                     : QStringLiteral("item");
            m_banner->setBatch(std::min(ready, SagaReviewGridView::kCanaryCount), noun);
        }
        syncRows(section.rows, selected);
    }

private:
    class RowsBox final : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 6, 6);
            p.fillPath(path, AppTheme::bgCard(this));
        }
    };

    void syncRows(const QList<SagaReviewRow>& rows, const QStringList& selected)
    {
        QHash<QString, SagaGridRowTile*> old;
        for (SagaGridRowTile* tile : std::as_const(m_tiles)) {
            old.insert(tile->postId(), tile);
        }
        QList<SagaGridRowTile*> tiles;
        for (int i = 0; i < rows.size(); ++i) {
            const SagaReviewRow& row = rows[i];
            SagaGridRowTile* tile = old.take(row.postId);
            if (!tile) {
                tile = new SagaGridRowTile(m_view, row);
            }
            tile->setRow(row, selected.contains(row.postId), i % 2 == 1);
            tiles.append(tile);
        }
        qDeleteAll(old);
        if (tiles != m_tiles) {
            for (SagaGridRowTile* tile : std::as_const(tiles)) {
                m_rows->removeWidget(tile);
            }
            for (SagaGridRowTile* tile : std::as_const(tiles)) {
                m_rows->addWidget(tile);
            }
            m_tiles = tiles;
        }
    }

    SagaReviewGridView* m_view;
    StyledTextLabel* m_label;
    ElegantToneChip* m_chip;
    QVBoxLayout* m_briefSlot;
    QWidget* m_brief = nullptr;
    SagaReviewHeader m_header;
    bool m_briefBuilt = false;
    SagaGridBanner* m_banner;
    QWidget* m_rowsBox;
    QVBoxLayout* m_rows;
    QList<SagaGridRowTile*> m_tiles;
};

QString sagaGridProgress(const SagaReviewSaga& saga)
{
    if (saga.releasedCount < 1) {
        return QStringLiteral("Nothing sent yet");
    }
    return QString::number(saga.releasedCount) + QStringLiteral(" of ") +
           QString::number(saga.totalPosts) + QStringLiteral(" sent");
}

} // namespace

// --- texts -------------------------------------------------------------------------------------

void SagaReviewGridView::setChatLookup(ChatLookup lookup)
{
    sagaGridChatLookup() = std::move(lookup);
}

QString SagaReviewGridView::summaryLine(qint64 totalPosts, int flagged)
{
    QString text = QString::number(totalPosts) + u' ' +
                   (totalPosts == 1 ? QStringLiteral("item") : QStringLiteral("items"));
    if (flagged == 0) {
        return text + QStringLiteral(" ready to send");
    }
    return text + QStringLiteral(" \u2014 ") + QString::number(flagged) + u' ' +
           (flagged == 1 ? QStringLiteral("needs") : QStringLiteral("need")) +
           QStringLiteral(" a fix before ") +
           (flagged == 1 ? QStringLiteral("it") : QStringLiteral("they")) +
           QStringLiteral(" can go out");
}

QString SagaReviewGridView::channelLabel(const QString& channel)
{
    const QString name = channel.toLower();
    static const QList<std::pair<QString, QString>> kLabels = {
        {QStringLiteral("voice"), QStringLiteral("Calls")},
        {QStringLiteral("twitter"), QStringLiteral("Posts on X")},
        {QStringLiteral("x"), QStringLiteral("Posts on X")},
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp messages")},
        {QStringLiteral("email"), QStringLiteral("Emails")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn posts")},
        {QStringLiteral("instagram"), QStringLiteral("Instagram posts")},
        {QStringLiteral("facebook"), QStringLiteral("Facebook posts")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube posts")},
    };
    for (const auto& [key, label] : kLabels) {
        if (name == key) {
            return label;
        }
    }
    if (channel.isEmpty()) {
        return QStringLiteral("Items");
    }
    return channel.at(0).toUpper() + channel.mid(1);
}

QString SagaReviewGridView::statusLabel(const QString& status)
{
    if (status == u"EXECUTING") {
        return QStringLiteral("Sending");
    }
    if (status == u"COMPLETED") {
        return QStringLiteral("Done");
    }
    if (status == u"FAILED") {
        return QStringLiteral("Didn't go through");
    }
    if (status == u"EXPIRED") {
        return QStringLiteral("Held back");
    }
    return {};
}

ElegantTone SagaReviewGridView::statusTone(const QString& status)
{
    if (status == u"EXECUTING") {
        return ElegantTone::info;
    }
    if (status == u"COMPLETED") {
        return ElegantTone::success;
    }
    if (status == u"FAILED") {
        return ElegantTone::critical;
    }
    return ElegantTone::neutral;
}

QString SagaReviewGridView::variableText(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_null()) {
        return {};
    }
    return QString::fromStdString(value.dump());
}

QString SagaReviewGridView::subtitle(const SagaReviewRow& row)
{
    const Json& variables = row.variables.json();
    if (!variables.empty()) {
        QStringList parts;
        for (auto entry = variables.begin(); entry != variables.end() && parts.size() < 3;
             ++entry) {
            parts.append(QString::fromStdString(entry.key()) + QStringLiteral(": ") +
                         variableText(entry.value()));
        }
        return parts.join(QStringLiteral(" \u00B7 "));
    }
    return sagaGridJsonText(row.content.json(), "text");
}

QString SagaReviewGridView::resultSummary(const JsonObject& result)
{
    const Json& json = result.json();
    if (json.contains("callOutcome") && !json.at("callOutcome").is_null()) {
        return variableText(json.at("callOutcome"));
    }
    if (json.contains("transcript") && !json.at("transcript").is_null()) {
        return QStringLiteral("Call completed");
    }
    return QStringLiteral("Delivered");
}

// --- the view ----------------------------------------------------------------------------------

SagaReviewGridView::SagaReviewGridView(std::shared_ptr<SagaReviewGridArtifact> artifact,
                                       std::optional<QString> conversationId, QWidget* parent)
    : QWidget(parent)
    , m_artifact(std::move(artifact))
    , m_conversationId(std::move(conversationId))
{
    setObjectName(QStringLiteral("SagaReviewGridView"));
    m_stack = new QStackedLayout(this);

    m_skeleton = new QWidget;
    m_skeleton->setObjectName(QStringLiteral("sagaReviewSkeleton"));
    m_skeleton->setAccessibleName(QStringLiteral("Loading the review"));
    auto* skeleton = new QVBoxLayout(m_skeleton);
    skeleton->setContentsMargins(24, 24, 24, 24);
    skeleton->setSpacing(12);
    skeleton->addWidget(new SagaGridBlock(18, 180));
    skeleton->addWidget(new SagaGridBlock(48));
    for (int i = 0; i < 5; ++i) {
        skeleton->addWidget(new SagaGridBlock(56));
    }
    skeleton->addStretch(1);
    m_stack->addWidget(m_skeleton);

    m_error = new QWidget;
    m_error->setObjectName(QStringLiteral("sagaReviewError"));
    auto* error = new QVBoxLayout(m_error);
    error->addStretch(1);
    error->addWidget(new SagaGridIcon(AppIcons::triangleExclamationPoint, 28,
                                      [](const QWidget* w) { return AppTheme::warningClr(w); }),
                     0, Qt::AlignHCenter);
    m_errorText = sagaGridLabel({}, TextStyles::labelMedium,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_errorText->setAlignment(Qt::AlignHCenter);
    error->addWidget(m_errorText);
    QPointer<SagaReviewGridView> self(this);
    auto* retry = sagaGridTextButton(QStringLiteral("Try again"), [self] {
        if (self) {
            AsyncErrors::detach(self->m_artifact->refresh(false));
        }
    });
    retry->setObjectName(QStringLiteral("sagaReviewRetry"));
    error->addWidget(retry, 0, Qt::AlignHCenter);
    error->addStretch(1);
    m_stack->addWidget(m_error);

    m_sheet = new QWidget;
    m_stack->addWidget(m_sheet);

    if (m_artifact) {
        connect(m_artifact.get(), &Artifact::changed, this, [this] { scheduleSync(); });
    }
    sync();
}

SagaReviewGridView::~SagaReviewGridView() = default;

void SagaReviewGridView::scheduleSync()
{
    if (m_syncPending) {
        return;
    }
    m_syncPending = true;
    QTimer::singleShot(0, this, [this] {
        m_syncPending = false;
        sync();
    });
}

void SagaReviewGridView::sync()
{
    if (!m_artifact) {
        return;
    }
    if (!m_artifact->response()) {
        m_body = m_artifact->isLoading() ? Body::loading : Body::error;
        if (m_body == Body::error) {
            const QString text =
                m_artifact->errorMessage().value_or(QStringLiteral("Couldn't load this review."));
            m_errorText->setText(text);
            m_errorText->setAccessibleName(text);
        }
        m_stack->setCurrentWidget(m_body == Body::loading ? m_skeleton : m_error);
        return;
    }
    m_body = Body::sheet;
    if (!m_scroll) {
        buildSheet();
    }
    syncSheet();
    syncBar();
    m_stack->setCurrentWidget(m_sheet);
}

void SagaReviewGridView::buildSheet()
{
    QPointer<SagaReviewGridView> self(this);
    auto* column = new QVBoxLayout(m_sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll = new QScrollArea;
    ThemedScrollBar::install(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sagaReviewContent"));
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(24, 20, 24, 20);
    m_content->setSpacing(12);
    auto* heading =
        sagaGridLabel(QStringLiteral("Review before sending"), TextStyles::headlineSmall,
                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_content->addWidget(heading);
    m_summary = sagaGridLabel({}, TextStyles::labelMedium,
                              [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_summary->setObjectName(QStringLiteral("sagaReviewSummary"));
    m_content->addWidget(m_summary);
    m_selectAll = sagaGridTextButton(QStringLiteral("Select everything ready"), {});
    m_selectAll->setObjectName(QStringLiteral("sagaSelectAll"));
    m_clear = sagaGridTextButton(QStringLiteral("Clear selection"), [self] {
        if (self) {
            self->m_artifact->clearSelection();
        }
    });
    m_clear->setObjectName(QStringLiteral("sagaClearSelection"));
    auto* exportButton = new TextActionButton(
        sagaGridRow({new SagaGridIcon(AppIcons::fileText, 14,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
                     sagaGridLabel(
                         QStringLiteral("Export"), TextStyles::labelStrong,
                         [](const QWidget* w) { return AppTheme::txtSecondary(w); }, false)},
                    6),
        [self] {
            if (self) {
                showInfo(self, QStringLiteral("Export coming soon"),
                         QStringLiteral("Download as a spreadsheet will land here shortly."));
            }
        });
    exportButton->setPadding({8, 6, 8, 6});
    exportButton->setObjectName(QStringLiteral("sagaExport"));
    exportButton->setText(QStringLiteral("Export"));
    exportButton->setAccessibleName(QStringLiteral("Export"));
    m_content->addWidget(sagaGridRow({m_selectAll, m_clear, nullptr, exportButton}, 4));
    m_sections = new QVBoxLayout;
    m_sections->setContentsMargins(0, 8, 0, 0);
    m_sections->setSpacing(24);
    m_content->addLayout(m_sections);
    m_content->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);

    // The action bar.
    auto* bar = new ElegantCard;
    bar->setObjectName(QStringLiteral("sagaActionBar"));
    bar->setRadius(0);
    auto* barColumn = bar->bodyLayout();
    barColumn->setSpacing(8);
    m_selectionBlock = new QWidget;
    auto* selection = new QVBoxLayout(m_selectionBlock);
    selection->setContentsMargins(0, 0, 0, 0);
    selection->setSpacing(8);
    m_selectedCount = sagaGridLabel(
        {}, TextStyles::labelEmphasis, [](const QWidget* w) { return AppTheme::txtPrimary(w); },
        false);
    m_selectedCount->setObjectName(QStringLiteral("sagaSelectedCount"));
    m_reworkToggle = sagaGridTextButton(QStringLiteral("Ask Quobel to rework"), {});
    m_reworkToggle->setObjectName(QStringLiteral("sagaReworkToggle"));
    m_sendSelected = new PrimaryButton(QString(), std::function<void()>());
    m_sendSelected->setObjectName(QStringLiteral("sagaSendSelected"));
    m_sendSelected->setHeight(44);
    m_sendSelected->setRadius(CornerRadii::all(8));
    selection->addWidget(sagaGridRow({m_selectedCount, nullptr, m_reworkToggle, m_sendSelected}));
    m_reworkRow = new QWidget;
    auto* rework = new QHBoxLayout(m_reworkRow);
    rework->setContentsMargins(0, 0, 0, 0);
    rework->setSpacing(8);
    m_guidance = new ElegantTextField;
    m_guidance->setObjectName(QStringLiteral("sagaGuidance"));
    m_guidance->setHintText(QStringLiteral("What should change?"));
    m_guidance->setMaxLines(1);
    m_guidance->setAccessibleName(QStringLiteral("What should change?"));
    if (m_guidance->editor()) {
        m_guidance->editor()->setAccessibleName(QStringLiteral("What should change?"));
    }
    rework->addWidget(m_guidance, 1);
    m_reworkSend = sagaGridTextButton(QStringLiteral("Send"), {});
    m_reworkSend->setObjectName(QStringLiteral("sagaReworkSend"));
    m_reworkSend->setAccessibleName(QStringLiteral("Send the guidance"));
    rework->addWidget(m_reworkSend);
    selection->addWidget(m_reworkRow);
    auto* divider = new ElegantDivider;
    divider->setOpacity(0.04);
    selection->addWidget(divider);
    barColumn->addWidget(m_selectionBlock);
    m_progress = sagaGridLabel(
        {}, TextStyles::labelMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        false);
    m_progress->setObjectName(QStringLiteral("sagaProgress"));
    barColumn->addWidget(m_progress);
    m_holdRest = sagaGridTextButton(QStringLiteral("Hold the rest"), {});
    m_holdRest->setObjectName(QStringLiteral("sagaHoldRest"));
    m_sendRest = new PrimaryButton(QStringLiteral("Send the rest"), std::function<void()>());
    m_sendRest->setObjectName(QStringLiteral("sagaSendRest"));
    m_sendRest->setAccessibleName(QStringLiteral("Send the rest"));
    m_sendRest->setHeight(44);
    m_sendRest->setRadius(CornerRadii::all(8));
    barColumn->addWidget(sagaGridRow({nullptr, m_holdRest, m_sendRest}));
    column->addWidget(bar);
}

void SagaReviewGridView::syncSheet()
{
    const SagaReviewResponse& sheet = *m_artifact->response();
    m_summary->setText(summaryLine(sheet.saga.totalPosts, sheet.flaggedCount()));
    m_summary->setAccessibleName(m_summary->text());
    bool anyReady = false;
    for (const SagaReviewSection& section : sheet.sections) {
        for (const SagaReviewRow& row : section.rows) {
            anyReady = anyReady || row.isReady();
        }
    }
    QPointer<SagaReviewGridView> self(this);
    m_selectAll->setOnPressed(anyReady ? std::function<void()>([self] {
        if (self) {
            self->m_artifact->selectAllUnflagged();
        }
    })
                                       : std::function<void()>());
    const QStringList selected = m_artifact->selectedPostIds();
    m_clear->setVisible(!selected.isEmpty());
    while (m_sectionBlocks.size() > sheet.sections.size()) {
        delete m_sectionBlocks.takeLast();
    }
    while (m_sectionBlocks.size() < sheet.sections.size()) {
        auto* block = new SagaGridSection(this);
        m_sectionBlocks.append(block);
        m_sections->addWidget(block);
    }
    for (int i = 0; i < sheet.sections.size(); ++i) {
        static_cast<SagaGridSection*>(m_sectionBlocks[i])->setSection(sheet.sections[i], selected);
    }
}

void SagaReviewGridView::syncBar()
{
    const SagaReviewResponse& sheet = *m_artifact->response();
    const QStringList selected = m_artifact->selectedPostIds();
    QPointer<SagaReviewGridView> self(this);
    m_selectionBlock->setVisible(!selected.isEmpty());
    if (!selected.isEmpty()) {
        const QString count = QString::number(selected.size());
        m_selectedCount->setText(count + QStringLiteral(" selected"));
        m_sendSelected->setText(QStringLiteral("Send ") + count);
        m_sendSelected->setAccessibleName(QStringLiteral("Send ") + count);
    }
    m_reworkRow->setVisible(m_reworkOpen);
    const auto action = [self](QCoro::Task<void> (SagaReviewGridView::*run)()) {
        return std::function<void()>([self, run] {
            if (self) {
                AsyncErrors::detach(((*self).*run)());
            }
        });
    };
    const bool free = !m_busy;
    m_reworkToggle->setOnPressed(free ? std::function<void()>([self] {
        if (self) {
            self->toggleRework();
        }
    })
                                      : std::function<void()>());
    m_sendSelected->setOnPressed(free ? action(&SagaReviewGridView::sendSelected)
                                      : std::function<void()>());
    m_guidance->setEnabled(free);
    m_reworkSend->setOnPressed(free ? action(&SagaReviewGridView::submitRework)
                                    : std::function<void()>());
    m_progress->setText(sagaGridProgress(sheet.saga));
    m_progress->setAccessibleName(m_progress->text());
    const bool open = free && !sagaGridTerminal(sheet.saga.status);
    m_holdRest->setOnPressed(open ? action(&SagaReviewGridView::holdRemainder)
                                  : std::function<void()>());
    m_sendRest->setOnPressed(open ? action(&SagaReviewGridView::sendRemainder)
                                  : std::function<void()>());
}

void SagaReviewGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content) {
        const int side = width() < kNarrowWidth ? 16 : 24;
        m_content->setContentsMargins(side, 20, side, 20);
    }
}

void SagaReviewGridView::setBusy(bool busy)
{
    m_busy = busy;
    if (m_artifact->response()) {
        syncBar();
    }
}

void SagaReviewGridView::toggleRework()
{
    m_reworkOpen = !m_reworkOpen;
    syncBar();
    if (m_reworkOpen && m_guidance->editor()) {
        m_guidance->editor()->setFocus(Qt::OtherFocusReason);
    }
}

// --- actions -----------------------------------------------------------------------------------

void SagaReviewGridView::runCanary(QWidget* banner, int count, const QString& noun)
{
    auto run = [](QPointer<SagaReviewGridView> self, QPointer<QWidget> banner, int count,
                  QString noun) -> QCoro::Task<void> {
        auto* card = static_cast<SagaGridBanner*>(banner.data());
        card->setSending(true);
        const std::shared_ptr<SagaReviewGridArtifact> artifact = self->m_artifact;
        const bool ok =
            co_await artifact->release(QStringLiteral("all-unflagged"), std::optional<int>(count));
        if (!self) {
            co_return;
        }
        if (banner) {
            static_cast<SagaGridBanner*>(banner.data())->setSending(false);
        }
        if (ok) {
            const QString sent = noun == u"call"
                                     ? QStringLiteral("the first ") + QString::number(count) +
                                           QStringLiteral(" calls")
                                     : QStringLiteral("the first ") + QString::number(count);
            showSuccess(self, QStringLiteral("Sent ") + sent);
        } else {
            showError(self, QStringLiteral("Couldn't send those \u2014 try again."));
        }
    };
    AsyncErrors::detach(run(QPointer(this), QPointer(banner), count, noun));
}

void SagaReviewGridView::runSkip(const QString& postId)
{
    auto run = [](QPointer<SagaReviewGridView> self, QString id) -> QCoro::Task<void> {
        const std::shared_ptr<SagaReviewGridArtifact> artifact = self->m_artifact;
        const bool ok = co_await artifact->skipRow(id);
        if (!self) {
            co_return;
        }
        if (ok) {
            showInfo(self, QStringLiteral("Held this one back"));
        } else {
            showError(self, QStringLiteral("Couldn't do that \u2014 try again."));
        }
    };
    AsyncErrors::detach(run(QPointer(this), postId));
}

void SagaReviewGridView::runSave(QWidget* tile, const QString& postId,
                                 SagaReviewVariables variables)
{
    auto run = [](QPointer<SagaReviewGridView> self, QPointer<QWidget> tile, QString id,
                  SagaReviewVariables values) -> QCoro::Task<void> {
        static_cast<SagaGridRowTile*>(tile.data())->setSaving(true);
        const std::shared_ptr<SagaReviewGridArtifact> artifact = self->m_artifact;
        const bool ok = co_await artifact->editRowVariables(id, values);
        if (!self) {
            co_return;
        }
        if (tile) {
            static_cast<SagaGridRowTile*>(tile.data())->setSaving(false);
        }
        if (ok) {
            showSuccess(self, QStringLiteral("Saved"));
        } else {
            showError(self, QStringLiteral("Couldn't save that \u2014 try again."));
        }
    };
    AsyncErrors::detach(run(QPointer(this), QPointer(tile), postId, std::move(variables)));
}

QCoro::Task<void> SagaReviewGridView::sendSelected()
{
    QPointer<SagaReviewGridView> self(this);
    const std::shared_ptr<SagaReviewGridArtifact> artifact = m_artifact;
    setBusy(true);
    const QStringList ids = artifact->selectedPostIds();
    const bool ok = co_await artifact->release(QStringLiteral("selected"), std::nullopt, ids);
    if (!self) {
        co_return;
    }
    setBusy(false);
    if (ok) {
        showSuccess(this, QStringLiteral("Sent ") + QString::number(ids.size()) +
                              QStringLiteral(" of them"));
    } else {
        showError(this, QStringLiteral("Couldn't send those \u2014 try again."));
    }
}

QCoro::Task<void> SagaReviewGridView::submitRework()
{
    const QString guidance = m_guidance->text().trimmed();
    if (guidance.isEmpty()) {
        co_return;
    }
    QPointer<SagaReviewGridView> self(this);
    const std::shared_ptr<SagaReviewGridArtifact> artifact = m_artifact;
    setBusy(true);
    const bool ok = co_await artifact->regenerateSelected(guidance);
    if (!self) {
        co_return;
    }
    setBusy(false);
    if (ok) {
        m_guidance->setText(QString());
        toggleRework();
        showSuccess(this, QStringLiteral("Redrafted \u2014 take another look"));
    } else {
        showError(this, QStringLiteral("Couldn't redraft those \u2014 try again."));
    }
}

QCoro::Task<SagaReviewGridView::Answer> SagaReviewGridView::answerInterrupt(bool release)
{
    const QString interruptId = m_artifact->interruptId();
    if (interruptId.isEmpty()) {
        co_return Answer::notNeeded;
    }
    const ChatLookup& lookup = sagaGridChatLookup();
    QPointer<ChatController> chat =
        lookup && m_conversationId ? lookup(*m_conversationId) : nullptr;
    if (!chat || chat->conversationId() != m_conversationId) {
        co_return Answer::notTold;
    }
    ChatInterruptAnswer answer;
    if (release) {
        answer.resumeEvent =
            std::make_shared<ReleaseBroadcastEventV1>(interruptId, m_artifact->sagaId());
    } else {
        answer.resumeEvent =
            std::make_shared<CancelBroadcastEventV1>(interruptId, m_artifact->sagaId());
    }
    const QString action = release ? QStringLiteral("APPROVE") : QStringLiteral("REJECT");
    const bool started = co_await chat->sendInterruptResponse(interruptId, action, answer);
    co_return started ? Answer::answered : Answer::notTold;
}

QCoro::Task<void> SagaReviewGridView::sendRemainder()
{
    QPointer<SagaReviewGridView> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Everything that's ready (and not held back) will go out.");
    const std::optional<bool> confirmed = co_await showElegantConfirm(
        this, QStringLiteral("Send the rest now?"), QStringLiteral("Send the rest"), options);
    if (!self || confirmed != true) {
        co_return;
    }
    const std::shared_ptr<SagaReviewGridArtifact> artifact = m_artifact;
    setBusy(true);
    const bool ok = co_await artifact->release(QStringLiteral("remainder"));
    if (!self) {
        co_return;
    }
    if (ok) {
        const Answer answered = co_await answerInterrupt(true);
        if (!self) {
            co_return;
        }
        if (answered == Answer::notTold) {
            showWarning(this, QStringLiteral("Sending the rest now"),
                        QStringLiteral("I couldn't note it in our conversation yet."));
        } else {
            showSuccess(this, QStringLiteral("Sending the rest now"));
        }
    } else {
        showError(this, QStringLiteral("Couldn't send those \u2014 try again."));
    }
    setBusy(false);
}

QCoro::Task<void> SagaReviewGridView::holdRemainder()
{
    QPointer<SagaReviewGridView> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Anything already sent keeps running. Nothing new goes out.");
    const std::optional<bool> confirmed =
        co_await showElegantConfirm(this, QStringLiteral("Hold everything that hasn't gone out?"),
                                    QStringLiteral("Hold it all"), options);
    if (!self || confirmed != true) {
        co_return;
    }
    const std::shared_ptr<SagaReviewGridArtifact> artifact = m_artifact;
    setBusy(true);
    const bool ok = co_await artifact->cancelRemaining();
    if (!self) {
        co_return;
    }
    if (ok) {
        const Answer answered = co_await answerInterrupt(false);
        if (!self) {
            co_return;
        }
        if (answered == Answer::notTold) {
            showWarning(this, QStringLiteral("Held back everything that was still waiting"),
                        QStringLiteral("I couldn't note it in our conversation yet."));
        } else {
            showInfo(this, QStringLiteral("Held back everything that was still waiting"));
        }
    } else {
        showError(this, QStringLiteral("Couldn't do that \u2014 try again."));
    }
    setBusy(false);
}
